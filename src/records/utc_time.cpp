#include "records/utc_time.h"

#include <cstdio>

namespace lutorix {

namespace {

// The civil date of a day counted from 1970-01-01 (proleptic Gregorian).
void CivilFromDays(int64_t days, int64_t* year, int* month, int* day) {
  days += 719468;  // from 0000-03-01
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shifted = (5 * dayOfYear + 2) / 153;  // month counted from March
  *day = static_cast<int>(dayOfYear - (153 * shifted + 2) / 5 + 1);
  *month = static_cast<int>(shifted < 10 ? shifted + 3 : shifted - 9);
  *year = yearOfEra + era * 400 + (*month <= 2 ? 1 : 0);
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The number of `count` digits at `at`, or -1.
int Digits(const std::string& text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool IsDate(const std::string& text) {
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return false;
  const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  return year >= 0 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

}  // namespace

std::string UtcTimestamp(std::time_t moment) {
  const int64_t seconds = static_cast<int64_t>(moment);
  int64_t days = seconds / 86400;
  int64_t ofDay = seconds % 86400;
  if (ofDay < 0) {
    ofDay += 86400;
    --days;
  }
  int64_t year = 0;
  int month = 0, day = 0;
  CivilFromDays(days, &year, &month, &day);
  char text[40];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02dT%02d:%02d:%02dZ", static_cast<long long>(year), month,
                day, static_cast<int>(ofDay / 3600), static_cast<int>(ofDay / 60 % 60),
                static_cast<int>(ofDay % 60));
  return text;
}

bool IsUtcTimestamp(const std::string& text) {
  return text.size() == 20 && IsDate(text) && text[10] == 'T' && text[13] == ':' && text[16] == ':' &&
         text[19] == 'Z' && Digits(text, 11, 2) >= 0 && Digits(text, 11, 2) < 24 &&
         Digits(text, 14, 2) >= 0 && Digits(text, 14, 2) < 60 && Digits(text, 17, 2) >= 0 &&
         Digits(text, 17, 2) < 60;
}

bool SinceTimestamp(const std::string& text, std::string* since) {
  if (text.size() == 10 && IsDate(text)) {
    *since = text + "T00:00:00Z";
    return true;
  }
  if (!IsUtcTimestamp(text)) return false;
  *since = text;
  return true;
}

}  // namespace lutorix
