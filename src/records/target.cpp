#include "records/target.h"

#include <cctype>

namespace lutorix {

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool IsKeyChar(char c) { return (c >= 'a' && c <= 'z') || c == '_'; }

// The end of the value starting at `at` in key=value words: up to a blank
// (or a quote, the end of a word quoted around it), or to the closing quote
// of a quoted value (a backslash escapes).
std::size_t EndOfWordValue(const std::string& text, std::size_t at) {
  if (at < text.size() && text[at] == '\'') {
    for (std::size_t i = at + 1; i < text.size(); ++i) {
      if (text[i] == '\\') {
        ++i;
      } else if (text[i] == '\'') {
        return i + 1;
      }
    }
    return text.size();
  }
  std::size_t end = at;
  while (end < text.size() && text[end] != '\'' && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
  return end;
}

// Masks "user:password@" after each "://", up to the first '@' before the
// host's '/', '?' or a blank.
std::string MaskUriUsers(std::string text) {
  for (std::size_t scheme = text.find("://"); scheme != std::string::npos;
       scheme = text.find("://", scheme + 3)) {
    const std::size_t start = scheme + 3;
    std::size_t end = start;
    while (end < text.size() && text[end] != '/' && text[end] != '?' &&
           !std::isspace(static_cast<unsigned char>(text[end]))) {
      ++end;
    }
    const std::size_t at = text.rfind('@', end == 0 ? 0 : end - 1);
    if (at == std::string::npos || at < start) continue;
    const std::size_t colon = text.find(':', start);
    if (colon == std::string::npos || colon > at) continue;
    text.replace(colon + 1, at - colon - 1, "***");
  }
  return text;
}

}  // namespace

TargetKind KindOfTarget(const std::string& target) {
  if (StartsWith(target, "postgresql://") || StartsWith(target, "postgres://")) {
    return TargetKind::kPostgresql;
  }
  std::size_t i = 0;
  while (i < target.size() && IsKeyChar(target[i])) ++i;
  if (i == 0) return TargetKind::kSqlite;
  while (i < target.size() && target[i] == ' ') ++i;
  return i < target.size() && target[i] == '=' ? TargetKind::kPostgresql : TargetKind::kSqlite;
}

std::string MaskPasswords(const std::string& text) {
  std::string masked = MaskUriUsers(text);
  // password=VALUE (and sslpassword=) as a key=value word or a URI
  // parameter (after '?' or '&'); blanks may stand around '='.
  const std::string key = "password";
  for (std::size_t at = masked.find(key); at != std::string::npos; at = masked.find(key, at + 1)) {
    std::size_t eq = at + key.size();
    while (eq < masked.size() && masked[eq] == ' ') ++eq;
    if (eq >= masked.size() || masked[eq] != '=') continue;
    std::size_t value = eq + 1;
    while (value < masked.size() && masked[value] == ' ') ++value;
    std::size_t end = EndOfWordValue(masked, value);
    if (at > 0 && (masked[at - 1] == '?' || masked[at - 1] == '&')) {
      end = masked.find_first_of("& \t\r\n", value);
      if (end == std::string::npos) end = masked.size();
    }
    masked.replace(value, end - value, "***");
  }
  return masked;
}

std::string CommandLineText(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& given : words) {
    const std::string word = MaskPasswords(given);
    bool quote = word.empty();
    for (const char c : word) {
      if (static_cast<unsigned char>(c) <= ' ' || c == '\'' || c == '"' || c == 0x7F) quote = true;
    }
    if (!line.empty()) line += ' ';
    if (!quote) {
      line += word;
      continue;
    }
    line += '\'';
    for (const char c : word) line += c == '\'' ? std::string("'\\''") : std::string(1, c);
    line += '\'';
  }
  return line;
}

}  // namespace lutorix
