// The level scale of a run: drive levels 0..255 and ramp values 0..65535, or
// in 7-bit mode drive levels 0..127 and ramp values 0..255; and the 16 grid
// levels at which a panel is measured.
#pragma once

#include "core/values.h"

namespace lutorix {

extern const double kLevelGrid8Bit[kLevelCount];
extern const double kLevelGrid7Bit[kLevelCount];

struct LevelScale {
  double inputMax = 255.0;      // 255, or 127 in 7-bit mode
  double outputMax = 65535.0;   // 65535, or 255 in 7-bit mode
  const double* grid = kLevelGrid8Bit;

  static LevelScale For(bool sevenBit);
  bool SevenBit() const { return grid == kLevelGrid7Bit; }
};

}  // namespace lutorix
