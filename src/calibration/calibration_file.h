// The calibration object: everything that ends up in gm_1.ini and CT.dat,
// gathered twice side by side, as ready-made INI text and as a CtDatImage.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calibration/ct_dat_image.h"
#include "core/failure.h"
#include "core/level_scale.h"
#include "core/values.h"

namespace lutorix {

// Five profiles: "sRGB (Default)", "sRGB Cool", "sRGB Warm", "Rec.709", "Full".
// The text and the image are filled side by side by the setters; WriteIni
// turns the text into gm_1.ini, CopyImage/WriteCtDatBeside the image into
// CT.dat. The operations are virtual in this fixed order (slots 0..15).
class CCalibrationFile {
 public:
  // Runs the five-profile Reset, the "Full" ramp on `scale`.
  explicit CCalibrationFile(LevelScale scale = LevelScale{});
  virtual ~CCalibrationFile() = default;

  // Zeroes the image and rebuilds the profile list, section headers, type
  // lines, record defaults and the "Full" identity ramp (text and image).
  virtual void Reset();  // slot 0
  // Takes the last record (the highest level): image header and [NativeGamut].
  virtual void SetNativeGamut(const std::vector<Chromaticities>& records);  // slot 1
  // Ramp index 0..20 (curve type): appends one line value per point and fills
  // the owning record's channel (low 16 bits, first 256 points). False for
  // any other index, nothing changed.
  virtual bool SetRamp(unsigned rampIndex, const std::vector<CurvePoint>& points);  // 2
  // Composes (unless asIs) and writes gm_1.ini: "gm_1.ini" in the working
  // folder for an empty path; a path without ".ini" is a folder and gets
  // "gm_1.ini" joined to it, in place. False when it cannot be written.
  [[nodiscard]] virtual bool WriteIni(std::string& path, bool asIs);  // slot 3
  // The panel's PnP identifier: [Display] text and the image header (at most
  // 49 characters there, so the field keeps its terminator).
  virtual void SetDisplay(std::string pnpId);  // slot 4
  virtual void ComposeGamutsSection();         // slot 5
  virtual void ComposeProfileTypesSection();   // slot 6
  virtual void ComposeGammaRampsSection();     // slot 7
  // Copies of profile 0..7's Red, Green and Blue line lists; false otherwise.
  virtual bool GetRampLines(unsigned profile, std::vector<std::string>& red,
                            std::vector<std::string>& green,
                            std::vector<std::string>& blue);  // slot 8
  // Appends the eight default matrix and profile-data bodies; always true.
  virtual bool AddDefaultProfileBlocks();  // slot 9
  // True when the path names an existing file or folder.
  virtual bool FileExists(const std::string& path);  // slot 10
  // Text written before the first section of gm_1.ini; always true.
  virtual bool SetHeaderComment(const std::string& text);  // slot 11
  // Writes the reference panel's gm_1.ini ("gm_1.ini" for an empty path,
  // else the path as it is). False when it cannot be written.
  [[nodiscard]] virtual bool WriteTemplateIni(const std::string& path);  // slot 12
  // Copies the 18342-byte image to `destination`; always true.
  virtual bool CopyImage(uint8_t* destination) const;  // slot 13
  // Puts the reference panel's identifier, gamut and ramps (records 0..3)
  // into the image; always true.
  virtual bool LoadTemplateImage();  // slot 14
  // Prints any CT.dat image as gm_1.ini, five profiles ("gm_1.ini" for an
  // empty path). False when it cannot be written.
  [[nodiscard]] virtual bool WriteIniFromImage(const uint8_t* image, std::string path);  // slot 15

  // Composes iniText from the gathered texts and ramp lines, as WriteIni does
  // before writing unless asked to write iniText as it is.
  void ComposeIni();

  // Empties ramp lists 0..20 (the computed ramps; "Full" stays), for a
  // calibration computed again on the same object.
  void ClearComputedRamps();

  // The lines of ramp list `list` (0..23), "Red[0]=0\n" ..; none for any
  // other number.
  std::vector<std::string> RampLines(unsigned list) const;

  // Members, in the order the format's description gives them.
  std::vector<std::string> typeLines;
  // The gamma-ramp lines, kept as their values: list 0..20 the computed ramps
  // by ramp index, 21..23 "Full" Red, Green, Blue. Value n of a list stands
  // for the line "<Channel>[n]=<value>\n" (RampLines), which is made only when
  // gm_1.ini is composed from the text: most runs write CT.dat alone, and some
  // 6,000 lines held as strings cost a run more than computing them.
  std::vector<int32_t> rampValues[24];
  std::vector<std::string> sectionHeaders;
  std::vector<std::string> profileNames;
  std::vector<std::string> defaultMatrixBlocks;
  std::vector<std::string> defaultProfileDataBlocks;
  std::vector<std::pair<int32_t, int32_t>> fullRampPoints;  // (level, value)
  std::string nativeGamutText, displayText, gamutsText, profileTypesText, gammaRampsText,
      matrixText, profileDataText, rampText, iniText, pnpId, headerComment;
  CtDatImage image{};
  // The level scale the "Full" ramp follows.
  LevelScale scale;
  // What the last write that failed could not do.
  Failure failure;
  // Record bytes matrix .. Type as Reset copies them into every profile.
  uint8_t defaultRecordTail[kRecordTailEnd - kRecordTailBegin]{};

 protected:
  // For a derived class that runs its own Reset at once: the base's Reset
  // would only be replaced (the object's state is the same either way).
  struct ResetByDerivedClass {};
  CCalibrationFile(ResetByDerivedClass, LevelScale levels) : scale(levels) {}

  // Records a failure of this object and returns false.
  bool Fail(const std::string& what, const std::string& subject) {
    failure = Failure{what, subject};
    return false;
  }

  // Reset for the first `profileCount` profiles of the profile list.
  void ResetProfiles(std::size_t profileCount);
};

// Eight profiles: the five above plus "sRGB 5600k", "sRGB 4700k", "sRGB 4400k".
class KavexCalibrationFile : public CCalibrationFile {
 public:
  // The eight-profile Reset (the base's five-profile one, which it would
  // replace whole, is skipped).
  explicit KavexCalibrationFile(LevelScale scale = LevelScale{});
  // The eight-profile Reset; also sets the image header's variant to 2.
  void Reset() override;
  // WriteIniFromImage for eight profiles.
  [[nodiscard]] bool WriteIniFromImage(const uint8_t* image, std::string path) override;
};

// The file WriteIni writes for `path`: gm_1.ini in the working folder for an
// empty path, `path` itself when it contains ".ini", gm_1.ini inside the
// folder `path` otherwise.
std::string IniTargetOf(const std::string& path);

// Copies the calibration object's image and writes it as CT.dat in the
// folder of `path`. False (with `failure` set) when the file could not be
// written.
[[nodiscard]] bool WriteCtDatBeside(Failure& failure, const CCalibrationFile& calibration,
                                    const std::string& path);

// The text of gm_1.ini (LF line ends) that WriteIniFromImage prints from a
// CT.dat image for the first `profileCount` profiles of the profile list.
std::string IniTextFromImage(const uint8_t* image, std::size_t profileCount);

// CT.dat `image` in the folder of `path` and gm_1.ini `iniText` (LF line
// ends) beside it, as a pair: both are written complete beside their targets
// before either replaces its target, so that when one cannot be written
// neither changes. False with `failure` set otherwise.
[[nodiscard]] bool WriteCtDatAndIniBeside(Failure& failure, const CtDatImage& image,
                                          const std::string& iniText, const std::string& path);

}  // namespace lutorix
