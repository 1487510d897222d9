#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A calendar date held as its Julian Day Number; 0 means "no date".
class TCalDate {
public:
    TCalDate() = default;
    explicit TCalDate(uint32_t dayNumber) : number_(dayNumber) {}
    // Years below 100 are two-digit years: 69 to 99 give 1969 to 1999, 0 to 68 give 2000 to
    // 2068. An impossible date gives the invalid date 0.
    TCalDate(int day, int month, int year);

    static TCalDate Today();

    uint32_t Number() const { return number_; }
    bool IsValid() const { return number_ != 0; }

    // Day, month and year of a valid date; all 0 for the invalid date.
    int Day() const;
    int Month() const;
    int Year() const;
    void ToDayMonthYear(int& day, int& month, int& year) const;

    // 1 = Monday ... 7 = Sunday.
    int Weekday() const;
    // Weekday of another day of this date's month and year.
    int WeekdayOf(int day) const;
    int DaysInMonth() const;
    bool IsLeapYear() const;

    static int DaysInMonth(int month, int year);
    static bool IsLeapYear(int year);
    // "January" ... "December"; empty outside 1 to 12.
    static std::string_view MonthName(int month);
    // "Mo" ... "Su", Monday = 1; empty outside 1 to 7.
    static std::string_view WeekdayName(int weekday);

    // Day arithmetic on the day number. The invalid date stays invalid.
    TCalDate operator+(int days) const;
    TCalDate operator-(int days) const;
    TCalDate& operator+=(int days) { return *this = *this + days; }
    TCalDate& operator-=(int days) { return *this = *this - days; }

    friend auto operator<=>(const TCalDate&, const TCalDate&) = default;

private:
    uint32_t number_ = 0;
};

// The date written by a short date pattern: runs of d, M and y (either case) write the
// zero-padded day, month and year (a run of two y letters the year modulo 100); every other
// character is copied. The invalid date gives the empty text.
std::string DateToText(TCalDate date, std::string_view pattern);

// The date that a text gives when read by a short date pattern; 0 when it is not a date.
TCalDate DateFromText(std::string_view text, std::string_view pattern);
