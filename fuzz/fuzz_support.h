// Shared set-up of the fuzz targets. Every reader of the program takes a file
// path, so a target writes its input into files of a scratch folder that
// belongs to the fuzzing process (under /dev/shm when there is one, so no
// disk is worn) and runs a whole command line in process, with the scratch
// folder as the working folder. Each run starts from fresh tables
// (RunLutorix resets them) and an empty scratch folder.
//
// A sanitizer report stops the process while the scratch folder is the
// working folder: give the fuzzer absolute paths for -artifact_prefix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lutorix_fuzz {

// Creates the process's scratch folder (once); the folder is removed when
// the process ends. This library's LLVMFuzzerInitialize calls it for every
// target.
void CreateScratchFolder();

// The absolute path of `name` in the scratch folder.
std::string ScratchPath(const std::string& name);

// Replaces `name` in the scratch folder by `size` bytes from `data`.
void PutFile(const std::string& name, const uint8_t* data, std::size_t size);
void PutFile(const std::string& name, const std::string& bytes);

// Creates the folder `name` in the scratch folder.
void PutFolder(const std::string& name);

// Removes every file and folder the last run may have left in the scratch
// folder, so that each input starts from the same empty folder.
void ClearScratchFolder();

// Runs one command line in process (program name added) and returns the
// exit code. Aborts, so that the fuzzer reports the input, when the code is
// not one the program documents (0 to 4), when a failed run (2 to 4)
// recorded no reason to report, or when a write left its temporary file
// beside the target.
int RunCommand(const std::vector<std::string>& args);

// Aborts unless the file `name` of the scratch folder exists exactly when
// the run succeeded: a failed run writes nothing, a successful one its
// output.
void CheckOutput(int exitCode, const std::string& name);

// Aborts when a successful run (exit code 0) of a computing mode delivered a
// computed ramp (curve types 0..20, as the calibration object holds them for
// its writers) that has one value at every input: a calibration that would
// freeze a channel, or black out the screen, must never look like success.
void CheckNoConstantRamp(int exitCode);

// CheckOutput and CheckNoConstantRamp, for the runs of a computing mode.
void CheckComputedOutput(int exitCode, const std::string& name);

// The input cut in two at `offset`: a file of a fixed-size layout and the
// file that goes beside it. `second` is empty when the input is not longer
// than `offset`.
struct SplitInput {
  std::string first;
  std::string second;
};
SplitInput SplitAt(const uint8_t* data, std::size_t size, std::size_t offset);

// The bytes of a file of the source tree (for fixed companions of the input,
// such as a good measurement file); aborts when it cannot be read.
std::string SourceFile(const std::string& relativePath);

}  // namespace lutorix_fuzz
