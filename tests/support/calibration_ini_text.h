// Calibration INI text for the tests of its readers: a whole file, as the
// readers take it, that a test then breaks or extends.
#pragma once

#include <string>
#include <vector>

namespace lutorix_test {

// Entry j of channel c (0 Red, 1 Green, 2 Blue) of profile p: a rising
// 16-bit ramp, different for every channel and profile.
inline int WholeIniRampValue(std::size_t p, int c, int j) {
  return j * 257 - static_cast<int>(p) * (j / 4) - c * (j / 8);
}

// A calibration INI (LF line ends) with [NativeGamut], [Display] PNPID=`id`,
// the profiles `names` in [Gamuts], [ColorProfileTypes] and [GammaRamps],
// and for each a [GammaRamp_..] section with Red, Green and Blue [0] to
// [entries - 1] (WholeIniRampValue, or `sevenBit`: entry j is j * 2 up to
// 254); no matrix or profile-data sections.
inline std::string WholeCalibrationIni(const std::vector<std::string>& names,
                                       const std::string& id = "LTX0001", int entries = 256,
                                       bool sevenBit = false) {
  std::string text =
      "[NativeGamut]\nRx= 0.6400\nRy= 0.3300\nGx= 0.3000\nGy= 0.6000\nBx= 0.1500\n"
      "By= 0.0600\nWx= 0.3127\nWy= 0.3290\n\n[Display]\nPNPID=" +
      id + "\nUpdated=1\n\n";
  for (const char* list : {"Gamuts", "ColorProfileTypes", "GammaRamps"}) {
    text += std::string("[") + list + "]\n";
    for (std::size_t p = 0; p < names.size(); ++p)
      text += "Type[" + std::to_string(p) + "]=" + names[p] + "\n";
    text += "\n";
  }
  const char* const channels[3] = {"Red", "Green", "Blue"};
  for (std::size_t p = 0; p < names.size(); ++p) {
    text += "[GammaRamp_" + names[p] + "]\n";
    for (int c = 0; c < 3; ++c) {
      for (int j = 0; j < entries; ++j) {
        const int value = sevenBit ? 2 * j : WholeIniRampValue(p, c, j);
        text += std::string(channels[c]) + "[" + std::to_string(j) + "]=" + std::to_string(value) +
                "\n";
      }
    }
    text += "\n";
  }
  return text;
}

}  // namespace lutorix_test
