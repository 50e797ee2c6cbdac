// --verify MEASUREMENTS CALIBRATION PROFILE READINGS [OUT.html] [--tolerances
// FILE]: a calibration verified on the panel. READINGS were taken with
// PROFILE's ramps loaded; the figures measured are set beside those the
// report predicts of the same inputs and judged against the lot's
// tolerances.
#include "driver/modes_verify.h"

#include <cstdio>

#include "cgats/verification_readings.h"
#include "driver/exit_codes.h"
#include "driver/messages.h"
#include "driver/modes.h"
#include "driver/output_guard.h"
#include "ini/calibration_loader.h"
#include "lot/lot_results.h"
#include "lot/tolerances.h"
#include "report/report.h"
#include "sourcedata/registry_record.h"

namespace lutorix {

namespace {

constexpr char kVerifyCall[] =
    "--verify MEASUREMENTS CALIBRATION PROFILE READINGS [OUT.html] [--tolerances FILE]";

void Print(FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

int RunVerify(ProgramRun& run, const std::vector<std::string>& given) {
  std::vector<std::string> args = given;
  std::string tolerancesPath;
  if (args.size() >= 2 && args[args.size() - 2] == "--tolerances") {
    tolerancesPath = args.back();
    args.resize(args.size() - 2);
  }
  if (args.size() != 4 && args.size() != 5) {
    return FailWith(run, kExitInput, std::string("usage: ") + kVerifyCall,
                    std::to_string(given.size()) + " words given");
  }
  if (!ReportAvailable()) {
    return FailWith(run, kExitInput, "HTML report not available in this build", "--verify");
  }
  const std::string& measurements = args[0];
  const std::string& calibrationPath = args[1];
  const std::string& profileName = args[2];
  const std::string& readingsPath = args[3];
  const std::string out = args.size() == 5 ? args[4] : "";
  if (!out.empty()) {
    std::vector<std::string> read = MeasurementFilesRead(measurements);
    read.insert(read.end(), {calibrationPath, readingsPath});
    if (!tolerancesPath.empty()) read.push_back(tolerancesPath);
    if (int code = RefuseOutputsOverInputs(run, read, {out})) return code;
    if (int code = RequireEnding(run, out, {".html", ".htm"}, "report")) return code;
  }

  LotTolerances tolerances;
  if (std::string error; !tolerancesPath.empty() && !tolerances.Read(tolerancesPath, &error)) {
    return FailWith(run, kExitInput, "tolerances file not read: " + error, tolerancesPath);
  }
  VerificationReadings readings;
  if (!ReadVerificationReadings(run.failure, readingsPath, &readings) ||
      !CheckVerificationReadings(run.failure, readings, readingsPath)) {
    return ReportFailure(run, kExitInput);
  }
  Calibration calibration;
  if (!LoadCalibration(run.failure, calibrationPath, &calibration)) {
    return ReportFailure(run, kExitInput);
  }
  if (FindProfile(calibration, profileName) == nullptr) {
    return FailWith(run, kExitInput, UnknownProfile(calibration, calibrationPath), profileName);
  }
  if (!readings.profile.empty() && readings.profile != profileName) {
    return FailWith(run, kExitInput,
                    "the verification readings were taken through the profile \"" +
                        readings.profile + "\", not \"" + profileName + "\"",
                    readingsPath);
  }

  PrepareRun(run);
  ReportInputs inputs;
  SourceRecord record;
  const bool taken = ReadReportInputs(run, measurements, calibrationPath, &inputs, &record);
  WriteSourceRecord(record);
  if (!taken) return ReportFailure(run, kExitInput);
  Report report;
  if (!BuildReport(run.failure, run.scale, std::move(inputs), &report)) {
    return ReportFailure(run, kExitComputation);
  }
  std::size_t index = 0;
  while (index < report.profiles.size() && report.profiles[index].profile.name != profileName) {
    ++index;
  }
  if (index == report.profiles.size()) {
    return FailWith(run, kExitInput, UnknownProfile(calibration, calibrationPath), profileName);
  }
  // The figures fail only on readings without light above their black:
  // readings of nothing, bad input as such measurements are.
  ProfileVerification verification;
  if (!VerifyProfile(run.failure, report, index, readings, readingsPath, &verification)) {
    return ReportFailure(run, kExitInput);
  }
  // Judged on the figures alone: the contradiction is told below.
  ProfileMetrics measured = MeasuredMetrics(report.profiles[index], verification);
  measured.contradiction.clear();
  const ProfileVerdict verdict = Judge(measured, tolerances.For(profileName));
  verification.judged = true;
  verification.passed = verdict.verdict == Verdict::kPass;
  verification.verdictReason = verdict.reason;

  // The page first: a run that cannot write it prints its one error line
  // alone.
  const std::string table = VerificationTable(report, verification);
  const std::string contradiction = verification.contradiction;
  const bool passed = verification.passed;
  report.verified.push_back(std::move(verification));
  if (!out.empty() && !WriteHtmlReport(run.failure, report, out)) {
    return ReportFailure(run, kExitOutput);
  }
  Print(stdout, table);
  if (!passed) {
    // A verdict of fail exits as a lot with a failing panel does, with its
    // one line; a contradiction is told in it, in full in the table.
    return FailWith(run, kExitLotPanels,
                    contradiction.empty()
                        ? "verification failed"
                        : "verification failed, on readings that contradict the prediction",
                    profileName + ": " + verdict.reason);
  }
  if (!contradiction.empty() && !run.quiet) {
    Print(stderr, "lutorix: warning: " + contradiction + ": " + readingsPath + "\n");
  }
  return kExitSuccess;
}

}  // namespace lutorix
