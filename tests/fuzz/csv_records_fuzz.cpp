// Any bytes as a CSV file that Import Log or Import Foods reads, fed in chunks of every size
// so that records split across chunks are read as whole ones.
#include "csv/core/csv_checks.h"
#include "csv/core/csv_table.h"
#include "csv/core/csv_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks the table and the size of the chunks.
    const bool log = (data[0] & 1) != 0;
    const std::size_t chunk = 1 + (data[0] >> 1);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t at = 0;
    CsvReader::Source source = [&](char* buffer, std::size_t room) -> std::ptrdiff_t {
        const std::size_t n = text.copy(buffer, room < chunk ? room : chunk, at);
        at += n;
        return static_cast<std::ptrdiff_t>(n);
    };
    const std::vector<CsvColumn> columns = log ? LogCsvColumns() : FoodCsvColumns();
    CsvRecordReader reader(source, columns, log ? LogRecordCheck() : FoodRecordCheck());
    CsvLine line;
    std::size_t records = 0;
    while (reader.Next(line)) {
        if (line.values.size() != columns.size())
            std::abort();
        // What is read writes out and reads back as the same record.
        const std::string again = CsvHeaderText(columns) + CsvRecordText(columns, line.values);
        const CsvRead back = ReadCsvRecords(again, columns);
        if (back.error || back.records.size() != 1 || back.records[0].values != line.values)
            std::abort();
        ++records;
    }
    const CsvRead whole = ReadCsvRecords(text, columns, log ? LogRecordCheck() : FoodRecordCheck());
    if (whole.records.size() != records || whole.error.has_value() != reader.error().has_value())
        std::abort();
    if (whole.error &&
        (whole.error->reason.find('\0') != std::string::npos || !IsUtf8(whole.error->reason)))
        std::abort();
    return 0;
}
