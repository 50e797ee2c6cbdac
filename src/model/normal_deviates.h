// Standard normal deviates drawn the same on every platform and standard
// library: a deviate is the sum of twelve uniform ones less 6, computed by
// plain arithmetic from the Mersenne Twister's integers (whose sequence the
// C++ standard fixes), where std::normal_distribution's algorithm is the
// library's own. Their tails end at 6 standard deviations.
#pragma once

#include <cstdint>
#include <random>

namespace lutorix {

class NormalDeviates {
 public:
  explicit NormalDeviates(std::uint32_t seed) : engine_(seed) {}

  double Next() {
    double sum = 0;
    for (int i = 0; i < 12; ++i) sum += (static_cast<double>(engine_()) + 0.5) / 4294967296.0;
    return sum - 6.0;
  }

 private:
  std::mt19937 engine_;
};

}  // namespace lutorix
