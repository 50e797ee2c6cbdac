#include "core/level_scale.h"

namespace lutorix {

const double kLevelGrid8Bit[kLevelCount] = {0,   17,  34,  51,  68,  85,  102, 119,
                                            136, 153, 170, 187, 204, 221, 238, 255};
// The fifteenth entry is 118, not 119: the measured 7-bit levels.
const double kLevelGrid7Bit[kLevelCount] = {0,  9,  17, 26, 34,  43,  51,  60,
                                            68, 77, 85, 94, 102, 111, 118, 127};

LevelScale LevelScale::For(bool sevenBit) {
  if (sevenBit) return LevelScale{127.0, 255.0, kLevelGrid7Bit};
  return LevelScale{};
}

}  // namespace lutorix
