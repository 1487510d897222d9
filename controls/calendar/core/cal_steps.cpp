/*
 * Computes the date a calendar key leads to and converts between dates and cells of a month grid,
 * keeping no state. StepCalDate settles keypad * and invalid input first, then lets Step work out
 * a candidate, which may be invalid; in that case the starting date is kept.
 */
#include "controls/calendar/core/cal_steps.h"

#include <algorithm>

namespace {

// Years below 100 would be read as two-digit years, so a step into them is no date.
TCalDate MakeDate(int day, int month, int year) {
    return year < 100 ? TCalDate() : TCalDate(day, month, year);
}

// The day is cut to the month's length: 31 May less one month becomes 30 April.
TCalDate SameDayInMonth(int day, int month, int year) {
    return MakeDate(std::min(day, TCalDate::DaysInMonth(month, year)), month, year);
}

TCalDate MonthStep(TCalDate date, int months) {
    int day, month, year;
    date.ToDayMonthYear(day, month, year);
    // Counting months from year 0 makes year changes plain division: January 2024 less one is
    // 24287, which gives month 12 of 2023.
    int index = year * 12 + (month - 1) + months;
    return SameDayInMonth(day, index % 12 + 1, index / 12);
}

TCalDate YearStep(TCalDate date, int years) {
    int day, month, year;
    date.ToDayMonthYear(day, month, year);
    return SameDayInMonth(day, month, year + years);
}

TCalDate Step(TCalDate date, CalKey key, bool ctrl) {
    int day, month, year;
    date.ToDayMonthYear(day, month, year);
    switch (key) {
    case CalKey::Left:
        return date - 1;
    case CalKey::Right:
        return date + 1;
    case CalKey::Up:
        return date - 7;
    case CalKey::Down:
        return date + 7;
    case CalKey::PageUp:
        return ctrl ? YearStep(date, -1) : MonthStep(date, -1);
    case CalKey::PageDown:
        return ctrl ? YearStep(date, 1) : MonthStep(date, 1);
    case CalKey::Home:
        if (!ctrl)
            return MakeDate(1, month, year);
        // Already on 1 January, Ctrl+Home goes on to the previous year, so repeated presses keep
        // moving.
        return MakeDate(1, 1, day == 1 && month == 1 ? year - 1 : year);
    case CalKey::End:
        if (!ctrl)
            return MakeDate(date.DaysInMonth(), month, year);
        return MakeDate(31, 12, day == 31 && month == 12 ? year + 1 : year);
    case CalKey::KeypadStar:
        break;
    }
    return date;
}

} // namespace

TCalDate StepCalDate(TCalDate date, CalKey key, bool ctrl, TCalDate today) {
    if (key == CalKey::KeypadStar)
        return today;
    if (!date.IsValid())
        return date;
    const TCalDate stepped = Step(date, key, ctrl);
    // A step past the range of dates leaves the date where it was.
    return stepped.IsValid() ? stepped : date;
}

CalCell CellOfDate(TCalDate date) {
    if (!date.IsValid())
        return {};
    const int firstWeekday = date.WeekdayOf(1);
    // If the 1st is a Wednesday (3), day 5 gives 6 / 7 + 1 = row 1, and day 6 starts row 2.
    return {date.Weekday(), (date.Day() + firstWeekday - 2) / 7 + 1};
}

int DayOfCell(TCalDate date, int column, int row) {
    if (!date.IsValid() || column < 1 || column > 7 || row < 1 || row > 6)
        return 0;
    // The inverse of CellOfDate: with the 1st on a Wednesday, column 1 of row 2 is 14 + 1 - 3 - 6
    // = 6.
    const int day = 7 * row + column - date.WeekdayOf(1) - 6;
    return day >= 1 && day <= date.DaysInMonth() ? day : 0;
}
