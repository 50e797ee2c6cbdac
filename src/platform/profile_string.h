// The Windows profile-string functions, used under their own names. On
// Windows these call the system's functions; elsewhere the program's own
// implementation gives the same results for the same files.
#pragma once

#include <cstdint>
#include <string>

namespace lutorix {
namespace profile {

// Copies the value of `key` in `section` of `file` (blanks around it and one
// pair of enclosing quotes removed) into `buffer`, cut to size-1 characters
// and terminated; `defaultValue` when the file, section or key is missing.
// Returns the number of characters stored without the terminator.
uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, uint32_t size, const char* file);

// The value of `key` read as a decimal integer, or `defaultValue` when missing.
uint32_t GetPrivateProfileIntA(const char* section, const char* key, int32_t defaultValue,
                               const char* file);

// Every section name, each ended by a NUL, the list ended by a second NUL.
uint32_t GetPrivateProfileSectionNamesA(char* buffer, uint32_t size, const char* file);

// Every line of `section` as stored (comments left out), each ended by a NUL,
// the list ended by a second NUL.
uint32_t GetPrivateProfileSectionA(const char* section, char* buffer, uint32_t size,
                                   const char* file);

// Creates or replaces key=value in `section`; a null value deletes the key, a
// null key the section. True on success.
bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* file);

// Replaces the lines of `section` by `lines` (NUL-separated, double-NUL
// ended); null deletes the section. True on success.
bool WritePrivateProfileSectionA(const char* section, const char* lines, const char* file);

// While an object of this class lives, the calls this thread makes on `file`
// take their keys from the file as it was when the object was made (renewed by
// any write through these functions), without asking the file system about it
// again for every call. For a reader that takes thousands of keys of one file
// in a row: all of them then come from one version of the file, even if
// another program saves it meanwhile. On Windows the system's functions
// decide, and this changes nothing.
class HeldIniFile {
 public:
  explicit HeldIniFile(const std::string& file);
  ~HeldIniFile();
  HeldIniFile(const HeldIniFile&) = delete;
  HeldIniFile& operator=(const HeldIniFile&) = delete;

 private:
  std::string previous_;  // the file held before, restored at the end
};

}  // namespace profile
}  // namespace lutorix
