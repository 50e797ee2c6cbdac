// Folders: listing one, creating one, and whether standard error is a
// terminal (a long run shows its progress there only then).
#pragma once

#include <string>
#include <vector>

namespace lutorix {

struct FolderEntry {
  std::string name;     // the entry's own name, no folder part
  bool folder = false;  // a folder (or a link to one)
};

// The entries of the folder `path` ("." and ".." left out), in the order
// the system gives them. False, with the system's reason in `reason`, when
// it cannot be read.
bool ListFolder(const std::string& path, std::vector<FolderEntry>* entries, std::string* reason);

// Creates the folder `path` unless it is one already (its parent must
// exist). False, with the system's reason in `reason`, when it is not a
// folder afterwards.
bool MakeFolder(const std::string& path, std::string* reason);

// Removes the folder `path` when it is empty; a folder holding anything,
// or nothing at `path`, is left as it is.
void RemoveFolderIfEmpty(const std::string& path);

// True when the path names an existing folder.
bool IsFolder(const std::string& path);

// True when standard error goes to a terminal (a console on Windows).
bool StandardErrorIsTerminal();

}  // namespace lutorix
