#include "report/report_inputs.h"

#include <algorithm>

#include "calibration/calibration_file.h"
#include "calibration/ct_dat_image.h"
#include "driver/globals.h"
#include "ini/ini_to_image.h"
#include "model/measurement_file.h"
#include "model/measurement_smoothing.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "sourcedata/source_reader.h"

namespace lutorix {

namespace {

bool ReadMeasurements(const std::string& path, ReportInputs* inputs) {
  PanelMeasurements measurements;
  bool binary = false;
  if (!ReadMeasurementFile(path, &measurements, &binary)) return false;
  if (binary) inputs->measuredPanelId = g_Run.calibration->pnpId;
  inputs->levelCorrections = g_Run.correctionMode != 0;
  std::copy(&g_Run.levelCorrections[0][0][0], &g_Run.levelCorrections[0][0][0] + 6 * 3 * 16,
            &inputs->corrections[0][0][0]);
  return BuildFittedModel(measurements, &inputs->panel);
}

std::string PanelIdOf(const CtDatImage& image) {
  const uint8_t* field = image.data() + kHeaderPnpId;
  return std::string(field, std::find(field, field + kPnpIdSize, uint8_t{0}));
}

bool ReadCalibration(const std::string& path, std::string* panelId,
                     std::vector<CalibratedProfile>* profiles) {
  if (!IsRegularFile(path)) return g_Run.Fail("calibration file not found", path);
  CtDatImage image{};
  if (Contains(path, ".ini")) {
    if (!ReadIniIntoCtImage(g_Run, path)) return false;
    std::copy(g_Run.ctDatImage, g_Run.ctDatImage + kCtDatImageSize, image.begin());
  } else {
    if (!ReadCtDatInput(g_Run, path)) return false;
    std::copy(g_Run.ctDatInput, g_Run.ctDatInput + kCtDatImageSize, image.begin());
  }
  *panelId = PanelIdOf(image);
  return ProfilesFromImage(image, path, profiles);
}

}  // namespace

bool ReadReportInputs(const std::string& measurements, const std::string& calibration,
                      ReportInputs* inputs) {
  if (!g_Run.calibration) return g_Run.Fail("no calibration object for the readers", measurements);
  ReportInputs read;
  read.measurementPath = measurements;
  read.calibrationPath = calibration;
  if (!ReadMeasurements(measurements, &read) ||
      !ReadCalibration(calibration, &read.calibrationPanelId, &read.profiles)) {
    return false;
  }
  *inputs = std::move(read);
  return true;
}

bool ReadComparedCalibration(const std::string& calibration, ReportInputs* inputs) {
  std::string panelId;
  std::vector<CalibratedProfile> profiles;
  if (!ReadCalibration(calibration, &panelId, &profiles)) return false;
  inputs->comparedPath = calibration;
  inputs->comparedPanelId = panelId;
  inputs->comparedProfiles = std::move(profiles);
  return true;
}

}  // namespace lutorix
