#pragma once

#include "ingredients/core/ing_rec.h"
#include "zeba_engine.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Export of a log or the food table to a CSV file, and import of a CSV file as a new log or
// into the food table. A file that fails any check is refused whole: nothing is written.

struct CsvOutcome {
    bool ok = false;
    std::string error; // why it failed, in a sentence for the user
    std::size_t records = 0;
};

// The largest files the imports read; a larger one is refused before it is read. A log is
// streamed a row at a time; the foods are held until the question of replacing is answered.
inline constexpr std::uintmax_t kMaxLogCsvBytes = std::uintmax_t{512} * 1024 * 1024;
inline constexpr std::uintmax_t kMaxFoodCsvBytes = std::uintmax_t{64} * 1024 * 1024;

// A lack of memory in any of these is reported as its failure, with nothing written.

// Writes every record of a log (nine columns) or of the food table (eight) to a CSV file with
// a header row, replacing the file only once the whole text is written.
CsvOutcome ExportLogCsv(hDBIDb db, const std::string& logTable, const std::string& csvFile);
CsvOutcome ExportFoodsCsv(hDBIDb db, const std::string& foodTable, const std::string& csvFile);

// Makes the new log newLog, with the fields and key of the open log openLog, holding the
// records of the CSV file. The file is refused at its first bad row (with its line and the
// reason), and a newLog that exists already is never touched. The records are written into a
// scratch table beside newLog in one transaction (one commit, not one per record), which is
// renamed to newLog once it is complete, so newLog appears whole or not at all.
CsvOutcome ImportLogCsv(hDBIDb db, const std::string& openLog, const std::string& csvFile,
                        const std::string& newLog);

// What to do with the foods of the file whose names the table has already.
enum class ReplaceChoice { Replace, KeepExisting, Cancel };
using AskReplace = std::function<ReplaceChoice(const std::vector<std::string>& names)>;

struct FoodImport : CsvOutcome {
    bool cancelled = false;        // the user chose to import nothing
    std::vector<IngRec> added;     // new names, in the file's order
    std::vector<IngRec> replaced;  // foods whose records were replaced
    std::vector<std::string> kept; // names the user chose to keep as they were
};

// Adds the foods of a CSV file to the food table, all in one transaction: every food is
// written or none is. When some names are in the table already, ask decides (once, for all
// of them) before anything is written; the records to be replaced are locked first, so a
// food that another copy of the program is changing refuses the import.
FoodImport ImportFoodsCsv(hDBIDb db, const std::string& foodTable, const std::string& csvFile,
                          const AskReplace& ask);
