#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "calibration/calibration_file.h"
#include "core/run_state.h"
#include "driver/driver.h"

namespace fs = std::filesystem;

namespace lutorix_fuzz {

namespace {

std::string g_scratch;  // absolute
fs::path g_home;        // the working folder the fuzzer was started in
lutorix::RunState g_lastRun;  // the tables and failure of the last command run

void RemoveScratchFolder() {
  if (g_scratch.empty()) return;
  std::error_code ec;
  fs::remove_all(g_scratch, ec);
}

[[noreturn]] void Abort(const std::string& why) {
  std::fprintf(stderr, "fuzz target: %s\n", why.c_str());
  std::fflush(stderr);
  std::abort();
}

// A name ReplaceFile gives the file it writes before renaming it into place.
bool IsWriteTemporary(const std::string& name) {
  return name.find(".lutorix-") != std::string::npos && name.size() > 4 &&
         name.compare(name.size() - 4, 4, ".tmp") == 0;
}

void CheckNoTemporaryLeft() {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(g_scratch, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (IsWriteTemporary(it->path().filename().string())) {
      Abort("a write left its temporary file behind: " + it->path().string());
    }
  }
}

}  // namespace

void CreateScratchFolder() {
  if (!g_scratch.empty()) return;
  std::error_code ec;
  const fs::path base =
      fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "lutorix-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) Abort("cannot create a folder in " + base.string());
  g_scratch = pattern;
  g_home = fs::current_path();
  std::atexit(RemoveScratchFolder);
}

std::string ScratchPath(const std::string& name) { return g_scratch + "/" + name; }

void PutFile(const std::string& name, const uint8_t* data, std::size_t size) {
  std::ofstream out(ScratchPath(name), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) Abort("cannot write " + name);
}

void PutFile(const std::string& name, const std::string& bytes) {
  PutFile(name, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void PutFolder(const std::string& name) {
  std::error_code ec;
  fs::create_directories(ScratchPath(name), ec);
  if (ec) Abort("cannot create " + name);
}

void ClearScratchFolder() {
  std::error_code ec;
  for (fs::directory_iterator it(g_scratch, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code removeError;
    fs::remove_all(it->path(), removeError);
  }
}

int RunCommand(const std::vector<std::string>& args) {
  std::vector<std::string> words{"lutorix"};
  words.insert(words.end(), args.begin(), args.end());
  // The modes that write into the working folder write into the scratch
  // folder; the fuzzer's own relative paths hold again afterwards.
  fs::current_path(g_scratch);
  const int code = lutorix::RunLutorix(words, &g_lastRun);
  fs::current_path(g_home);
  if (code < 0 || code > 4) Abort("exit code " + std::to_string(code) + " is not 0 to 4");
  if (code >= 2 && g_lastRun.failure.what.empty()) {
    Abort("exit code " + std::to_string(code) + " with no reason recorded");
  }
  CheckNoTemporaryLeft();
  return code;
}

void CheckOutput(int exitCode, const std::string& name) {
  std::error_code ec;
  const bool exists = fs::exists(ScratchPath(name), ec);
  if (exitCode == 0 && !exists) Abort("exit code 0 but no " + name + " written");
  if (exitCode != 0 && exists) {
    Abort("exit code " + std::to_string(exitCode) + " but " + name + " written");
  }
}

void CheckNoConstantRamp(int exitCode) {
  if (exitCode != 0 || !g_lastRun.calibration) return;
  for (int type = 0; type < lutorix::kCurveTypeCount; ++type) {
    const std::vector<int32_t>& values = g_lastRun.calibration->rampValues[type];
    if (values.empty()) continue;
    bool constant = true;
    for (int32_t v : values) constant = constant && v == values.front();
    if (constant) {
      Abort("exit code 0 with computed ramp " + std::to_string(type) + " at " +
            std::to_string(values.front()) + " for every input");
    }
  }
}

void CheckComputedOutput(int exitCode, const std::string& name) {
  CheckOutput(exitCode, name);
  CheckNoConstantRamp(exitCode);
}

}  // namespace lutorix_fuzz

// libFuzzer calls this once before the first input: every target works in
// the scratch folder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lutorix_fuzz::CreateScratchFolder();
  return 0;
}

namespace lutorix_fuzz {

SplitInput SplitAt(const uint8_t* data, std::size_t size, std::size_t offset) {
  const char* text = reinterpret_cast<const char*>(data);
  if (size <= offset) return {std::string(text, size), std::string()};
  return {std::string(text, offset), std::string(text + offset, size - offset)};
}

std::string SourceFile(const std::string& relativePath) {
  const std::string path = std::string(LUTORIX_SOURCE_DIR) + "/" + relativePath;
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) Abort("cannot read " + path);
  return bytes.str();
}

}  // namespace lutorix_fuzz
