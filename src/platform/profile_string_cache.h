// The profile file last read, kept parsed between calls. A program that reads
// a calibration INI key by key makes thousands of calls on one file; each call
// still sees the file as it is on disk at that moment: the file's status is
// taken every time, and the file is read and parsed again only when it
// changed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/profile_string_document.h"

namespace lutorix {
namespace profile {

enum class IniFileState {
  kMissing,     // no such file (or no such folder)
  kUnreadable,  // something is there but cannot be read as a file
  kRead,
};

struct LoadedIniFile {
  IniFileState state = IniFileState::kMissing;
  // The parsed file; an empty document unless state is kRead. Never null.
  std::shared_ptr<const IniFileContent> document;
};

// The current content of the profile file `path`; the kept copy without a
// look at the file when this thread holds `path` and `useHeld` is true.
LoadedIniFile LoadIniFile(std::string_view path, bool useHeld = true);

// Drops the kept file and this thread's held copy, so that the next call
// reads the file again (after a write).
void ForgetIniFile();

// Makes `path` the file this thread holds ("" for none): once read, LoadIniFile
// gives that copy of it without taking its status again. Returns the path
// held before.
std::string HoldIniFilePath(const std::string& path);

}  // namespace profile
}  // namespace lutorix
