/*
 * Stores a date as a single day number, which turns day arithmetic and comparison into plain
 * integer work. The constructor computes the number and ToDayMonthYear reverses it; the day, month
 * and year getters all go through that reversal. The number 0 stands for no date, and the
 * operators keep it so. The text functions walk a pattern of d, m and y runs, with other
 * characters as separators.
 */
#include "base/cal_date.h"

#include "base/c_format.h"
#include "base/int16.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>

namespace {

constexpr std::array<int, 12> kMonthLengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

constexpr std::array<std::string_view, 7> kWeekdayNames = {"Mo", "Tu", "We", "Th",
                                                           "Fr", "Sa", "Su"};

// Beyond this the day number leaves 32 bits; such years are not dates here.
constexpr int kLastYear = 9999999;

// The cast is needed because isdigit and tolower are undefined for negative char values.
bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

int RunLength(std::string_view pattern, std::size_t pos) {
    const char letter = Lower(pattern[pos]);
    std::size_t end = pos;
    while (end < pattern.size() && Lower(pattern[end]) == letter)
        ++end;
    return static_cast<int>(end - pos);
}

// The width is a minimum: a longer number is written in full.
void AppendPadded(std::string& out, int value, int width) {
    out += CFormat("%0*d", width, value);
}

// How many digits stand at text[pos...], counting at most maxDigits.
int CountDigits(std::string_view text, std::size_t pos, int maxDigits) {
    int count = 0;
    while (count < maxDigits && pos + count < text.size() && IsDigit(text[pos + count]))
        ++count;
    return count;
}

// The number that count digits at text[pos...] give; count is at most 2 here.
int DigitsValue(std::string_view text, std::size_t pos, int count) {
    int value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + (text[pos + i] - '0');
    return value;
}

} // namespace

TCalDate::TCalDate(int day, int month, int year) {
    // Two-digit years by the POSIX rule: 69 to 99 are 1969 to 1999, 00 to 68 are 2000 to 2068.
    if (year >= 0 && year < 100)
        year += year < 69 ? 2000 : 1900;
    // Checked after the century is added, so 29 February of year 00 is judged as 2000 and
    // accepted. A day that does not exist returns before a number is computed.
    if (year < 1 || year > kLastYear || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(month, year))
        return;
    // Years are counted from March, so the leap day falls at the end: March is 0, and January and
    // February are 10 and 11 of the year before.
    int m = month - 3;
    if (month <= 2) {
        m = month + 9;
        --year;
    }
    const int64_t c = year / 100;
    const int64_t y = year % 100;
    // For 17 May 2024, c is 20, y is 24 and m is 2: 730485 + 8766 + 61 + 17 + 1721119 = 2460448.
    // The integer divisions drop the fractions on purpose, so the terms must not be merged.
    number_ =
        static_cast<uint32_t>(146097 * c / 4 + 1461 * y / 4 + (153 * m + 2) / 5 + day + 1721119);
}

TCalDate TCalDate::Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr)
        return TCalDate();
    // tm counts months from 0 and years from 1900.
    return TCalDate(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

void TCalDate::ToDayMonthYear(int& day, int& month, int& year) const {
    if (number_ == 0) {
        day = month = year = 0;
        return;
    }
    int64_t j = int64_t{number_} - 1721119;
    // Peels off the century, the year and then the month, scaled by 4 or 5 to stay in integers.
    // 2460448 gives century 20, year 24, month 2 and day 17.
    int64_t y = (4 * j - 1) / 146097;
    j = 4 * j - 1 - 146097 * y;
    int64_t d = j / 4;
    j = (4 * d + 3) / 1461;
    d = 4 * d + 3 - 1461 * j;
    d = (d + 4) / 4;
    int64_t m = (5 * d - 3) / 153;
    d = 5 * d - 3 - 153 * m;
    d = (d + 5) / 5;
    y = 100 * y + j;
    // Turns the March-based month back: 2 becomes May, while 10 and 11 become January and February
    // of the next year.
    if (m < 10) {
        m += 3;
    } else {
        m -= 9;
        ++y;
    }
    day = static_cast<int>(d);
    month = static_cast<int>(m);
    year = static_cast<int>(y);
}

int TCalDate::Day() const {
    int d, m, y;
    ToDayMonthYear(d, m, y);
    return d;
}

int TCalDate::Month() const {
    int d, m, y;
    ToDayMonthYear(d, m, y);
    return m;
}

int TCalDate::Year() const {
    int d, m, y;
    ToDayMonthYear(d, m, y);
    return y;
}

int TCalDate::Weekday() const {
    // Monday is 1 and Sunday 7; 2460448 gives 5, a Friday. The number 0 gives 1, so validity has
    // to be checked separately.
    return static_cast<int>(((number_ + 1) % 7 + 6) % 7 + 1);
}

int TCalDate::WeekdayOf(int day) const {
    return TCalDate(day, Month(), Year()).Weekday();
}

int TCalDate::DaysInMonth() const {
    return number_ == 0 ? 0 : DaysInMonth(Month(), Year());
}

bool TCalDate::IsLeapYear() const {
    return number_ != 0 && IsLeapYear(Year());
}

int TCalDate::DaysInMonth(int month, int year) {
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && IsLeapYear(year))
        return 29;
    return kMonthLengths[month - 1];
}

