// Which file a path names, whatever way the path is spelled: two paths name
// the same file when they reach the same file on the same volume (through
// "." and ".." parts, links, or a second name of one file).
#pragma once

#include <cstdint>
#include <string>

namespace lutorix {

// The volume and the file's number on it: the volume serial number and file
// index on Windows, st_dev and st_ino on POSIX.
struct FileIdentity {
  uint64_t volume = 0;
  uint64_t file = 0;
  bool operator==(const FileIdentity& other) const {
    return volume == other.volume && file == other.file;
  }
};

// The identity of the existing file or folder at `path`. False when nothing
// is there or it cannot be asked.
bool IdentityOf(const std::string& path, FileIdentity* identity);

}  // namespace lutorix
