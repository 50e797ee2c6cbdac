#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "cli/cli_test.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace lutorix_test {

namespace {

struct Xy {
  double x, y;
};

std::string Row(int r, int g, int b, Xy c, double luminance) {
  char line[128];
  std::snprintf(line, sizeof line, "%d,%d,%d,%.4f,%.4f,%.4f\r\n", r, g, b, c.x, c.y, luminance);
  return line;
}

}  // namespace

std::string SamplePanelCsv() {
  const Xy red{0.6400, 0.3300}, green{0.3000, 0.6000}, blue{0.1500, 0.0600};
  const Xy white{0.3060, 0.3220}, black{0.2600, 0.2700};
  const double peak[3] = {55.0, 180.0, 15.0};  // cd/m2 of each primary at full drive
  const double exponent[3] = {2.15, 2.2, 2.3};
  const double blackY = 0.25;
  std::string csv = Row(0, 0, 0, black, blackY);
  for (int k = 1; k <= 15; ++k) {
    const int level = 17 * k;
    double y = blackY;
    for (int c = 0; c < 3; ++c) y += peak[c] * std::pow(level / 255.0, exponent[c]);
    csv += Row(level, level, level, white, y);
  }
  const Xy primaries[3] = {red, green, blue};
  for (int c = 0; c < 3; ++c) {
    for (int k = 1; k <= 15; ++k) {
      const int level = 17 * k;
      const double y = blackY + peak[c] * std::pow(level / 255.0, exponent[c]);
      csv += Row(c == 0 ? level : 0, c == 1 ? level : 0, c == 2 ? level : 0, primaries[c], y);
    }
  }
  return csv;
}

std::string SampleCorrectionsCsv() {
  std::string csv;
  for (int line = 0; line < 18; ++line) {
    for (int i = 0; i < 16; ++i) {
      const int value = (line == 0 && i == 15) ? 0 : ((line * 7 + i * 3) % 11) - 5;
      csv += std::to_string(value) + (i < 15 ? "," : "\r\n");
    }
  }
  return csv;
}

#ifndef _WIN32
RunResult RunAfter(const std::string& prelude, const std::vector<std::string>& args,
                   const std::string& folder) {
  TempFolder capture;
  std::string line = "cd " + ShellQuote(folder) + " && sh -c " + ShellQuote(prelude) + " prelude " +
                     ShellQuote(LUTORIX_EXE);
  for (const std::string& a : args) line += " " + ShellQuote(a);
  line += " </dev/null >" + ShellQuote(capture / "stdout") + " 2>" + ShellQuote(capture / "stderr");
  RunResult result;
  const int status = std::system(line.c_str());
  result.exitCode = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = ReadFile(capture / "stdout");
  result.err = ReadFile(capture / "stderr");
  return result;
}
#endif

int CountCrLfLines(const std::string& text) {
  int lines = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == '\r' && text[i + 1] == '\n') ++lines;
  }
  return lines;
}

bool AllLinesEndInCrLf(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
  }
  return !text.empty() && text.back() == '\n';
}

bool IsOneErrorLine(const std::string& err) {
  std::string line = err;
  if (!line.empty() && line.back() == '\n') line.pop_back();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line.rfind("lutorix: error: ", 0) == 0 && line.find('\n') == std::string::npos;
}

std::map<std::string, std::string> FolderSnapshot(const std::string& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).generic_string();
    entries[name] = entry.is_directory() ? "<folder>" : ReadFile(entry.path().string());
  }
  return entries;
}

}  // namespace lutorix_test
