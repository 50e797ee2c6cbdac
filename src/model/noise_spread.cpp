#include "model/noise_spread.h"

#include <cmath>
#include <cstdint>

#include "model/measurement_smoothing.h"
#include "model/normal_deviates.h"

namespace lutorix {

namespace {

// Fewer X, Y, Z values than this off the model say too little about the
// instrument's noise.
constexpr int kFewestResiduals = 30;

constexpr std::uint32_t kDrawSeed = 20261218;

// Every reading of `m` with its place, in one order.
template <typename Visit>
void ForEachReading(const PanelMeasurements& m, Visit visit) {
  visit(m.black, -1, 0);
  for (int t = 0; t < 4; ++t) {
    const std::vector<Xyy>& ramp = m.ramps[static_cast<std::size_t>(t)];
    for (std::size_t k = 0; k < ramp.size(); ++k) visit(ramp[k], t, k);
  }
}

Xyy& ReadingOf(PanelMeasurements& m, int ramp, std::size_t k) {
  return ramp < 0 ? m.black : m.ramps[static_cast<std::size_t>(ramp)][k];
}

// What the model gives where its readings were taken: the black, and each
// ramp at each measured level.
PanelMeasurements ExpectedReadings(const PanelModel& model) {
  PanelMeasurements expected = model.readings();
  expected.black = XyzToXyy(model.BlackXyz());
  for (std::size_t k = 1; k < expected.levels.size(); ++k) {
    const double level = expected.levels[k];
    for (int c = 0; c < 3; ++c) {
      expected.ramps[static_cast<std::size_t>(c)][k - 1] = XyzToXyy(model.ChannelXyz(c, level));
    }
    expected.ramps[kRampGrey][k - 1] = XyzToXyy(model.PredictXyz({level, level, level}));
  }
  return expected;
}

}  // namespace

NoiseLevel EstimateNoiseLevel(const PanelModel& model) {
  // Patches read more than once tell the noise directly.
  NoiseLevel repeated;
  if (NoiseOfRepeats(model.readings(), &repeated)) return repeated;
  PanelMeasurements expected = ExpectedReadings(model);
  // Squared distance r2 ~ a f + b s, f and s the floor's and the share's
  // variance: least squares, each term weighted by its expected spread.
  NoiseFit fit;
  int count = 0;
  ForEachReading(model.readings(), [&](const Xyy& read, int ramp, std::size_t k) {
    const ColorTriple centre = XyyToXyz(ReadingOf(expected, ramp, k));
    const ColorTriple value = XyyToXyz(read);
    bool kept = true;  // a reading the model keeps as measured lies on it
    for (std::size_t i = 0; i < 3; ++i) {
      kept &= std::fabs(value[i] - centre[i]) <= 1e-9 * (1 + std::fabs(centre[i]));
    }
    if (kept) return;
    fit.Add(centre, {value[0] - centre[0], value[1] - centre[1], value[2] - centre[2]}, 1.0);
    count += 3;
  });
  if (count < kFewestResiduals) return {};
  return fit.Solve();
}

std::vector<PanelModel> RedrawnModels(const PanelModel& model, const NoiseLevel& noise, int count) {
  const PanelMeasurements& readings = model.readings();
  NormalDeviates deviates(kDrawSeed);
  std::vector<PanelModel> models;
  for (int n = 0; n < count; ++n) {
    PanelMeasurements drawn = readings;
    ForEachReading(readings, [&](const Xyy& read, int ramp, std::size_t k) {
      ColorTriple xyz = XyyToXyz(read);
      const ColorTriple variance = ReadingVariance(xyz, noise);
      for (std::size_t i = 0; i < 3; ++i) xyz[i] += std::sqrt(variance[i]) * deviates.Next();
      ReadingOf(drawn, ramp, k) = XyzToXyy(xyz);
    });
    PanelModel fitted;
    Failure failure;  // a draw's failure is only that draw's
    if (BuildFittedModel(failure, drawn, &fitted)) models.push_back(std::move(fitted));
  }
  return models;
}

}  // namespace lutorix
