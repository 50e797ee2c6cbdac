#include "support/run_program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

namespace fs = std::filesystem;

namespace lutorix_test {

namespace {

#ifdef _WIN32
// One argument as the C runtime's command-line parser gives it back: quoted
// when it holds blanks or quotes (or is empty), a quote escaped with a
// backslash, and backslashes doubled only where a quote follows them.
std::string QuoteArgument(const std::string& arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string::npos) return arg;
  std::string q = "\"";
  std::size_t backslashes = 0;
  for (const char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    q.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    q += c;
    backslashes = 0;
  }
  q.append(2 * backslashes, '\\');
  return q + "\"";
}

// A handle the child inherits: a new file for an output stream, or the null
// device for standard input.
HANDLE OpenInheritable(const std::string& path, bool forWriting) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), forWriting ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     forWriting ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Runs the program directly (no command interpreter, so no character of an
// argument is special) and returns its exit code, or -1.
int Run(const std::string& program, const std::vector<std::string>& args,
        const std::string& folder, const std::string& out, const std::string& err,
        std::string& startError) {
  std::string line = QuoteArgument(program);
  for (const auto& a : args) line += " " + QuoteArgument(a);
  const HANDLE in = OpenInheritable("NUL", false);
  const HANDLE outFile = OpenInheritable(out, true);
  const HANDLE errFile = OpenInheritable(err, true);
  int exitCode = -1;
  if (in != INVALID_HANDLE_VALUE && outFile != INVALID_HANDLE_VALUE &&
      errFile != INVALID_HANDLE_VALUE) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = outFile;
    startup.hStdError = errFile;
    PROCESS_INFORMATION child{};
    std::vector<char> mutableLine(line.begin(), line.end());
    mutableLine.push_back('\0');
    // Under Wine a process start now and then fails for a moment when the
    // machine is busy; a few tries tell that from a program that cannot start.
    bool started = false;
    for (int attempt = 0; attempt < 4 && !started; ++attempt) {
      if (attempt > 0) Sleep(250 * attempt);
      started = CreateProcessA(program.c_str(), mutableLine.data(), nullptr, nullptr, TRUE, 0,
                               nullptr, folder.c_str(), &startup, &child);
    }
    if (started) {
      DWORD code = 0;
      if (WaitForSingleObject(child.hProcess, INFINITE) == WAIT_OBJECT_0 &&
          GetExitCodeProcess(child.hProcess, &code)) {
        exitCode = static_cast<int>(code);
      } else {
        startError = "could not wait for the program (error " + std::to_string(GetLastError()) + ")";
      }
      CloseHandle(child.hThread);
      CloseHandle(child.hProcess);
    } else {
      startError = "could not start " + program + " (error " + std::to_string(GetLastError()) + ")";
    }
  } else {
    startError = "could not open the streams for the program (error " +
                 std::to_string(GetLastError()) + ")";
  }
  for (const HANDLE h : {in, outFile, errFile}) {
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  return exitCode;
}
#else

// Runs the program through the shell, in `folder`, and returns its exit code,
// or -1 when it did not exit normally.
int Run(const std::string& program, const std::vector<std::string>& args,
        const std::string& folder, const std::string& out, const std::string& err,
        std::string& startError) {
  std::string line = "cd " + ShellQuote(folder) + " && exec " + ShellQuote(program);
  for (const auto& a : args) line += " " + ShellQuote(a);
  line += " </dev/null >" + ShellQuote(out) + " 2>" + ShellQuote(err);
  const int status = std::system(line.c_str());
  if (status == -1) startError = "could not start the shell";
  else if (!WIFEXITED(status)) startError = "the program did not exit normally";
  return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

}  // namespace

std::string ShellQuote(const std::string& word) {
  std::string q = "'";
  for (const char c : word) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& folder) {
  TempFolder capture;
  const std::string out = capture / "stdout";
  const std::string err = capture / "stderr";
  RunResult result;
  std::fflush(nullptr);
  std::string startError;
  result.exitCode = Run(program, args, folder, out, err, startError);
  result.out = ReadFile(out);
  result.err = ReadFile(err);
  // A run that did not happen says so where a failing test prints the
  // program's standard error.
  if (!startError.empty()) result.err += "[test runner: " + startError + "]";
  return result;
}

std::string AsPrinted(const std::string& lfText) {
#ifdef _WIN32
  std::string crlf;
  for (const char c : lfText) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
#else
  return lfText;
#endif
}

TempFolder::TempFolder() {
  std::random_device rd;
  for (;;) {
    fs::path candidate = fs::temp_directory_path() / ("lutorix-test-" + std::to_string(rd()));
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) {
      path_ = candidate.string();
      return;
    }
  }
}

TempFolder::~TempFolder() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string TempFolder::operator/(const std::string& name) const {
  return (fs::path(path_) / name).string();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace lutorix_test
