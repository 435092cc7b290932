#pragma once
#include <string>

namespace zyl {

struct LocalTime {
  int hour = 0;  // 0..23
  int minute = 0;
  int second = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The current local time, to the second.
  virtual LocalTime now() = 0;
  // The time separator of the user's regional settings (":" in most locales).
  virtual std::wstring timeSeparator() = 0;
};

// "hh:nn:ss": two digits each, 24-hour, joined by the user's separator.
std::wstring FormatTime(const LocalTime& time, const std::wstring& separator);

}  // namespace zyl
