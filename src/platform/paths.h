// Path rules shared by every mode. The folder of a path is the text before its
// last separator ('/' on POSIX; '\' or '/' on Windows). Companion files are
// joined with the platform's own separator. A path with no separator lies in
// the working folder, so its companions do too.
#pragma once

#include <string>

namespace lutorix {

// The platform's separator for joining: '\' on Windows, '/' elsewhere.
extern const char kPathSeparator;

// The text before the last separator; empty when there is none (the working
// folder).
std::string FolderOf(const std::string& path);

// The last name of `path`, separators after it left out: "lots/lot-7/" is
// "lot-7".
std::string OwnName(const std::string& path);

// A file named `name` in the folder of `path` (just `name` when `path` has
// no separator); separators doubled before the last name count as one.
std::string CompanionPath(const std::string& path, const std::string& name);

// `name` inside the folder `folder` ("" is the working folder); no separator
// is added when `folder` ends in one.
std::string JoinPath(const std::string& folder, const std::string& name);

// True when `text` contains `part` anywhere (case-sensitive), the test the
// program uses to tell file kinds (".ini", ".dat", ".bin") apart.
bool Contains(const std::string& text, const std::string& part);

}  // namespace lutorix

namespace lutorix {

// True when the platform cannot open a path this long the classic way
// (260 characters or more on Windows; never elsewhere).
bool ExceedsPathLimit(const std::string& path);

}  // namespace lutorix

namespace lutorix {

// `path` as UTF-8, for a library that takes file names in UTF-8 (SQLite):
// on Windows the program's paths are in the system's ANSI code page and are
// converted ("" when that fails); elsewhere they are bytes the system takes
// as they are, and stay so.
std::string PathAsUtf8(const std::string& path);

}  // namespace lutorix
