// --report MEASUREMENTS CALIBRATION [COMPARED] OUT.html: the HTML report of a
// calibration on a measured panel, with a second calibration beside it when
// one is given.
#include "driver/modes_report.h"

#include "driver/exit_codes.h"
#include "driver/modes.h"
#include "driver/output_guard.h"
#include "report/report.h"
#include "sourcedata/registry_record.h"

namespace lutorix {

int RunReport(ProgramRun& run, const std::vector<std::string>& args) {
  if (args.size() != 3 && args.size() != 4) {
    return FailWith(run, kExitInput, "--report needs three or four paths",
                    "MEASUREMENTS CALIBRATION [COMPARED] OUT.html");
  }
  if (!ReportAvailable()) {
    return FailWith(run, kExitInput, "HTML report not available in this build", "--report");
  }
  const std::string& out = args.back();
  std::vector<std::string> read = MeasurementFilesRead(args[0]);
  read.insert(read.end(), args.begin() + 1, args.end() - 1);  // the calibrations
  if (int code = RefuseOutputsOverInputs(run, read, {out})) return code;
  if (int code = RequireEnding(run, out, {".html", ".htm"}, "report")) return code;
  PrepareRun(run);
  ReportInputs inputs;
  SourceRecord record;
  const bool taken = ReadReportInputs(run, args[0], args[1], &inputs, &record);
  WriteSourceRecord(record);
  if (!taken) return ReportFailure(run, kExitInput);
  if (args.size() == 4 && !ReadComparedCalibration(run.failure, args[2], &inputs)) {
    return ReportFailure(run, kExitInput);
  }
  Report report;
  if (!BuildReport(run.failure, run.scale, std::move(inputs), &report))
    return ReportFailure(run, kExitComputation);
  if (!WriteHtmlReport(run.failure, report, out)) return ReportFailure(run, kExitOutput);
  return kExitSuccess;
}

}  // namespace lutorix