bool TCalDate::IsLeapYear(int year) {
    // Full centuries are leap years only when 400 divides them: 2000 was one, 1900 was not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::string_view TCalDate::MonthName(int month) {
    return month >= 1 && month <= 12 ? kMonthNames[month - 1] : std::string_view();
}

std::string_view TCalDate::WeekdayName(int weekday) {
    return weekday >= 1 && weekday <= 7 ? kWeekdayNames[weekday - 1] : std::string_view();
}

TCalDate TCalDate::operator+(int days) const {
    if (number_ == 0)
        return TCalDate();
    // Computed in 64 bits so that a sum below 1 or beyond 32 bits is caught before it is narrowed.
    const int64_t n = int64_t{number_} + days;
    return n > 0 && n <= UINT32_MAX ? TCalDate(static_cast<uint32_t>(n)) : TCalDate();
}

TCalDate TCalDate::operator-(int days) const {
    return *this + (-days);
}

std::string DateToText(TCalDate date, std::string_view pattern) {
    std::string out;
    if (!date.IsValid())
        return out;
    int day, month, year;
    date.ToDayMonthYear(day, month, year);
    for (std::size_t pos = 0; pos < pattern.size();) {
        const char letter = Lower(pattern[pos]);
        if (letter != 'd' && letter != 'm' && letter != 'y') {
            out += pattern[pos++];
            continue;
        }
        // The run's length sets the width: for the 7th, "d" gives 7 and "dd" gives 07. A run of
        // two y's writes 2024 as 24.
        const int run = RunLength(pattern, pos);
        if (letter == 'd')
            AppendPadded(out, day, run);
        else if (letter == 'm')
            AppendPadded(out, month, run);
        else
            AppendPadded(out, run == 2 ? year % 100 : year, run);
        pos += run;
    }
    return out;
}

TCalDate DateFromText(std::string_view text, std::string_view pattern) {
    int day = 0;
    int month = 0;
    int year = 0;
    std::size_t t = 0;
    for (std::size_t p = 0; p < pattern.size() && t < text.size();) {
        const char letter = Lower(pattern[p]);
        // A separator skips one character of the text, whatever it is, so "17.05.2024" also reads
        // under "dd/mm/yyyy".
        if (letter != 'd' && letter != 'm' && letter != 'y') {
            ++p;
            ++t;
            continue;
        }
        const int run = RunLength(pattern, p);
        p += run;
        if (letter == 'y') {
            // More than two digits mean a four-digit year even under "yy": "2024" takes 4
            // characters and "24" takes 2.
            const std::size_t width = CountDigits(text, t, run + 1) > 2 ? 4 : 2;
            year = ParseInt16(text.substr(t, width));
            t = std::min(text.size(), t + width);
            continue;
        }
        // One or two digits are taken for a run of either length, so "d" reads 17 and "dd" reads a
        // lone 7.
        const int taken = CountDigits(text, t, std::min(run + 1, 2));
        (letter == 'd' ? day : month) = DigitsValue(text, t, taken);
        t += taken;
    }
    // A day or month the text did not supply is still 0, which the constructor turns down.
    return TCalDate(day, month, year);
}
