// A test tool that keeps records as a lot will: it writes a run of PANELS
// made-up panel records into TARGET, one transaction per panel, and
// completes the run. With --resume it goes on in the lot's incomplete run,
// writing only the panels that run does not hold yet. Failures are told as
// the program tells them (one line, exit 2 or 4).
//
//   record_writer TARGET LOT PANELS [--resume] [--station NAME] [--at TIME]
//
// --at gives every time the records hold (YYYY-MM-DDTHH:MM:SSZ), for
// outputs that are the same at every run.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "records/record_store.h"
#include "records/target.h"
#include "records/utc_time.h"
#include "records/record_fixture.h"

namespace {

int Fail(const lutorix::Failure& failure) {
  std::fprintf(stderr, "lutorix: error: %s: %s\n", failure.what.c_str(), failure.subject.c_str());
  return failure.kind == lutorix::FailureKind::kInput ? 2 : 4;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> positional;
  bool resume = false;
  std::string station = "station-1", at;
  for (int i = 1; i < argc; ++i) {
    const std::string word = argv[i];
    if (word == "--resume") {
      resume = true;
    } else if ((word == "--station" || word == "--at") && i + 1 < argc) {
      (word == "--station" ? station : at) = argv[++i];
    } else {
      positional.push_back(word);
    }
  }
  if (positional.size() != 3) {
    std::fprintf(stderr, "usage: record_writer TARGET LOT PANELS [--resume] [--station NAME] [--at TIME]\n");
    return 1;
  }
  const std::string& target = positional[0];
  const std::string& lot = positional[1];
  const int count = std::atoi(positional[2].c_str());
  const auto now = [&] { return at.empty() ? lutorix::UtcTimestamp(std::time(nullptr)) : at; };

  lutorix::Failure failure;
  std::unique_ptr<lutorix::RecordStore> store;
  if (!lutorix::RecordStore::Open(failure, target, lutorix::RecordStore::Use::kWrite, &store))
    return Fail(failure);
  lutorix::RunId run = 0;
  bool found = false;
  if (resume && !store->FindIncompleteRun(failure, lot, station, &run, &found))
    return Fail(failure);
  std::set<std::string> done;
  if (found) {
    std::vector<lutorix::StoredPanel> recorded;
    if (!store->Panels(failure, lutorix::RecordQuery{}, run, false, &recorded))
      return Fail(failure);
    for (const auto& stored : recorded) done.insert(stored.panel.name);
  } else {
    lutorix::RunRecord record = lutorix_test::SampleRun(lot, station, now());
    std::vector<std::string> words(argv, argv + argc);
    record.commandLine = lutorix::CommandLineText(words);
    if (!store->StartRun(failure, record, &run)) return Fail(failure);
  }
  for (int i = 1; i <= count; ++i) {
    lutorix::PanelRecord panel = lutorix_test::SamplePanel(lot, i, now());
    if (done.count(panel.name) != 0) continue;
    if (!store->RecordPanel(failure, run, panel)) return Fail(failure);
  }
  if (!store->FinishRun(failure, run, now())) return Fail(failure);
  return 0;
}
