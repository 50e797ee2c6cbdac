// The calibration object: everything that ends up in gm_1.ini and CT.dat,
// gathered twice side by side, as ready-made INI text and as a CtDatImage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calibration/ct_dat_image.h"
#include "driver/globals.h"

namespace lutorix {

// Five profiles: "sRGB (Default)", "sRGB Cool", "sRGB Warm", "Rec.709", "Full".
class CCalibrationFile {
 public:
  CCalibrationFile();
  virtual ~CCalibrationFile() = default;

  virtual void Reset();                                                       // slot 0
  virtual void SetNativeGamut(const std::vector<Chromaticities>& records);    // slot 1
  virtual bool SetRamp(unsigned rampIndex, const std::vector<CurvePoint>& points);  // 2
  virtual bool WriteIni(std::string& path, bool asIs);                        // slot 3
  virtual void SetDisplay(std::string pnpId);                                 // slot 4
  virtual void ComposeGamutsSection();                                        // slot 5
  virtual void ComposeProfileTypesSection();                                  // slot 6
  virtual void ComposeGammaRampsSection();                                    // slot 7
  virtual bool GetRampLines(unsigned profile, std::vector<std::string>& red,
                            std::vector<std::string>& green,
                            std::vector<std::string>& blue);                  // slot 8
  virtual bool AddDefaultProfileBlocks();                                     // slot 9
  virtual bool FileExists(const std::string& path);                          // slot 10
  virtual bool SetHeaderComment(const std::string& text);                    // slot 11
  virtual bool WriteTemplateIni(const std::string& path);                    // slot 12
  virtual bool CopyImage(uint8_t* destination);                              // slot 13
  virtual bool LoadTemplateImage();                                          // slot 14
  virtual bool WriteIniFromImage(const uint8_t* image, std::string path);    // slot 15

  // Members, in the order the format's description gives them.
  std::vector<std::string> typeLines;
  std::vector<std::string> rampLines[24];
  std::vector<std::string> sectionHeaders;
  std::vector<std::string> profileNames;
  std::vector<std::string> defaultMatrixBlocks;
  std::vector<std::string> defaultProfileDataBlocks;
  std::vector<std::pair<int32_t, int32_t>> fullRampPoints;
  std::string nativeGamutText, displayText, gamutsText, profileTypesText, gammaRampsText,
      matrixText, profileDataText, rampText, iniText, pnpId, headerComment;
  CtDatImage image{};
  uint8_t defaultRecordTail[kRecordTailEnd - kRecordTailBegin]{};

 protected:
  void ResetProfiles(std::size_t profileCount);
};

// Eight profiles: the five above plus "sRGB 5600k", "sRGB 4700k", "sRGB 4400k".
class KavexCalibrationFile : public CCalibrationFile {
 public:
  KavexCalibrationFile();
  void Reset() override;
  bool WriteIniFromImage(const uint8_t* image, std::string path) override;
};

// The one calibration object of a run, made by the run preparation.
extern std::unique_ptr<CCalibrationFile> g_CalibrationFile;

// Copies the calibration object's image to g_CtDatImage and writes it as
// CT.dat in the folder of `path`. False when the file could not be written.
bool WriteCtDatBeside(const std::string& path);

}  // namespace lutorix
