// --refine ID MEASUREMENTS OUT: measurements (CSV, DAT or BIN, with the
// correction file beside them) to ramps found by inverting the panel model;
// CT.dat in the folder of OUT and gm_1.ini beside it, as -c writes them.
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
#include "sourcedata/registry_record.h"

namespace lutorix {

int RunRefine(ProgramRun& run, const std::vector<std::string>& args) {
  if (args.size() != 3) {
    return FailWith(run, kExitInput, "--refine needs an identifier and two paths",
                    "ID MEASUREMENTS OUT");
  }
  PrepareRun(run);
  if (int code = TakePanelId(run, args[0])) return code;
  const std::string& out = args[2];
  if (int code =
          RefuseOutputsOverInputs(run, MeasurementFilesRead(args[1]), CalibrationOutputs(out, true))) {
    return code;
  }
  if (!IsRegularFile(args[1])) return MeasurementFileMissing(run, args[1], args[0]);
  PanelModel model;
  MeasurementFileFacts facts;
  const bool taken = ReadRefineMeasurements(run, args[1], &model, &facts);
  WriteSourceRecord(facts.record);
  if (!taken) return ReportFailure(run, kExitInput);
  CalibrationOptions options;
  options.computation = RampComputation::kRefined;
  options.model = &model;
  options.withIni = true;
  PanelCalibration calibration;
  if (!CalibratePanel(run, options, &calibration)) return ReportFailure(run, kExitComputation);
  return WriteCtDatAndIniBeside(run.failure, calibration.image, calibration.ini, out)
             ? kExitSuccess
             : ReportFailure(run, kExitOutput);
}

}  // namespace lutorix
