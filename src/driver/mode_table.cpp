#include "driver/mode_table.h"

#include "driver/modes.h"

namespace lutorix {

namespace {

// Within one word count the first matching entry runs.
const ModeEntry kModes[] = {
    {3, "-f", "-F", RunCsvToIni},
    {3, "-b", "-B", RunDatToIni},
    {3, "-r", "-R", RunIniToCtDat},
    {4, "-b", "-B", RunDatToIniAt},
    {4, "-q", "-Q", RunBinToCsv},
    {4, "-d", "-D", RunDatToCtDat},
    {4, "-z", "-Z", RunBinToCtDat},
    {4, "-v", "-V", RunDatToCtDatCorrected},
    {4, "-f", "-F", RunCsvToIniAt},
    {4, "-k", "-K", RunCtDatToIni},
    {5, "-w", "-W", RunCsvToDat},
    {5, "-u", "-U", RunCsvToBin},
    {5, "-x", "-X", RunCsvToCtDat},
    {5, "-a", "-A", RunCsvToBoth},  // 7-bit levels, switched on at start-up
    {5, "-c", "-C", RunCsvToBoth},
};

}  // namespace

ModeFunction FindMode(int wordCount, const std::string& option) {
  for (const ModeEntry& entry : kModes) {
    if (entry.wordCount != wordCount) continue;
    if (option == entry.lower || option == entry.upper) return entry.run;
  }
  return nullptr;
}

}  // namespace lutorix
