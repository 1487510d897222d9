#pragma once

#include "csv/core/csv_table.h"

// The checks a file's records must pass before anything of it is written, for
// ReadCsvRecords. Each keeps what it has seen of the records before.

// Records read with LogCsvColumns(): keys unique and rising; the first record a day; a day
// (level 0), heading or other grouping level at most one below the last such record, or an
// entry (32766 and above) anywhere after the first day; no negative level. Keys keep the log's
// scheme: a day at its date's 00:00:00.000, a meal heading at one of the heading hours of its
// day's date, an entry after the key of its day or heading and before the next heading's hour
// (the next day for the last).
CsvRecordCheck LogRecordCheck();

// Records read with FoodCsvColumns(): every name once.
CsvRecordCheck FoodRecordCheck();
