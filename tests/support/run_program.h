// Runs the built lutorix binary in a folder, capturing its exit code and both
// output streams, for the command-line tests.
#pragma once

#include <string>
#include <vector>

namespace lutorix_test {

struct RunResult {
  int exitCode = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs `program` with `args` in the working folder `folder`, with an empty
// standard input. Each argument reaches the program unchanged.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& folder);

// `word` quoted for a POSIX shell: it reaches the command unchanged.
std::string ShellQuote(const std::string& word);

// Text written with LF line ends to standard output or standard error, as the
// caller receives it. The one place where the builds differ by nature: on
// Windows both are text-mode streams, and each LF arrives as CR LF.
std::string AsPrinted(const std::string& lfText);

// A new empty folder under the system's temporary folder, removed when the
// object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  // `name` inside the folder, joined with the platform's separator.
  std::string operator/(const std::string& name) const;

 private:
  std::string path_;
};

// The whole content of a file ("" when it cannot be read) and whether it exists.
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace lutorix_test
