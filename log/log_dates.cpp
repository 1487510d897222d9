#include "log/log_dates.h"

#include "db/check_result.h"
#include "db/date_text.h"
#include "db/engine_loader.h"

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
    std::string text;
    timestamp_to_date_text(stamp, text, reporter);
    return text;
}
