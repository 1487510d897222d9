#pragma once

#include <QLocale>
#include <optional>
#include <string>
#include <string_view>

// The user's short date pattern, in the pattern letters the program understands: runs of d, M
// and y for day, month and year, and any other characters as literal separators.

// The pattern used when nothing better is known.
inline constexpr char DefaultShortDatePattern[] = "MM/dd/yy";

// Longest pattern kept; a longer one is cut.
inline constexpr int MaxShortDatePatternLength = 10;

// WIN.INI [intl] sShortDate when it is set and names day, month and year (cut to
// MaxShortDatePatternLength characters); otherwise the locale's short date format converted to
// pattern letters, when it converts and fits; otherwise DefaultShortDatePattern. Whichever is
// taken is normalised so that every date it writes reads back as itself. Read afresh on every
// call.
std::string ShortDatePattern(const QLocale& locale = QLocale::system());

// Runs that write texts which do not read back are made ones that do: a single y or three and
// more become yyyy; three and more d or M become two; a single d or M, and yy, directly before
// another field or a digit become dd, MM and yyyy, since their digits would run into the next.
// Letters of either case count; the result uses d, M and y.
std::string NormaliseShortDatePattern(std::string_view pattern);

// Whether the pattern has a run of each of d, M and y (either case).
bool NamesDayMonthAndYear(std::string_view pattern);

// A Qt date format turned into pattern letters: d, dd, M, MM, yy and yyyy stay, quoted literal
// text loses its quotes, invisible direction marks are dropped. Nothing when the format shows
// anything but the three numbers (month or weekday names, eras, a missing field).
std::optional<std::string> PatternFromQtDateFormat(const QString& format);
