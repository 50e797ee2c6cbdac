#include "export/cal_file.h"

#include <cctype>
#include <cstdio>
#include <set>

#include "export/profile_target.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace lutorix {

namespace {

constexpr double kRampMax = 65535.0;
constexpr double kLevelMax = 255.0;

std::string Format(const char* format, double a, double b = 0, double c = 0) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, a, b, c);
  return buffer;
}

bool IsDeviceName(const std::string& base) {
  std::string upper;
  for (const char ch : base)
    upper += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  static const std::set<std::string> kDevices = {"CON", "PRN", "AUX", "NUL"};
  if (kDevices.count(upper)) return true;
  return upper.size() == 4 &&
         (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) && upper[3] >= '0' &&
         upper[3] <= '9';
}

}  // namespace

std::string ComposeCalText(const Calibration& calibration, const CalibrationProfile& profile,
                           const std::string& created) {
  const Chromaticities& gamut = calibration.nativeGamut;
  const ProfileTarget target = TargetOfProfile(profile.name, gamut.Wx, gamut.Wy);
  CgatsWriter cal("CAL");
  cal.Keyword("DESCRIPTOR", "Lutorix calibration of " + calibration.identifier + ", " + profile.name);
  cal.Keyword("ORIGINATOR", "Lutorix");
  cal.Keyword("CREATED", created);
  cal.Keyword("DEVICE_CLASS", "DISPLAY");
  cal.Keyword("COLOR_REP", "RGB");
  // Target white in the relative scale of CAL files: Y = 100.
  cal.Keyword("TARGET_WHITE_XYZ", Format("%.6f %.6f %.6f", 100.0 * target.white[0],
                                         100.0 * target.white[1], 100.0 * target.white[2]));
  char gamma[16];
  std::snprintf(gamma, sizeof gamma, "%.1f", target.exponent);
  cal.Keyword("TARGET_GAMMA", gamma);
  cal.Fields({"RGB_I", "RGB_R", "RGB_G", "RGB_B"});
  // Six decimals keep each 16-bit entry: 0.5e-6 x 65535 is far below half a step.
  for (std::size_t i = 0; i < 256; ++i) {
    cal.Set({Format("%.6f", static_cast<double>(i) / kLevelMax),
             Format("%.6f", profile.ramps[0][i] / kRampMax),
             Format("%.6f", profile.ramps[1][i] / kRampMax),
             Format("%.6f", profile.ramps[2][i] / kRampMax)});
  }
  return cal.Text();
}

bool WriteCalFile(Failure& failure, const std::string& path, const Calibration& calibration,
                  const CalibrationProfile& profile, const std::string& created) {
  if (const FileResult written =
          ReplaceTextFile(path, ComposeCalText(calibration, profile, created));
      !written) {
    return failure.Set(written.With("cannot write CAL file"), path);
  }
  return true;
}

bool WriteAllCalFiles(Failure& failure, const std::string& folder, const Calibration& calibration,
                      const std::string& created) {
  if (!PathExists(folder) || IsRegularFile(folder))
    return failure.Set("output folder not found", folder);
  const std::vector<std::string> paths = AllCalFilePaths(folder, calibration);
  for (std::size_t p = 0; p < paths.size(); ++p) {
    if (!WriteCalFile(failure, paths[p], calibration, calibration.profiles[p], created))
      return false;
  }
  return true;
}

std::vector<std::string> AllCalFilePaths(const std::string& folder,
                                         const Calibration& calibration) {
  std::vector<std::string> paths;
  std::set<std::string> used;
  for (const CalibrationProfile& profile : calibration.profiles) {
    // Two profiles of one name (possible in a hand-edited INI) get two files.
    std::string name = ProfileFileName(profile.name, ".cal");
    for (int n = 2; used.count(name); ++n) {
      name = ProfileFileName(profile.name + " " + std::to_string(n), ".cal");
    }
    used.insert(name);
    paths.push_back(JoinPath(folder, name));
  }
  return paths;
}

std::string ProfileFileName(const std::string& name, const std::string& extension) {
  std::string base;
  for (const char ch : name) {
    const bool keep = std::isalnum(static_cast<unsigned char>(ch)) ||
                      std::string(" ()+-._").find(ch) != std::string::npos;
    base += keep ? ch : '_';
  }
  const std::size_t first = base.find_first_not_of(" .");
  const std::size_t last = base.find_last_not_of(" .");
  base = first == std::string::npos ? "" : base.substr(first, last - first + 1);
  if (base.empty()) base = "profile";
  const std::size_t dot = base.find('.');
  if (IsDeviceName(dot == std::string::npos ? base : base.substr(0, dot))) base = "_" + base;
  return base + extension;
}

}  // namespace lutorix
