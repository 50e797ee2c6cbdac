// A panel's record line of lot.jsonl, and the same read back: a resumed lot
// takes a panel's result from it, so its summary rows must be what the
// judged panel gave.
#include "lot/lot_records.h"

#include <gtest/gtest.h>

#include <cmath>

#include "lot/lot_summary.h"

namespace lutorix {
namespace {

LotPanelRecord Calibrated() {
  LotPanelRecord r;
  r.panel.name = "p, \"one\" \xC3\xA9";
  r.panel.id = "LTX\\1";
  r.panel.shown = "sub/p.ti3";
  r.panel.source = LUTORIX_TEST_DATA "/cgats/panel.ti3";  // told by its content
  r.options = "--refine";
  r.recorded = "2027-01-02T18:58:15Z";
  r.result.files = {{FileRole::kInput, "sub/p.ti3", std::string(64, 'a')},
                    {FileRole::kOutput, "sub/CT.dat", std::string(64, 'b')}};
  PanelResult& result = r.result;
  result.calibrated = true;
  result.native.white = {0.31012345678901234, 1.0 / 3};
  result.native.whiteY = 251.25;
  result.native.primaries = {{{0.64, 0.33}, {0.3, 0.6}, {0.15, 0.06}}};
  result.native.black = {0.3, 0.31, 0.0};
  result.native.contrast = INFINITY;  // no black
  result.notes = {"red level 14 (row 30): x 0.6921, y 0.3199, beyond the diagram's edge by 0.012"};
  ProfileMetrics m;
  m.profile = "sRGB Warm";
  m.whiteDeltaE = 0.1 + 0.2;  // not the shortest decimal of its own
  m.whiteDeltaXy = 0.0061;
  m.meanGreyDeltaE = 0.5;
  m.maxGreyDeltaE = 1.25;
  m.gammaAt50 = std::nan("");
  m.targetGamma = 2.2;
  m.contrast = INFINITY;
  m.likelyWhiteDeltaE = {0.05, 0.4};
  m.aimedWhiteDeltaE = 0.125;
  result.profiles = {m, m};
  result.profiles[1].profile = "Full";
  return r;
}

// The same with "Full" judged on verification readings that contradict its
// prediction, the prediction kept.
LotPanelRecord Measured() {
  LotPanelRecord r = Calibrated();
  r.panel.name = "m";
  ProfileMetrics& full = r.result.profiles[1];
  r.result.predicted = {full};
  full.measured = true;
  full.whiteDeltaE = 0.75;
  full.likelyWhiteDeltaE = {NAN, NAN};
  full.aimedWhiteDeltaE = NAN;
  full.contradiction = std::string(kContradictionStart) + " (the white 37 noise spreads off)";
  return r;
}

LotSummary SummaryOf(const std::vector<LotPanelRecord>& records) {
  LotSummary s;
  for (const LotPanelRecord& r : records) {
    s.panels.push_back(r.panel);
    s.results.push_back(r.result);
  }
  return s;
}

TEST(LotRecords, ALineReadsBackAsTheResultItRecords) {
  LotPanelRecord failed;
  failed.panel.name = failed.panel.id = failed.panel.shown = "p2";
  failed.options = "-c";
  failed.recorded = "2027-01-02T18:58:16Z";
  failed.result.failure = "incomplete measurement file: row count 3 (15 needed): in/p2/LCD_B.dat";
  std::vector<LotPanelRecord> read;
  for (const LotPanelRecord& r : {Calibrated(), Measured(), failed}) {
    const std::string line = ComposePanelRecordLine(r, LotTolerances());
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    LotPanelRecord back;
    ASSERT_TRUE(ParsePanelRecordLine(line, &back)) << line;
    EXPECT_EQ(back.panel.name, r.panel.name);
    EXPECT_EQ(back.panel.id, r.panel.id);
    EXPECT_EQ(back.options, r.options);
    EXPECT_EQ(back.recorded, r.recorded);
    ASSERT_EQ(back.result.files.size(), r.result.files.size());
    for (std::size_t i = 0; i < r.result.files.size(); ++i) {
      EXPECT_EQ(back.result.files[i].role, r.result.files[i].role);
      EXPECT_EQ(back.result.files[i].path, r.result.files[i].path);
      EXPECT_EQ(back.result.files[i].sha256, r.result.files[i].sha256);
    }
    back.panel.source = r.panel.source;
    read.push_back(back);
  }
  const std::vector<LotPanelRecord> original = {Calibrated(), Measured(), failed};
  const LotSummary a = SummaryOf(original), b = SummaryOf(read);
  // The measured profile keeps its basis, its contradiction and its
  // prediction.
  const ProfileMetrics& full = read[1].result.profiles[1];
  EXPECT_TRUE(full.measured);
  EXPECT_EQ(full.contradiction, Measured().result.profiles[1].contradiction);
  EXPECT_EQ(Judge(full, LotTolerances().For("Full")).verdict, Verdict::kRetest);
  ASSERT_EQ(read[1].result.predicted.size(), 1u);
  EXPECT_EQ(read[1].result.predicted[0].profile, "Full");
  EXPECT_EQ(read[1].result.predicted[0].whiteDeltaE, 0.1 + 0.2);
  EXPECT_EQ(read[1].result.predicted[0].likelyWhiteDeltaE[1], 0.4);
  EXPECT_FALSE(read[0].result.profiles[1].measured);
  EXPECT_EQ(ComposeLotCsv(b), ComposeLotCsv(a));
  EXPECT_EQ(ComposeLotJson(b), ComposeLotJson(a));
  EXPECT_EQ(ComposeLotPage(b), ComposeLotPage(a));
  // Exactly, not only as the summary rounds them.
  const ProfileMetrics& m = read[0].result.profiles[0];
  EXPECT_EQ(m.whiteDeltaE, 0.1 + 0.2);
  EXPECT_TRUE(std::isinf(m.contrast));
  EXPECT_TRUE(std::isnan(m.gammaAt50));
  EXPECT_EQ(m.likelyWhiteDeltaE[1], 0.4);
  EXPECT_TRUE(std::isnan(m.likelyMeanGreyDeltaE[0]));
  EXPECT_EQ(read[0].result.native.white[1], 1.0 / 3);
  EXPECT_EQ(m.aimedWhiteDeltaE, 0.125);
  EXPECT_TRUE(std::isnan(m.aimedMeanGreyDeltaE));
}

TEST(LotRecords, LinesThatAreNoRecordAreRefused) {
  const std::string whole = ComposePanelRecordLine(Calibrated(), LotTolerances());
  for (const std::string& line :
       {std::string(), whole.substr(0, whole.size() / 2), std::string("[1, 2]"),
        std::string("{\"panel\": \"p\"}"), std::string("{\"panel\": 3, \"identifier\": \"p\"}")}) {
    LotPanelRecord record;
    EXPECT_FALSE(ParsePanelRecordLine(line, &record)) << line;
  }
}

// A record of the journal's first form (no record_version) lacks the
// corrections' aim and, without --reports, the likely ranges: it is not
// taken up, so that a resumed lot judges that panel afresh.
TEST(LotRecords, ARecordOfAnotherFormIsNotTakenUp) {
  const std::string line = ComposePanelRecordLine(Calibrated(), LotTolerances());
  const std::string field = ",\"record_version\":2";
  const std::size_t at = line.find(field);
  ASSERT_NE(at, std::string::npos) << line;
  LotPanelRecord record;
  EXPECT_TRUE(ParsePanelRecordLine(line, &record));
  for (const std::string& other : {std::string(), std::string(",\"record_version\":1"),
                                   std::string(",\"record_version\":\"2\"")}) {
    const std::string changed = line.substr(0, at) + other + line.substr(at + field.size());
    EXPECT_FALSE(ParsePanelRecordLine(changed, &record)) << changed;
  }
}

TEST(LotRecords, TheStoreKeepsTheFiguresTheirRangesAndVerdicts) {
  const PanelRecord stored = StorePanelRecord(Calibrated(), LotTolerances());
  EXPECT_EQ(stored.name, Calibrated().panel.name);
  EXPECT_EQ(stored.sourceKind, "ti3");
  EXPECT_EQ(stored.options, "--refine");
  EXPECT_EQ(stored.verdict, RecordVerdict::kFail);  // white Δxy and gamma of sRGB Warm
  ASSERT_EQ(stored.profiles.size(), 2u);
  EXPECT_EQ(stored.profiles[0].verdict, RecordVerdict::kFail);
  EXPECT_EQ(stored.profiles[1].verdict, RecordVerdict::kPass);  // "Full" is not judged
  EXPECT_EQ(stored.profiles[0].whiteDeltaE.low, 0.05);
  EXPECT_EQ(stored.profiles[0].whiteDeltaE.high, 0.4);
  EXPECT_EQ(stored.files.size(), 2u);
  // A measured profile: its prediction's row, then the measured one, which
  // the lot's record takes from the store in the prediction's place.
  const PanelRecord measured = StorePanelRecord(Measured(), LotTolerances());
  ASSERT_EQ(measured.profiles.size(), 3u);
  EXPECT_EQ(measured.profiles[1].basis, FigureBasis::kPredicted);
  EXPECT_EQ(measured.profiles[1].whiteDeltaE.value, 0.1 + 0.2);
  EXPECT_EQ(measured.profiles[2].basis, FigureBasis::kMeasured);
  EXPECT_EQ(measured.profiles[2].profile, "Full");
  EXPECT_EQ(measured.profiles[2].whiteDeltaE.value, 0.75);
  EXPECT_EQ(measured.profiles[2].verdict, RecordVerdict::kFail);  // a retest is kept as a fail
  const LotPanelRecord back = LotRecordFromStore(measured);
  ASSERT_EQ(back.result.profiles.size(), 2u);
  EXPECT_TRUE(back.result.profiles[1].measured);
  EXPECT_EQ(back.result.profiles[1].whiteDeltaE, 0.75);
  // The contradiction comes back from the reason: still no pass.
  EXPECT_EQ(back.result.profiles[1].contradiction, Measured().result.profiles[1].contradiction);
  EXPECT_EQ(Judge(back.result.profiles[1], LotTolerances().For("Full")).verdict, Verdict::kRetest);
  ASSERT_EQ(back.result.predicted.size(), 1u);
  EXPECT_EQ(back.result.predicted[0].whiteDeltaE, 0.1 + 0.2);
}

// The store's record read back as a lot's, as the charts over a line take
// it from the database: the figures exactly, the native colours the store
// keeps, and the same verdicts under any tolerances.
TEST(LotRecords, TheStoresRecordReadsBackAsTheLotsRecord) {
  LotPanelRecord failed;
  failed.panel.name = failed.panel.id = "p2";
  failed.recorded = "2027-01-02T18:58:16Z";
  failed.result.failure = "incomplete measurement file: row count 3 (15 needed): in/p2/LCD_B.dat";
  for (const LotPanelRecord& r : {Calibrated(), failed}) {
    SCOPED_TRACE(r.panel.name);
    const LotPanelRecord back = LotRecordFromStore(StorePanelRecord(r, LotTolerances()));
    EXPECT_EQ(back.panel.name, r.panel.name);
    EXPECT_EQ(back.panel.id, r.panel.id);
    EXPECT_EQ(back.recorded, r.recorded);
    EXPECT_EQ(back.result.calibrated, r.result.calibrated);
    EXPECT_EQ(back.result.failure, r.result.failure);
    EXPECT_EQ(PanelVerdict(back.result, LotTolerances()), PanelVerdict(r.result, LotTolerances()));
    ASSERT_EQ(back.result.profiles.size(), r.result.profiles.size());
    for (std::size_t i = 0; i < r.result.profiles.size(); ++i) {
      const ProfileMetrics &a = r.result.profiles[i], &b = back.result.profiles[i];
      EXPECT_EQ(b.profile, a.profile);
      for (const MetricColumn& column : kMetricColumns) {
        if (std::isnan(a.*column.value)) {
          EXPECT_TRUE(std::isnan(b.*column.value)) << column.name;
        } else {
          EXPECT_EQ(b.*column.value, a.*column.value) << column.name;
        }
      }
      EXPECT_EQ(b.targetGamma, a.targetGamma);  // the program's tone for the profile
      EXPECT_EQ(b.likelyWhiteDeltaE, a.likelyWhiteDeltaE);
      EXPECT_EQ(Judge(b, LotTolerances().For(b.profile)).reason,
                Judge(a, LotTolerances().For(a.profile)).reason);
    }
    if (!r.result.calibrated) continue;
    const PanelNative &a = r.result.native, &b = back.result.native;
    EXPECT_EQ(b.white, a.white);
    EXPECT_EQ(b.whiteY, a.whiteY);
    EXPECT_EQ(b.black.x, a.black.x);
    EXPECT_EQ(b.black.Y, a.black.Y);
    EXPECT_EQ(b.contrast, a.contrast);
    EXPECT_EQ(b.primaries, a.primaries);  // for a limit on the gamut's coverage
  }
}

}  // namespace
}  // namespace lutorix
