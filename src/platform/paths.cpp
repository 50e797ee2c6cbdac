#include "platform/paths.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace lutorix {

namespace {

std::string::size_type LastSeparator(const std::string& path) {
#ifdef _WIN32
  return path.find_last_of("\\/");
#else
  return path.find_last_of('/');
#endif
}

bool IsSeparator(char c) {
#ifdef _WIN32
  return c == '\\' || c == '/';
#else
  return c == '/';
#endif
}

}  // namespace

#ifdef _WIN32
const char kPathSeparator = '\\';
#else
const char kPathSeparator = '/';
#endif

std::string FolderOf(const std::string& path) {
  const auto pos = LastSeparator(path);
  return pos == std::string::npos ? std::string() : path.substr(0, pos);
}

std::string OwnName(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && IsSeparator(trimmed.back())) trimmed.pop_back();
  const auto pos = LastSeparator(trimmed);
  return pos == std::string::npos ? trimmed : trimmed.substr(pos + 1);
}

std::string CompanionPath(const std::string& path, const std::string& name) {
  const auto pos = LastSeparator(path);
  if (pos == std::string::npos) return name;
  // A run of separators before the name counts as one ("out//x" is in
  // "out"); a leading run ("/x", "\\\\server") is kept whole.
  auto end = pos;
  while (end > 0 && IsSeparator(path[end - 1])) --end;
  return JoinPath(path.substr(0, end == 0 ? pos + 1 : end), name);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (IsSeparator(folder.back())) return folder + name;
  return folder + kPathSeparator + name;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace lutorix

namespace lutorix {

bool ExceedsPathLimit(const std::string& path) {
#ifdef _WIN32
  return path.size() >= 260;
#else
  (void)path;
  return false;
#endif
}

}  // namespace lutorix

namespace lutorix {

std::string PathAsUtf8(const std::string& path) {
#ifdef _WIN32
  if (path.empty()) return path;
  const int wide = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
  if (wide <= 0) return "";
  std::wstring text(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), text.data(), wide);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return "";
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), wide, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
#else
  return path;
#endif
}

}  // namespace lutorix
