#include "log/log_dates.h"

#include "db/check_result.h"
#include "db/engine_loader.h"
#include "platform/short_date_pattern.h"

TCalDate DateOfStamp(DBITIMESTAMP stamp, Reporter& reporter) {
    DBIDATE date = 0;
    DBITIME time = 0;
    if (CheckResult(zdb::DbiTimeStampDecode(stamp, &date, &time), "TimeStampDecode", reporter) != 0)
        return {};
    uint16_t month = 0;
    uint16_t day = 0;
    int16_t year = 0;
    if (CheckResult(zdb::DbiDateDecode(date, &month, &day, &year), "DateDecode", reporter) != 0)
        return {};
    // TCalDate reads years below 100 as 19xx; the engine's years are as written, and a log
    // holds no day of the first century.
    return TCalDate(day, month, year);
}

DBIDATE EngineDateOf(TCalDate date, Reporter& reporter) {
    if (!date.IsValid())
        return 0;
    DBIDATE out = 0;
    if (CheckResult(zdb::DbiDateEncode(static_cast<uint16_t>(date.Month()),
                                       static_cast<uint16_t>(date.Day()),
                                       static_cast<int16_t>(date.Year()), &out),
                    "DateEncode", reporter) != 0)
        return 0;
    return out;
}

std::string DateTextOfStamp(DBITIMESTAMP stamp, Reporter& reporter) {
    return DateTextOfStamp(stamp, ShortDatePattern(), reporter);
}

std::string DateTextOfStamp(DBITIMESTAMP stamp, const std::string& pattern, Reporter& reporter) {
    // The edit's own pattern: a day row and the edit showing its date read alike.
    return DateToText(DateOfStamp(stamp, reporter), pattern);
}
