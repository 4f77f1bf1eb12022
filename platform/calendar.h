#pragma once

namespace platform {

// A date and time that Windows' SystemTimeToFileTime accepts: years from 1601, real months and
// days (leap years included), hours 0-23, minutes and seconds 0-59.
inline bool isValidCalendarTime(int year, int month, int day, int hour, int minute, int second)
{
    static const int daysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1601 || year > 30827 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23
        || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= daysIn[month - 1] + (month == 2 && leap ? 1 : 0);
}

} // namespace platform
