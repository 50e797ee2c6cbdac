// The profile-string functions on Windows: the system's own, with one change.
// Windows looks a bare file name up in the Windows folder; the program means
// the working folder (as on every other system), so a bare name is passed on
// as ".\name".
#include <windows.h>

#include <string>

#include "platform/profile_string.h"

namespace lutorix {
namespace profile {

namespace {

std::string FileArgument(const char* file) {
  if (!file || !*file) return file ? file : "";
  const std::string name = file;
  if (name.find_first_of("\\/:") != std::string::npos) return name;
  return ".\\" + name;
}

}  // namespace

uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, uint32_t size, const char* file) {
  const std::string path = FileArgument(file);
  return ::GetPrivateProfileStringA(section, key, defaultValue, buffer, size,
                                    file ? path.c_str() : nullptr);
}

uint32_t GetPrivateProfileIntA(const char* section, const char* key, int32_t defaultValue,
                               const char* file) {
  const std::string path = FileArgument(file);
  return ::GetPrivateProfileIntA(section, key, defaultValue, file ? path.c_str() : nullptr);
}

uint32_t GetPrivateProfileSectionNamesA(char* buffer, uint32_t size, const char* file) {
  const std::string path = FileArgument(file);
  return ::GetPrivateProfileSectionNamesA(buffer, size, file ? path.c_str() : nullptr);
}

uint32_t GetPrivateProfileSectionA(const char* section, char* buffer, uint32_t size,
                                   const char* file) {
  // A section read into fewer than two characters writes past the buffer on
  // some systems; it can hold nothing but the empty list anyway.
  if (!buffer || size < 2) {
    if (buffer && size == 1) buffer[0] = '\0';
    return 0;
  }
  const std::string path = FileArgument(file);
  return ::GetPrivateProfileSectionA(section, buffer, size, file ? path.c_str() : nullptr);
}

bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* file) {
  const std::string path = FileArgument(file);
  return ::WritePrivateProfileStringA(section, key, value, file ? path.c_str() : nullptr) != 0;
}

bool WritePrivateProfileSectionA(const char* section, const char* lines, const char* file) {
  const std::string path = FileArgument(file);
  return ::WritePrivateProfileSectionA(section, lines, file ? path.c_str() : nullptr) != 0;
}

HeldIniFile::HeldIniFile(const std::string&) {}
HeldIniFile::~HeldIniFile() = default;

}  // namespace profile
}  // namespace lutorix
