#include "report/report.h"

#include <cmath>

#include "model/noise_spread.h"
#include "platform/file_io.h"

namespace lutorix {

namespace {

Xyy TopReading(const PanelMeasurements& m, PanelRamp ramp) {
  return m.ramps[static_cast<std::size_t>(ramp)].back();
}

PanelSummary SummarisePanel(const PanelModel& model) {
  const PanelMeasurements& m = model.readings();
  PanelSummary s;
  for (int c = 0; c < 3; ++c) {
    s.primaries[static_cast<std::size_t>(c)] = TopReading(m, static_cast<PanelRamp>(c));
  }
  s.measuredWhite = TopReading(m, kRampGrey);
  s.black = m.black;
  const double full = model.FullLevel();
  const ColorTriple white = model.PredictXyz({full, full, full});
  s.modelWhiteY = white[1];
  s.modelWhite = {std::nan(""), std::nan("")};
  XyzToChromaticity(white, &s.modelWhite);
  if (!CorrelatedColourTemperature(s.modelWhite, &s.modelWhiteCct)) s.modelWhiteCct = std::nan("");
  const ColorTriple measured = XyyToXyz(s.measuredWhite);
  s.additivityDeltaE = measured[1] > 0 ? DeltaE2000(white, measured, measured) : std::nan("");
  const double black = model.BlackXyz()[1];
  s.contrast = black > 0 ? white[1] / black : INFINITY;
  return s;
}

}  // namespace

bool ReportAvailable() { return ColourMetricsAvailable(); }

bool BuildReport(Failure& failure, const LevelScale& scale, ReportInputs inputs, Report* report,
                 bool metricsOnly) {
  if (!ReportAvailable()) return failure.Set("HTML report not available in this build", "--report");
  const PanelModel& model = inputs.panel;
  const double full = model.FullLevel();
  if (!(model.PredictXyz({full, full, full})[1] > model.BlackXyz()[1])) {
    return failure.Set("panel gives no light above its black at full drive",
                       inputs.measurementPath);
  }
  Report built;
  built.panel = SummarisePanel(model);
  std::vector<PanelModel> redrawn;
  if (!metricsOnly) {
    built.noise = EstimateNoiseLevel(model);
    redrawn = RedrawnModels(model, built.noise, kNoiseDraws);
    built.noiseDraws = redrawn.size();
  }
  const auto predict = [&](const std::vector<CalibratedProfile>& profiles,
                           std::vector<ProfilePrediction>* predictions) {
    for (const CalibratedProfile& profile : profiles) {
      predictions->push_back(PredictProfile(model, profile, !metricsOnly));
      if (inputs.corrections.loaded && !metricsOnly) {
        PredictWithoutCorrections(scale, model, inputs.corrections.table, &predictions->back());
      }
      PredictLikelyRanges(redrawn, &predictions->back());
    }
  };
  predict(inputs.profiles, &built.profiles);
  predict(inputs.comparedProfiles, &built.compared);
  built.inputs = std::move(inputs);
  *report = std::move(built);
  return true;
}

bool WriteHtmlReport(Failure& failure, const Report& report, const std::string& path) {
  if (const FileResult written = ReplaceTextFile(path, ComposeHtmlReport(report)); !written) {
    return failure.Set(written.With("cannot write the report"), path);
  }
  return true;
}

}  // namespace lutorix
