// The profile-string functions on systems without them: the same results as
// the Windows functions for the same files, including how values are cut to
// the caller's buffer and how lists are cut when they do not fit. A bare file
// name means a file in the working folder.
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/profile_string.h"
#include "platform/profile_string_cache.h"
#include "platform/profile_string_document.h"

namespace lutorix {
namespace profile {

namespace {

// Copies a value to the caller's buffer: one pair of enclosing quotes (" or ')
// removed, cut to size-1 characters. When the value was quoted, the closing
// quote is counted against the buffer before it is removed, so a quoted value
// exactly one character too long loses its last character.
uint32_t CopyValue(std::string_view value, char* buffer, uint32_t size) {
  if (!buffer || size == 0) return 0;
  const bool quoted =
      value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0];
  if (quoted) value.remove_prefix(1);
  std::size_t length = value.size() < size - 1 ? value.size() : size - 1;
  std::memcpy(buffer, value.data(), length);
  if (quoted && size >= value.size() && length > 0) --length;
  buffer[length] = '\0';
  return static_cast<uint32_t>(length);
}

// The default as the Windows functions take it: spaces at its end removed
// (but never its first character), tabs kept.
std::string_view DefaultText(const char* defaultValue) {
  std::string_view text = defaultValue ? defaultValue : "";
  while (text.size() > 1 && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Joins `items`, each followed by a NUL, the whole ended by a second NUL.
// A list that does not fit is cut to size-2 characters and followed by one
// NUL; the return value is then size-2. A section read (`twoNuls`) ends a cut
// or an empty list with two NULs.
uint32_t CopyList(const std::vector<std::string>& items, char* buffer, uint32_t size,
                  bool twoNuls) {
  if (!buffer || size == 0) return 0;
  std::string joined;
  for (const std::string& item : items) {
    joined += item;
    joined.push_back('\0');
  }
  if (size == 1) {
    buffer[0] = '\0';
    return 0;
  }
  if (joined.size() + 2 <= size) {
    std::memcpy(buffer, joined.data(), joined.size());
    buffer[joined.size()] = '\0';
    if (joined.empty() && twoNuls) buffer[1] = '\0';
    return static_cast<uint32_t>(joined.size());
  }
  std::memcpy(buffer, joined.data(), size - 2);
  buffer[size - 2] = '\0';
  if (twoNuls) buffer[size - 1] = '\0';
  return size - 2;
}

// The integer reading of GetPrivateProfileIntA: leading blanks and control
// characters skipped, one sign, a 0x, 0o or 0b prefix for hexadecimal, octal
// or binary, digits up to the first other character; the value wraps modulo
// 2^32.
uint32_t TextToUnsigned(const char* text) {
  while (*text > '\0' && *text <= ' ') ++text;
  bool negative = false;
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  uint32_t base = 10;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'o' || text[1] == 'b')) {
    base = text[1] == 'x' ? 16 : text[1] == 'o' ? 8 : 2;
    text += 2;
  }
  uint32_t total = 0;
  for (;; ++text) {
    const char c = *text;
    uint32_t digit = 99;
    if (c >= '0' && c <= '9') digit = static_cast<uint32_t>(c - '0');
    if (c >= 'a' && c <= 'z') digit = static_cast<uint32_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'Z') digit = static_cast<uint32_t>(c - 'A' + 10);
    if (digit >= base) break;
    total = total * base + digit;
  }
  return negative ? 0u - total : total;
}

// Applies one edit to the file and writes it back whole (CR LF line ends)
// through ReplaceFile. An edit that changes nothing writes nothing. False when
// the file exists but cannot be read, its folder does not exist, or the write
// fails.
template <typename Edit>
bool EditFile(const char* file, Edit edit) {
  if (!file || !*file) return false;
  const std::string path = file;
  // An edit starts from the file as it is now, held or not.
  const LoadedIniFile loaded = LoadIniFile(path, false);
  if (loaded.state == IniFileState::kUnreadable) return false;
  if (loaded.state == IniFileState::kMissing) {
    const std::string folder = FolderOf(path);
    if (!folder.empty() && !PathExists(folder)) return false;
  }
  IniFileContent document = *loaded.document;
  if (!edit(document)) return true;
  const std::string text = document.Serialize();
  ForgetIniFile();
  return static_cast<bool>(ReplaceFile(path, text.data(), text.size()));
}

std::shared_ptr<const IniFileContent> DocumentOf(const char* file) {
  return LoadIniFile(file ? std::string_view(file) : std::string_view()).document;
}

}  // namespace

uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, uint32_t size, const char* file) {
  if (!buffer || size == 0) return 0;
  const auto document = DocumentOf(file);
  if (!section) return CopyList(document->SectionNames(), buffer, size, false);
  if (!key) {
    const uint32_t length = CopyList(document->KeyNames(section), buffer, size, false);
    if (buffer[0] != '\0') return length;
    return CopyValue(DefaultText(defaultValue), buffer, size);
  }
  const IniFileLine* line = document->FindLine(section, key);
  if (line && line->hasValue) return CopyValue(line->value, buffer, size);
  return CopyValue(DefaultText(defaultValue), buffer, size);
}

uint32_t GetPrivateProfileIntA(const char* section, const char* key, int32_t defaultValue,
                               const char* file) {
  char text[30];
  if (GetPrivateProfileStringA(section, key, "", text, sizeof text, file) == 0) {
    return static_cast<uint32_t>(defaultValue);
  }
  return TextToUnsigned(text);
}

uint32_t GetPrivateProfileSectionNamesA(char* buffer, uint32_t size, const char* file) {
  return CopyList(DocumentOf(file)->SectionNames(), buffer, size, false);
}

uint32_t GetPrivateProfileSectionA(const char* section, char* buffer, uint32_t size,
                                   const char* file) {
  if (!section) return CopyList({}, buffer, size, true);
  return CopyList(DocumentOf(file)->SectionLines(section), buffer, size, true);
}

bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* file) {
  if (!section) {
    // (null, null, null) asks Windows to drop its cached copy; it reports
    // false for that as for any other null section.
    ForgetIniFile();
    return false;
  }
  return EditFile(file, [&](IniFileContent& document) {
    if (!key) return document.DeleteSection(section);
    if (!value) return document.DeleteKey(section, key);
    return document.SetValue(section, key, value);
  });
}

bool WritePrivateProfileSectionA(const char* section, const char* lines, const char* file) {
  if (!section) return false;
  return EditFile(file, [&](IniFileContent& document) {
    if (!lines) return document.DeleteSection(section);
    // Lines without "=" are dropped; the rest become key=value lines.
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* line = lines; *line; line += std::strlen(line) + 1) {
      const char* equals = std::strchr(line, '=');
      if (equals) pairs.emplace_back(std::string(line, equals), std::string(equals + 1));
    }
    return document.ReplaceSection(section, pairs);
  });
}

// The file is read (if it changed) when the hold begins; the calls after that
// find it held.
HeldIniFile::HeldIniFile(const std::string& file) {
  previous_ = HoldIniFilePath(file);
  LoadIniFile(file);
}

HeldIniFile::~HeldIniFile() { HoldIniFilePath(previous_); }

}  // namespace profile
}  // namespace lutorix
