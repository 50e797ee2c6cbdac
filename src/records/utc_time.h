// The times the records keep: UTC, to the second, as ISO 8601 text
// ("2026-12-17T10:15:03Z"), so that every station writes the same form and
// text order is time order.
#pragma once

#include <ctime>
#include <string>

namespace lutorix {

// `moment` (seconds since 1970-01-01 UTC) as "YYYY-MM-DDTHH:MM:SSZ".
std::string UtcTimestamp(std::time_t moment);

// True when `text` is a time of that form with a real date and time of day.
bool IsUtcTimestamp(const std::string& text);

// The start of a --since filter: a date "YYYY-MM-DD" (its first second, UTC)
// or a time "YYYY-MM-DDTHH:MM:SSZ", as the records' form. False when `text`
// is neither.
bool SinceTimestamp(const std::string& text, std::string* since);

}  // namespace lutorix
