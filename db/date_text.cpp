/*
 * Turns engine dates and time stamps into short display text. timestamp_to_date_text splits off
 * the date, date_to_text fetches the engine's format and decodes the date, and FormatDateText lays
 * out the parts. A failed engine call is reported but does not stop the chain: text is still
 * formatted from the values at hand, so callers must look at the returned result to learn of a
 * failed decode.
 */
#include "db/date_text.h"

#include "db/check_result.h"
#include "db/engine_loader.h"

#include <cstdio>
#include <cstring>

bool FormatDateText(const FMTDate& format, uint16_t month, uint16_t day, int16_t year,
                    std::string& text) {
    if (format.order > 2)
        return false;
    int y = year;
    // 2005 becomes 5 here and %02d below prints it as 05; a four-digit year is wider than that
    // minimum and prints whole.
    if (!format.fourDigitYear)
        y %= 100;
    const std::size_t separatorLength = strnlen(format.separator, sizeof format.separator);
    std::string separator(format.separator, separatorLength);
    if (separator == "\\")
        separator = "/";
    const int monthWidth = format.monthLeadingZero ? 2 : 1;
    const int dayWidth = format.dayLeadingZero ? 2 : 1;

    const char* s = separator.c_str();
    char buffer[64];
    // With "/", no leading zeros and a two-digit year, 7 March 2024 gives 3/7/24 for order 0,
    // 7/3/24 for 1 and 24/3/7 for 2.
    switch (format.order) {
    case 0:
        std::snprintf(buffer, sizeof buffer, "%0*u%s%0*u%s%02d", monthWidth, unsigned(month), s,
                      dayWidth, unsigned(day), s, y);
        break;
    case 1:
        std::snprintf(buffer, sizeof buffer, "%0*u%s%0*u%s%02d", dayWidth, unsigned(day), s,
                      monthWidth, unsigned(month), s, y);
        break;
    default:
        std::snprintf(buffer, sizeof buffer, "%02d%s%0*u%s%0*u", y, s, monthWidth, unsigned(month),
                      s, dayWidth, unsigned(day));
        break;
    }
    text.assign(buffer, std::min(std::strlen(buffer), MaxDateTextLength));
    return true;
}

DBIResult date_to_text(DBIDATE date, std::string& text, Reporter& reporter) {
    FMTDate format{};
    if (CheckResult(zdb::DbiGetDateFormat(&format), "    GetDateFormat", reporter) != 0) {
        // The engine's usual format, rather than a blank record's empty separator.
        format = FMTDate{};
        std::strcpy(format.separator, "/");
    }
    uint16_t month = 0, day = 0;
    int16_t year = 0;
    const DBIResult result =
        CheckResult(zdb::DbiDateDecode(date, &month, &day, &year), "DateDecode", reporter);
    FormatDateText(format, month, day, year, text);
    return result;
}

DBIResult timestamp_to_date_text(DBITIMESTAMP stamp, std::string& text, Reporter& reporter) {
    DBIDATE date = 0;
    DBITIME time = 0;
    const DBIResult result =
        CheckResult(zdb::DbiTimeStampDecode(stamp, &date, &time), "TimeStampDecode", reporter);
    // Formatting into an empty string first means that a refused format order clears the caller's
    // text instead of leaving the old one.
    std::string work;
    date_to_text(date, work, reporter);
    text = work;
    return result;
}
