#include "report/report_inputs.h"

#include <algorithm>

#include "calibration/calibration_file.h"
#include "calibration/ct_dat_image.h"
#include "driver/globals.h"
#include "ini/ini_to_image.h"
#include "input/measurement_csv.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "sourcedata/source_reader.h"

namespace lutorix {

namespace {

enum class MeasurementKind { kCsv, kDat, kBin };

MeasurementKind KindOf(const std::string& path) {
  if (Contains(path, ".bin")) return MeasurementKind::kBin;
  if (Contains(path, ".dat")) return MeasurementKind::kDat;
  return MeasurementKind::kCsv;
}

bool ReadMeasurements(const std::string& path, ReportInputs* inputs) {
  if (!IsRegularFile(path)) return Fail("measurement file not found", path);
  const MeasurementKind kind = KindOf(path);
  // The binary readers take any file of their name: a calibration given in
  // the wrong place would be read as garbage measurements.
  if (kind != MeasurementKind::kCsv &&
      FileSizeOf(path) == static_cast<int64_t>(kCtDatImageSize)) {
    return Fail("measurement file expected, found a CT.dat calibration", path);
  }
  const bool read = kind == MeasurementKind::kBin   ? ReadBinSource(path)
                    : kind == MeasurementKind::kDat ? ReadDatSource(path)
                                                    : ReadMeasurementCsv(path);
  if (!read) return false;
  // The binary readers fall back to a built-in panel when the file does not open.
  if (g_UseTemplate) return Fail("measurement file cannot be read", path);
  if (kind != MeasurementKind::kCsv) inputs->measuredPanelId = g_CalibrationFile->pnpId;
  PanelMeasurements measurements;
  if (!MeasurementsFromTables(&measurements)) return false;
  return PanelModel::Build(measurements, &inputs->panel);
}

std::string PanelIdOf(const CtDatImage& image) {
  const uint8_t* field = image.data() + kHeaderPnpId;
  return std::string(field, std::find(field, field + kPnpIdSize, uint8_t{0}));
}

bool ReadCalibration(const std::string& path, std::string* panelId,
                     std::vector<CalibratedProfile>* profiles) {
  if (!IsRegularFile(path)) return Fail("calibration file not found", path);
  CtDatImage image{};
  if (Contains(path, ".ini")) {
    if (!ReadIniIntoCtImage(path)) return false;
    std::copy(g_CtDatImage, g_CtDatImage + kCtDatImageSize, image.begin());
  } else {
    if (!ReadCtDatInput(path)) return false;
    std::copy(g_CtDatInput, g_CtDatInput + kCtDatImageSize, image.begin());
  }
  *panelId = PanelIdOf(image);
  return ProfilesFromImage(image, path, profiles);
}

}  // namespace

bool ReadReportInputs(const std::string& measurements, const std::string& calibration,
                      ReportInputs* inputs) {
  if (!g_CalibrationFile) return Fail("no calibration object for the readers", measurements);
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
