#pragma once

#include "base/cal_date.h"

// The keys of the popup month calendar that move its date.
enum class CalKey { Left, Right, Up, Down, PageUp, PageDown, Home, End, KeypadStar };

// The popup calendar's date after a key: arrows move by a day or a week, Page Up/Down by a
// month (with Ctrl a year), Home and End to the month's (with Ctrl the year's) first and last
// day, keypad * to today. An invalid date stays invalid except for keypad *.
TCalDate StepCalDate(TCalDate date, CalKey key, bool ctrl, TCalDate today);

// Day grid of the popup: seven columns (Monday first) and six rows, both counted from 1.
struct CalCell {
    int column = 0;
    int row = 0;
};

// The cell that shows the day of a valid date.
CalCell CellOfDate(TCalDate date);

// The day of the month that the cell at (column, row) of date's month shows, or 0 when the
// cell lies before the 1st or after the last day.
int DayOfCell(TCalDate date, int column, int row);
