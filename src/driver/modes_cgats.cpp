// --patches [--verify] [--levels N] OUT.ti1: the patches to measure, as a
// .ti1 for ArgyllCMS's dispread (with --verify, those a calibrated panel is
// verified with, also as a CSV). --to-ti3 MEASUREMENTS OUT.ti3: measurements of any
// kind the program reads, as the .ti3 dispread would have written of them,
// for colprof, DisplayCAL or any CGATS reader.
#include "driver/modes_cgats.h"

#include "cgats/cgats_measurements.h"
#include "cgats/patch_list.h"
#include "driver/exit_codes.h"
#include "driver/messages.h"
#include "driver/modes.h"
#include "driver/output_guard.h"
#include "model/measurement_file.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "sourcedata/registry_record.h"

namespace lutorix {

namespace {

constexpr char kPatchesCall[] = "--patches [--levels N] OUT.ti1";
constexpr char kVerifyPatchesCall[] = "--patches --verify [--levels N] OUT.ti1|OUT.csv";

}  // namespace

int RunPatches(ProgramRun& run, const std::vector<std::string>& args) {
  int count = 0;
  bool verify = false;
  std::size_t at = 0;
  if (args.size() >= 2 && args[0] == "--verify") verify = true, at = 1;
  if (args.size() == at + 3 && args[at] == "--levels") {
    const std::string& value = args[at + 1];
    const bool digits = !value.empty() && value.size() <= 3 &&
                        value.find_first_not_of("0123456789") == std::string::npos;
    count = digits ? std::stoi(value) : 0;
    if (count < kMinPatchLevels || count > kMaxPatchLevels) {
      return FailWith(run, kExitInput, "--levels needs a number of levels from 2 to 256", value);
    }
  } else if (args.size() != at + 1) {
    return FailWith(run, kExitInput,
                    std::string("usage: ") + (verify ? kVerifyPatchesCall : kPatchesCall),
                    std::to_string(args.size()) + " words given");
  }
  const std::string& out = args.back();
  std::string text;
  if (verify) {
    if (int code = RequireEnding(run, out, {".ti1", ".csv"}, "verification patch list"))
      return code;
    const std::vector<double> levels = VerificationLevels(count);
    text = HasEnding(out, ".csv") ? ComposeVerificationPatchCsv(levels)
                                  : ComposeVerificationPatchList(levels, CgatsTimestamp());
  } else {
    if (int code = RequireEnding(run, out, {".ti1"}, "patch list")) return code;
    text = ComposePatchList(PatchLevels(count), CgatsTimestamp());
  }
  if (const FileResult written = ReplaceTextFile(out, text); !written) {
    return FailWith(run, kExitOutput, written.With("cannot write patch list"), out);
  }
  return kExitSuccess;
}

int RunToTi3(ProgramRun& run, const std::vector<std::string>& args) {
  if (args.size() != 2) {
    return FailWith(run, kExitInput, "usage: --to-ti3 MEASUREMENTS OUT.ti3",
                    std::to_string(args.size()) + " words given");
  }
  const std::string& input = args[0];
  const std::string& out = args[1];
  if (int code = RefuseOutputsOverInputs(run, MeasurementFilesRead(input), {out})) return code;
  if (int code = RequireEnding(run, out, {".ti3"}, "measurement")) return code;
  PrepareRun(run);
  // A conversion carries the readings as they are: not judged.
  PanelMeasurements measurements;
  MeasurementFileFacts facts;
  const bool taken = ReadMeasurementFile(run, input, &measurements, &facts, false);
  WriteSourceRecord(facts.record);
  if (!taken) return ReportFailure(run, kExitInput);
  std::string name = input.substr(FolderOf(input).size());
  if (name != input) name.erase(0, 1);  // the separator
  const std::string text = ComposeMeasurementTi3(PatchesOf(measurements, run.scale.inputMax),
                                                 "Lutorix measurements from " + name, facts.instrument,
                                                 CgatsTimestamp());
  if (const FileResult written = ReplaceTextFile(out, text); !written) {
    return FailWith(run, kExitOutput, written.With("cannot write measurement file"), out);
  }
  return kExitSuccess;
}

}  // namespace lutorix
