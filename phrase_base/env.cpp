/*
 * Works out the weekday of a calendar date, and gives Env its default storedName, which answers
 * with the name as given once linkInfo finds the entry.
 */
#include "env.h"

#include "paths.h"

namespace sobesednik {

LocalTime localTimeOf(int year, int month, int day, int hour, int minute) {
  // Days since 1970-01-01 of a civil date (H. Hinnant's days_from_civil).
  const int y = year - (month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yearOfEra = y - era * 400;
  const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  const long long days = static_cast<long long>(era) * 146097 + dayOfEra - 719468;
  // 1970-01-01 was a Thursday (4).
  const int weekday = static_cast<int>(((days + 3) % 7 + 7) % 7) + 1;
  return LocalTime{year, month, day, weekday, hour, minute};
}

Status Env::storedName(const std::string& folder, const std::string& name, std::string* stored) {
  FileInfo info;
  Status status = linkInfo(joinedPath(folder, name), &info);
  if (status.ok()) *stored = name;
  return status;
}

}  // namespace sobesednik
