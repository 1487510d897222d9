#pragma once

#include <QLocale>
#include <optional>
#include <string>

// The user's short date pattern, in the pattern letters the program understands: runs of d, M
// and y for day, month and year, and any other characters as literal separators.

// The pattern used when nothing better is known.
inline constexpr char DefaultShortDatePattern[] = "MM/dd/yy";

// Longest pattern kept; a longer one is cut.
inline constexpr int MaxShortDatePatternLength = 10;

// WIN.INI [intl] sShortDate when it is set and not empty (cut to MaxShortDatePatternLength
// characters); otherwise the locale's short date format converted to pattern letters, when it
// converts and fits; otherwise DefaultShortDatePattern. Read afresh on every call.
std::string ShortDatePattern(const QLocale& locale = QLocale::system());

// A Qt date format turned into pattern letters: d, dd, M, MM, yy and yyyy stay, quoted literal
// text loses its quotes, invisible direction marks are dropped. Nothing when the format shows
// anything but the three numbers (month or weekday names, eras, a missing field).
std::optional<std::string> PatternFromQtDateFormat(const QString& format);
