#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Numbers and time stamps as CSV fields hold them, the same whatever the process's locale.

// The shortest text that reads back as exactly this double ("0.1", "1e+300", "-0").
std::string DoubleText(double value);

// A finite double written in decimal (optionally with an exponent), blanks around it
// allowed; nothing for any other text, for "inf", "nan", "+-5" and for values beyond a
// double. "-0" reads as a negative zero, as DoubleText writes it.
std::optional<double> ReadDouble(std::string_view text);

// A whole number from -32768 to 32767, blanks around it allowed, one sign at most.
std::optional<int16_t> ReadInt16(std::string_view text);

// Engine day numbers count from 1 = 1 January of the year 1 (proleptic Gregorian).
inline constexpr int64_t kCsvMsPerDay = 86400000;

// "YYYY-MM-DD HH:MM:SS.mmm" of an engine time stamp (day number * 86400000 + milliseconds of
// the day); empty for a stamp outside the years 1 to 9999.
std::string TimestampText(int64_t stamp);

// The time stamp of a text of exactly that form, for a real date and time.
std::optional<int64_t> ReadTimestamp(std::string_view text);

// The engine's day number of a civil date, and back; the date's parts are not checked.
int32_t DayNumberOf(int year, unsigned month, unsigned day);
void CivilOfDayNumber(int32_t dayNumber, int& year, unsigned& month, unsigned& day);
