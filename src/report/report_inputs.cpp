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

[[nodiscard]] bool ReadCalibration(Failure& failure, const std::string& path,
                                   Calibration* calibration) {
  if (!IsRegularFile(path)) return failure.Set("calibration file not found", path);
  return LoadCalibration(failure, path, calibration);
}

}  // namespace

bool ReportInputsOf(Failure& failure, const std::string& measurementPath,
                    const Measurements& tables, MeasurementFileFacts facts, PanelModel model,
                    const std::string& calibrationPath, const Calibration& calibration,
                    ReportInputs* inputs) {
  ReportInputs held;
  held.measurementPath = measurementPath;
  held.calibrationPath = calibrationPath;
  held.readingNotes = std::move(facts.notes);
  if (facts.binary) held.measuredPanelId = std::move(facts.panelId);
  held.corrections = tables.corrections;
  held.panel = std::move(model);
  held.calibrationPanelId = calibration.identifier;
  if (!ProfilesOf(failure, calibration, calibrationPath, &held.profiles)) return false;
  *inputs = std::move(held);
  return true;
}

bool ReadReportInputs(RunState& run, const std::string& measurements,
                      const std::string& calibration, ReportInputs* inputs, SourceRecord* record) {
  if (!run.calibration) return run.Fail("no calibration object for the readers", measurements);
  PanelMeasurements read;
  MeasurementFileFacts facts;
  PanelModel model;
  Calibration loaded;
  const bool taken = ReadMeasurementFile(run, measurements, &read, &facts);
  if (record) *record = facts.record;
  return taken && BuildFittedModel(run.failure, read, &model) &&
         ReadCalibration(run.failure, calibration, &loaded) &&
         ReportInputsOf(run.failure, measurements, run.measurements, std::move(facts),
                        std::move(model), calibration, loaded, inputs);
}

bool ReadComparedCalibration(Failure& failure, const std::string& calibration,
                             ReportInputs* inputs) {
  Calibration loaded;
  std::vector<CalibratedProfile> profiles;
  if (!ReadCalibration(failure, calibration, &loaded) ||
      !ProfilesOf(failure, loaded, calibration, &profiles)) {
    return false;
  }
  inputs->comparedPath = calibration;
  inputs->comparedPanelId = loaded.identifier;
  inputs->comparedProfiles = std::move(profiles);
  return true;
}

}  // namespace lutorix
