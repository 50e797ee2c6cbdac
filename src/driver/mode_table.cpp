#include "driver/mode_table.h"

#include <iterator>

#include "driver/modes.h"

namespace lutorix {

namespace {

// Within one word count the first matching entry runs.
const ModeEntry kModes[] = {
    {0, nullptr, nullptr, nullptr},
};

}  // namespace

ModeFunction FindMode(int wordCount, const std::string& option) {
  for (const ModeEntry& entry : kModes) {
    if (entry.run == nullptr || entry.wordCount != wordCount) continue;
    if (option == entry.lower || option == entry.upper) return entry.run;
  }
  return nullptr;
}

}  // namespace lutorix
