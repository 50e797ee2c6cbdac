#include "model/verified_model.h"

#include <cmath>
#include <string>

#include "model/noise_spread.h"
#include "model/small_linear.h"

namespace lutorix {

namespace {

ColorTriple Minus(const ColorTriple& a, const ColorTriple& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

bool Finite(const ColorTriple& v) {
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

[[nodiscard]] bool CheckPasses(Failure& failure, const PanelModel& model,
                               const std::vector<VerificationPass>& passes) {
  for (std::size_t p = 0; p < passes.size(); ++p) {
    for (std::size_t j = 0; j < passes[p].readings.size(); ++j) {
      const VerifiedReading& r = passes[p].readings[j];
      const std::string where =
          "pass " + std::to_string(p + 1) + ", reading " + std::to_string(j + 1);
      if (!Finite(r.drive) || !Finite(r.xyz) || !Finite(r.variance) || r.count < 1) {
        return failure.Set("verification reading is not a finite number", where);
      }
      for (double d : r.drive) {
        if (d < 0 || d > model.FullLevel()) {
          return failure.Set("verification reading's drive is outside the panel's range", where);
        }
      }
    }
  }
  return true;
}

}  // namespace

std::vector<PanelModel> VerificationShapes(const PanelModel& model) {
  return RedrawnModels(model, EstimateNoiseLevel(model), kVerificationDraws);
}

bool CorrectWithVerification(Failure& failure, const PanelModel& model,
                             const std::vector<PanelModel>& redrawn,
                             const std::vector<VerificationPass>& passes, PanelModel* corrected) {
  if (!CheckPasses(failure, model, passes)) return false;
  const std::size_t m = redrawn.size();
  // The update of the blend's weights w (prior: each of m shapes with
  // variance 1 / (m - 1), so that their sum spreads as the redrawn models
  // do): (A' R^-1 A + (m - 1) I) w = A' R^-1 e, A the change each shape
  // makes to a reading, e what was read beyond the model, R its variance.
  std::vector<double> normal(m * m, 0.0), right(m, 0.0);
  for (std::size_t i = 0; i < m; ++i) normal[i * m + i] = static_cast<double>(m) - 1;
  std::vector<double> change(m);
  for (const VerificationPass& pass : passes) {
    for (const VerifiedReading& r : pass.readings) {
      const ColorTriple predicted = model.PredictXyz(r.drive);
      const ColorTriple variance = ReadingVariance(predicted, pass.noise);
      for (std::size_t k = 0; k < 3; ++k) {
        const double weight = r.count / variance[k];
        const double beyond = r.xyz[k] - predicted[k];
        for (std::size_t i = 0; i < m; ++i) {
          change[i] = redrawn[i].PredictXyz(r.drive)[k] - predicted[k];
        }
        for (std::size_t i = 0; i < m; ++i) {
          right[i] += weight * change[i] * beyond;
          for (std::size_t q = 0; q < m; ++q) normal[i * m + q] += weight * change[i] * change[q];
        }
      }
    }
  }
  std::vector<double> w;
  if (m < 2 || !SolveSmallSystem(m, normal, right, &w)) {
    *corrected = model;  // nothing to blend: the model as it was
    return true;
  }
  const PanelMeasurements& levels = model.measurements();
  const auto blend = [&](const auto& of) {
    ColorTriple v = of(model);
    const ColorTriple base = v;
    for (std::size_t i = 0; i < m; ++i) {
      const ColorTriple shape = Minus(of(redrawn[i]), base);
      for (std::size_t k = 0; k < 3; ++k) v[k] += w[i] * shape[k];
    }
    return v;
  };
  PanelMeasurements out = levels;
  const ColorTriple newBlack = blend([](const PanelModel& p) { return p.BlackXyz(); });
  out.black = XyzToXyy(newBlack);
  for (std::size_t k = 1; k < levels.levels.size(); ++k) {
    const double level = levels.levels[k];
    ColorTriple grey = newBlack;
    for (int c = 0; c < 3; ++c) {
      const ColorTriple added =
          blend([&](const PanelModel& p) { return Minus(p.ChannelXyz(c, level), p.BlackXyz()); });
      ColorTriple reading = newBlack;
      for (std::size_t i = 0; i < 3; ++i) {
        reading[i] += added[i];
        grey[i] += added[i];
      }
      out.ramps[static_cast<std::size_t>(c)][k - 1] = XyzToXyy(reading);
    }
    out.ramps[kRampGrey][k - 1] = XyzToXyy(grey);
  }
  return PanelModel::Build(failure, out, corrected, &model.readings());
}

}  // namespace lutorix
