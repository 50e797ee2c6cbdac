#include "model/verified_model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "model/noise_spread.h"
#include "model/small_linear.h"

namespace lutorix {

namespace {

// How much wider than the redrawn models' spread a channel's light below
// its first measured level may move: the fit only continues its curve
// there, and a panel whose tone starts with a linear foot gives far more
// light than that continuation (some 40 % at a quarter of the first level).
constexpr double kFootFreedom = 10.0;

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

// The light `channel` of `model` adds above the black at `drive`.
Xyy AddedLight(const PanelModel& model, int channel, double drive) {
  return XyzToXyy(Minus(model.ChannelXyz(channel, drive), model.BlackXyz()));
}

// The foot of a channel's tone: the drives below the first measured level
// above the black (`first`). Its light may move by a share at two knots, a
// quarter and a half of `first`: the share of the first knot below it,
// linear between the knots, falling to none at `first`.
struct Foot {
  double first = 0;

  std::array<double, 2> Knots() const { return {first / 4, first / 2}; }

  // The weight of each knot's share at `drive`.
  std::array<double, 2> Weights(double drive) const {
    const std::array<double, 2> k = Knots();
    if (drive <= k[0]) return {1.0, 0.0};
    if (drive <= k[1]) {
      const double t = (drive - k[0]) / (k[1] - k[0]);
      return {1 - t, t};
    }
    if (drive < first) return {0.0, (first - drive) / (first - k[1])};
    return {0.0, 0.0};
  }
};

// One standard deviation over the redrawn models of the share each foot
// knot's light is off by: per channel, the two knots.
std::array<double, 6> FootSpreads(const PanelModel& model, const std::vector<PanelModel>& redrawn,
                                  const Foot& foot) {
  std::array<double, 6> sum{};
  for (const PanelModel& r : redrawn) {
    for (int c = 0; c < 3; ++c) {
      for (std::size_t k = 0; k < 2; ++k) {
        const double base = AddedLight(model, c, foot.Knots()[k]).Y;
        const double off = base > 0 ? AddedLight(r, c, foot.Knots()[k]).Y / base - 1 : 0.0;
        sum[2 * static_cast<std::size_t>(c) + k] += off * off;
      }
    }
  }
  for (double& s : sum) s = std::sqrt(s / static_cast<double>(redrawn.size() - 1));
  return sum;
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
  if (m < 2) {
    *corrected = model;  // nothing to blend: the model as it was
    return true;
  }
  // The unknowns: the weights w of the m shapes (prior: each with variance
  // 1 / (m - 1), so that their sum spreads as the redrawn models do), then
  // the share each channel's foot knots move by (prior: kFootFreedom times
  // their spread over the redrawn models). With A the change each unknown
  // makes to a reading, e what was read beyond the model and R its
  // variance: (A' R^-1 A + P) u = A' R^-1 e, P the prior's inverse.
  const Foot foot{model.readings().levels[1]};
  const std::size_t n = m + 6;
  std::vector<double> normal(n * n, 0.0), right(n, 0.0);
  for (std::size_t i = 0; i < m; ++i) normal[i * n + i] = static_cast<double>(m) - 1;
  const std::array<double, 6> footSpread = FootSpreads(model, redrawn, foot);
  for (std::size_t i = 0; i < 6; ++i) {
    const double s = kFootFreedom * footSpread[i];
    normal[(m + i) * n + m + i] = s > 0 ? 1 / (s * s) : 1e30;  // no spread: held
  }
  std::vector<ColorTriple> change(n);
  for (const VerificationPass& pass : passes) {
    for (const VerifiedReading& r : pass.readings) {
      const ColorTriple predicted = model.PredictXyz(r.drive);
      const ColorTriple variance = ReadingVariance(predicted, pass.noise);
      for (std::size_t i = 0; i < m; ++i)
        change[i] = Minus(redrawn[i].PredictXyz(r.drive), predicted);
      for (int c = 0; c < 3; ++c) {
        const double drive = r.drive[static_cast<std::size_t>(c)];
        const ColorTriple light = Minus(model.ChannelXyz(c, drive), model.BlackXyz());
        const std::array<double, 2> weights = foot.Weights(drive);
        for (std::size_t k = 0; k < 2; ++k) {
          for (std::size_t q = 0; q < 3; ++q) {
            change[m + 2 * static_cast<std::size_t>(c) + k][q] = weights[k] * light[q];
          }
        }
      }
      for (std::size_t q = 0; q < 3; ++q) {
        const double weight = r.count / variance[q];
        const double beyond = r.xyz[q] - predicted[q];
        for (std::size_t i = 0; i < n; ++i) {
          if (change[i][q] == 0) continue;
          right[i] += weight * change[i][q] * beyond;
          for (std::size_t j = 0; j < n; ++j) {
            normal[i * n + j] += weight * change[i][q] * change[j][q];
          }
        }
      }
    }
  }
  std::vector<double> u;
  if (!SolveSmallSystem(n, normal, right, &u)) {
    *corrected = model;
    return true;
  }
  const auto blend = [&](const auto& of) {
    ColorTriple v = of(model);
    const ColorTriple base = v;
    for (std::size_t i = 0; i < m; ++i) {
      const ColorTriple shape = Minus(of(redrawn[i]), base);
      for (std::size_t k = 0; k < 3; ++k) v[k] += u[i] * shape[k];
    }
    return v;
  };
  const auto blendedLight = [&](int c, double drive) {
    return XyzToXyy(
        blend([&](const PanelModel& p) { return Minus(p.ChannelXyz(c, drive), p.BlackXyz()); }));
  };
  // The highest drive of each channel the readings saw.
  ColorTriple seen{};
  for (const VerificationPass& pass : passes) {
    for (const VerifiedReading& r : pass.readings) {
      for (std::size_t c = 0; c < 3; ++c) seen[c] = std::max(seen[c], r.drive[c]);
    }
  }
  const PanelMeasurements& levels = model.measurements();
  PanelMeasurements out = levels;
  const ColorTriple newBlack = blend([](const PanelModel& p) { return p.BlackXyz(); });
  out.black = XyzToXyy(newBlack);
  for (int c = 0; c < 3; ++c) {
    const double edge = seen[static_cast<std::size_t>(c)];
    const Xyy edgeWas = AddedLight(model, c, edge), edgeNow = blendedLight(c, edge);
    for (std::size_t k = 1; k < levels.levels.size(); ++k) {
      const double level = levels.levels[k];
      Xyy light = blendedLight(c, level);
      if (level > edge) {
        // Beyond the drives read: the correction found at the highest (none
        // when the channel was read at no light).
        const Xyy was = AddedLight(model, c, level);
        light = edgeWas.Y > 0 ? Xyy{was.x + edgeNow.x - edgeWas.x, was.y + edgeNow.y - edgeWas.y,
                                    was.Y * edgeNow.Y / edgeWas.Y}
                              : was;
      }
      const std::array<double, 2> weights = foot.Weights(level);
      light.Y *= 1 + weights[0] * u[m + 2 * static_cast<std::size_t>(c)] +
                 weights[1] * u[m + 2 * static_cast<std::size_t>(c) + 1];
      const ColorTriple added = XyyToXyz(light);
      out.ramps[static_cast<std::size_t>(c)][k - 1] =
          XyzToXyy({newBlack[0] + added[0], newBlack[1] + added[1], newBlack[2] + added[2]});
    }
  }
  for (std::size_t k = 1; k < levels.levels.size(); ++k) {
    ColorTriple grey = newBlack;
    for (int c = 0; c < 3; ++c) {
      const ColorTriple added =
          Minus(XyyToXyz(out.ramps[static_cast<std::size_t>(c)][k - 1]), newBlack);
      for (std::size_t i = 0; i < 3; ++i) grey[i] += added[i];
    }
    out.ramps[kRampGrey][k - 1] = XyzToXyy(grey);
  }
  return PanelModel::Build(failure, out, corrected, &model.readings());
}

}  // namespace lutorix
