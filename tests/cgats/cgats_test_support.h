// Edits of CGATS text for the tests: a file as a user's tools leave it.
#pragma once

#include <string>

namespace lutorix_test {

// `text` with its first `from` (every one, for ReplaceAll) replaced by `to`.
inline std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

inline std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace lutorix_test
