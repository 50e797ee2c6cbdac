#include "support/run_program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace fs = std::filesystem;

namespace lutorix_test {

namespace {

#ifdef _WIN32
// cmd.exe: double quotes around each word; the whole line quoted once more
// so that cmd /c keeps the inner quotes.
std::string Quote(const std::string& word) { return "\"" + word + "\""; }
std::string CommandLine(const std::string& folder, const std::string& program,
                        const std::vector<std::string>& args, const std::string& out,
                        const std::string& err) {
  std::string line = "cd /d " + Quote(folder) + " && " + Quote(program);
  for (const auto& a : args) line += " " + Quote(a);
  line += " >" + Quote(out) + " 2>" + Quote(err);
  return "\"" + line + "\"";
}
#else
std::string Quote(const std::string& word) {
  std::string q = "'";
  for (const char c : word) {
    if (c == '\'') q += "'\\''";
    else q += c;
  }
  return q + "'";
}
std::string CommandLine(const std::string& folder, const std::string& program,
                        const std::vector<std::string>& args, const std::string& out,
                        const std::string& err) {
  std::string line = "cd " + Quote(folder) + " && exec " + Quote(program);
  for (const auto& a : args) line += " " + Quote(a);
  line += " </dev/null >" + Quote(out) + " 2>" + Quote(err);
  return line;
}
#endif

int DecodeStatus(int status) {
#ifdef _WIN32
  return status;
#else
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return -1;
#endif
}

}  // namespace

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& folder) {
  TempFolder capture;
  const std::string out = capture / "stdout";
  const std::string err = capture / "stderr";
  RunResult result;
  std::fflush(nullptr);
  result.exitCode = DecodeStatus(std::system(CommandLine(folder, program, args, out, err).c_str()));
  result.out = ReadFile(out);
  result.err = ReadFile(err);
  return result;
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
