#include "platform/folders.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/system_error.h"

#ifdef _WIN32
#include <direct.h>
#include <io.h>
#include <windows.h>
#else
#include <dirent.h>
#include <unistd.h>
#endif

namespace lutorix {

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

#ifdef _WIN32

bool ListFolder(const std::string& path, std::vector<FolderEntry>* entries, std::string* reason) {
  entries->clear();
  const std::string pattern =
      path + ((path.empty() || path.back() == '\\' || path.back() == '/') ? "*" : "\\*");
  WIN32_FIND_DATAA found;
  const HANDLE handle = FindFirstFileA(pattern.c_str(), &found);
  if (handle == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return true;  // an empty drive root
    *reason = LastSystemErrorText();
    return false;
  }
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    entries->push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileA(handle, &found));
  const DWORD error = GetLastError();
  FindClose(handle);
  if (error != ERROR_NO_MORE_FILES) {
    *reason = LastSystemErrorText();
    return false;
  }
  return true;
}

bool MakeFolder(const std::string& path, std::string* reason) {
  if (CreateDirectoryA(path.c_str(), nullptr) || IsFolder(path)) return true;
  *reason = LastSystemErrorText();
  return false;
}

// The system removes only an empty folder.
void RemoveFolderIfEmpty(const std::string& path) { RemoveDirectoryA(path.c_str()); }

bool StandardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

#else

bool ListFolder(const std::string& path, std::vector<FolderEntry>* entries, std::string* reason) {
  entries->clear();
  DIR* dir = ::opendir(path.empty() ? "." : path.c_str());
  if (!dir) {
    *reason = std::strerror(errno);
    return false;
  }
  const std::string prefix = path.empty() || path.back() == '/' ? path : path + "/";
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    entries->push_back({name, IsFolder(prefix + name)});
    errno = 0;
  }
  const int error = errno;
  ::closedir(dir);
  if (error != 0) {
    *reason = std::strerror(error);
    return false;
  }
  return true;
}

bool MakeFolder(const std::string& path, std::string* reason) {
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  const int error = errno;
  if (IsFolder(path)) return true;
  *reason = std::strerror(error == EEXIST ? ENOTDIR : error);
  return false;
}

// The system removes only an empty folder.
void RemoveFolderIfEmpty(const std::string& path) { ::rmdir(path.c_str()); }

bool StandardErrorIsTerminal() { return ::isatty(STDERR_FILENO) != 0; }

#endif

}  // namespace lutorix
