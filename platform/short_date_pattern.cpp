/*
 * Finds the pattern in which short dates are written and read. The WIN.INI setting is tried first,
 * then the locale's Qt format, then the built-in default, and whichever wins passes through the
 * same normalising step. That step widens or narrows the runs of field letters so that the digits
 * of one field cannot run into the next.
 */
#include "platform/short_date_pattern.h"

#include "platform/profile_file.h"

namespace {

// These Unicode marks only steer the direction of text and show nothing; left in, they would end
// up as separators in the pattern.
bool isDirectionMark(char16_t c) {
    return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

// Folds both cases to one letter; 0 means a separator, which the callers test as false.
char fieldOf(char c) {
    switch (c) {
    case 'd':
    case 'D':
        return 'd';
    case 'm':
    case 'M':
        return 'M';
    case 'y':
    case 'Y':
        return 'y';
    default:
        return 0;
    }
}

bool writesDigit(char c) {
    return fieldOf(c) != 0 || (c >= '0' && c <= '9');
}

} // namespace

std::string NormaliseShortDatePattern(std::string_view pattern) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        const char field = fieldOf(pattern[i]);
        if (!field) {
            out += pattern[i++];
            continue;
        }
        std::size_t run = 1;
        // Runs are compared by field and not by character, so "Dd" is one run of two.
        while (i + run < pattern.size() && fieldOf(pattern[i + run]) == field)
            ++run;
        // The run has already taken all letters of its own field, so a field letter here belongs
        // to another one: in "dMyy" the d is followed by M and becomes dd, M becomes MM, and the
        // result is "ddMMyy".
        const bool digitFollows = i + run < pattern.size() && writesDigit(pattern[i + run]);
        std::size_t width = run;
        // Only yy with no digit after it keeps two places: "d/M/yy" stays as it is, while "yyMMdd"
        // becomes "yyyyMMdd".
        if (field == 'y') {
            if (run != 2 || digitFollows)
                width = 4;
        } else if (run > 2 || (run == 1 && digitFollows)) {
            width = 2;
        }
        out.append(width, field);
        i += run;
    }
    return out;
}

bool NamesDayMonthAndYear(std::string_view pattern) {
    bool day = false, month = false, year = false;
    for (char c : pattern) {
        day |= fieldOf(c) == 'd';
        month |= fieldOf(c) == 'M';
        year |= fieldOf(c) == 'y';
    }
    return day && month && year;
}

std::optional<std::string> PatternFromQtDateFormat(const QString& format) {
    QString out;
    int days = 0, months = 0, years = 0;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (isDirectionMark(c.unicode())) {
            ++i;
            continue;
        }
        // Quoted text is copied without its quotes, so "dd'.'MM'.'yyyy" gives "dd.MM.yyyy".
        if (c == QLatin1Char('\'')) {
            // '' is a literal quote; 'text' is literal text.
            if (i + 1 < format.size() && format[i + 1] == QLatin1Char('\'')) {
                out += QLatin1Char('\'');
                i += 2;
                continue;
            }
            // Literal letters would be read back as fields, so they rule the format out.
            qsizetype j = i + 1;
            for (; j < format.size(); ++j) {
                if (format[j] != QLatin1Char('\'')) {
                    if (format[j].isLetter())
                        return std::nullopt;
                    if (!isDirectionMark(format[j].unicode()))
                        out += format[j];
                } else if (j + 1 < format.size() && format[j + 1] == QLatin1Char('\'')) {
                    out += format[++j];
                } else {
                    break;
                }
            }
            // Steps past the closing quote. If the quote was never closed, j is the format's
            // length and the outer loop ends.
            i = j + 1;
            continue;
        }
        if (!c.isLetter()) {
            out += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        const QString letters = format.mid(i, run);
        // Case counts here, unlike in fieldOf, because this is Qt's notation: ddd and MMM stand
        // for names, and a letter that is not a field refuses the whole format.
        if (c == QLatin1Char('d') && run <= 2)
            ++days;
        else if (c == QLatin1Char('M') && run <= 2)
            ++months;
        else if (c == QLatin1Char('y') && (run == 2 || run == 4))
            ++years;
        else
            return std::nullopt;
        out += letters;
        i += run;
    }
    // A repeated field is refused like a missing one: "d/d/M/yy" counts two days.
    if (days != 1 || months != 1 || years != 1)
        return std::nullopt;
    return out.toStdString();
}

std::string ShortDatePattern(const QLocale& locale) {
    // The cut comes before the check, so a field lost by cutting counts as missing: "dddd, MMMM d,
    // yyyy" is cut to "dddd, MMMM", has no year and gives way to the locale.
    QString pattern =
        WinIni().GetString(QStringLiteral("intl"), QStringLiteral("sShortDate"), QString());
    // A pattern without day, month or year would write dates that never read back.
    if (!NamesDayMonthAndYear(pattern.left(MaxShortDatePatternLength).toStdString()))
        pattern.clear();
    if (pattern.isEmpty()) {
        // The C locale's short format names the month, so it falls through to the default.
        // A locale pattern too long to keep would lose a field when cut, so it counts as one
        // that does not convert.
        auto converted = PatternFromQtDateFormat(locale.dateFormat(QLocale::ShortFormat));
        if (converted && converted->size() <= std::size_t(MaxShortDatePatternLength))
            pattern = QString::fromStdString(*converted);
        else
            pattern = QString::fromLatin1(DefaultShortDatePattern);
    }
    return NormaliseShortDatePattern(pattern.left(MaxShortDatePatternLength).toStdString());
}
