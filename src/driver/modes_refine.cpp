// --refine ID MEASUREMENTS OUT [--verified CALIBRATION PROFILE READINGS]...:
// measurements (CSV, DAT or BIN, with the correction file beside them) to
// ramps found by inverting the panel model, corrected first with each
// --verified pass's readings; CT.dat in the folder of OUT and gm_1.ini
// beside it, as -c writes them.
#include "driver/modes_refine.h"

#include "calibrate/panel_calibration.h"
#include "calibration/calibration_file.h"
#include "driver/exit_codes.h"
#include "driver/messages.h"
#include "driver/modes.h"
#include "driver/output_guard.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "refine/refine_inputs.h"
#include "refine/verified_passes.h"
#include "report/report.h"
#include "report/report_inputs.h"
#include "report/verification.h"
#include "sourcedata/registry_record.h"

namespace lutorix {

namespace {

// Refuses a pass whose readings contradict what the measurements predict
// through its calibration far beyond the noise (another panel's readings,
// or readings taken through another profile than the one named, as
// --verify tells them): correcting the model with them would calibrate the
// panel to what is not this panel. 0, or the exit code of the refusal.
int RefuseContradictingPass(ProgramRun& run, const std::string& measurements,
                            const MeasurementFileFacts& facts, const PanelModel& model,
                            const VerifiedPassFiles& files, const VerifiedPassInput& pass) {
  ReportInputs inputs;
  Report report;
  if (!ReportInputsOf(run.failure, measurements, run.measurements, facts, model, files.calibration,
                      pass.calibration, &inputs) ||
      !BuildReport(run.failure, run.scale, std::move(inputs), &report)) {
    return ReportFailure(run, kExitInput);
  }
  std::size_t index = 0;
  while (index < report.profiles.size() && report.profiles[index].profile.name != files.profile) {
    ++index;
  }
  ProfileVerification verification;
  if (index == report.profiles.size() ||
      !VerifyProfile(run.failure, report, index, pass.readings, files.readings, &verification)) {
    return ReportFailure(run, kExitInput);
  }
  if (verification.contradiction.empty()) return 0;
  return FailWith(run, kExitInput, "verification readings refused: " + verification.contradiction,
                  files.readings);
}

}  // namespace

int RunRefine(ProgramRun& run, const std::vector<std::string>& args) {
  if (args.size() < 3 || (args.size() > 3 && args[3] != "--verified")) {
    return FailWith(run, kExitInput, "--refine needs an identifier and two paths",
                    "ID MEASUREMENTS OUT");
  }
  std::vector<VerifiedPassFiles> verified;
  for (std::size_t i = 3; i < args.size(); i += 4) {
    if (args[i] != "--verified") {
      return FailWith(run, kExitInput, "unknown --refine option", args[i]);
    }
    if (i + 3 >= args.size()) {
      return FailWith(run, kExitInput, "--verified needs a calibration, a profile and readings",
                      "--verified CALIBRATION PROFILE READINGS");
    }
    verified.push_back({args[i + 1], args[i + 2], args[i + 3]});
  }
  PrepareRun(run);
  if (int code = TakePanelId(run, args[0])) return code;
  const std::string& out = args[2];
  std::vector<std::string> inputs = MeasurementFilesRead(args[1]);
  for (const VerifiedPassFiles& files : verified) {
    inputs.push_back(files.calibration);
    inputs.push_back(files.readings);
  }
  if (int code = RefuseOutputsOverInputs(run, inputs, CalibrationOutputs(out, true))) return code;
  if (!IsRegularFile(args[1])) return MeasurementFileMissing(run, args[1], args[0]);
  // Every pass is read before the measurements, whose read may write a
  // binary source's registry record: a refused pass writes nothing.
  std::vector<VerifiedPassInput> passes(verified.size());
  for (std::size_t p = 0; p < verified.size(); ++p) {
    if (!ReadVerifiedPass(run.failure, verified[p], &passes[p])) {
      return ReportFailure(run, kExitInput);
    }
  }
  PanelModel model;
  MeasurementFileFacts facts;
  const bool taken = ReadRefineMeasurements(run, args[1], &model, &facts);
  WriteSourceRecord(facts.record);
  if (!taken) return ReportFailure(run, kExitInput);
  if (!passes.empty() && !ReportAvailable()) {
    return FailWith(run, kExitInput,
                    "verification readings cannot be checked in this build (no colour metrics)",
                    "--verified");
  }
  for (std::size_t p = 0; p < passes.size(); ++p) {
    if (int code = RefuseContradictingPass(run, args[1], facts, model, verified[p], passes[p])) {
      return code;
    }
  }
  PanelModel verifiedModel = model;
  if (!passes.empty() && !CorrectWithVerifiedPasses(run.failure, passes, &verifiedModel)) {
    return ReportFailure(run, kExitInput);
  }
  CalibrationOptions options;
  options.computation = RampComputation::kRefined;
  options.model = &model;
  options.withIni = true;
  if (!passes.empty()) {
    options.verifiedModel = &verifiedModel;
    for (const VerifiedPassInput& pass : passes) {
      options.verifiedProfiles.push_back(pass.profile.name);
    }
  }
  PanelCalibration calibration;
  if (!CalibratePanel(run, options, &calibration)) return ReportFailure(run, kExitComputation);
  return WriteCtDatAndIniBeside(run.failure, calibration.image, calibration.ini, out)
             ? kExitSuccess
             : ReportFailure(run, kExitOutput);
}

}  // namespace lutorix
