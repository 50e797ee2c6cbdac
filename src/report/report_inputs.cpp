#include "report/report_inputs.h"

#include <utility>

#include "calibration/calibration_file.h"
#include "ini/calibration_loader.h"
#include "model/measurement_file.h"
#include "model/measurement_smoothing.h"
#include "platform/file_io.h"
#include "sourcedata/source_reader.h"

namespace lutorix {

namespace {

bool ReadMeasurements(RunState& run, const std::string& path, ReportInputs* inputs) {
  PanelMeasurements measurements;
  MeasurementFileFacts facts;
  if (!ReadMeasurementFile(run, path, &measurements, &facts)) return false;
  inputs->readingNotes = std::move(facts.notes);
  if (facts.binary) inputs->measuredPanelId = run.calibration->pnpId;
  inputs->corrections = run.measurements.corrections;
  return BuildFittedModel(run, measurements, &inputs->panel);
}

bool ReadCalibration(RunState& run, const std::string& path, std::string* panelId,
                     std::vector<CalibratedProfile>* profiles) {
  if (!IsRegularFile(path)) return run.Fail("calibration file not found", path);
  Calibration calibration;
  if (!LoadCalibration(run.failure, path, &calibration)) return false;
  *panelId = calibration.identifier;
  return ProfilesOf(run, calibration, path, profiles);
}

}  // namespace

bool ReadReportInputs(RunState& run, const std::string& measurements, const std::string& calibration,
                      ReportInputs* inputs) {
  if (!run.calibration) return run.Fail("no calibration object for the readers", measurements);
  ReportInputs read;
  read.measurementPath = measurements;
  read.calibrationPath = calibration;
  if (!ReadMeasurements(run, measurements, &read) ||
      !ReadCalibration(run, calibration, &read.calibrationPanelId, &read.profiles)) {
    return false;
  }
  *inputs = std::move(read);
  return true;
}

bool ReadComparedCalibration(RunState& run, const std::string& calibration, ReportInputs* inputs) {
  std::string panelId;
  std::vector<CalibratedProfile> profiles;
  if (!ReadCalibration(run, calibration, &panelId, &profiles)) return false;
  inputs->comparedPath = calibration;
  inputs->comparedPanelId = panelId;
  inputs->comparedProfiles = std::move(profiles);
  return true;
}

}  // namespace lutorix
