#pragma once

#include "base/reporter.h"
#include "csv/table_csv.h"

#include <QString>
#include <vector>

class QWidget;

// The menu commands of export and import: each asks for its files through the replaceable
// file dialog (owned by owner), asks its questions and reports its failures through the
// reporter, and works on the session's database. Each gives a line for the status bar, empty when
// nothing was done.

// The food table, opened by its bare name in the working directory as the grid opens it.
inline constexpr char kFoodTableName[] = "fingred.db";

// "Export Log": the open log (its file name; empty when none is open) to a CSV file.
QString ExportLog(QWidget* owner, Reporter& reporter, const QString& openLog);

// "Export Foods": the food table to a CSV file.
QString ExportFoods(QWidget* owner, Reporter& reporter);

struct LogImportResult {
    QString status;
    QString newLog;       // the log made, empty when none was
    bool openNow = false; // the user asked to open it now; the caller opens it
};

// "Import Log": a CSV file into a new log with the open log's fields, named by the user.
LogImportResult ImportLog(QWidget* owner, Reporter& reporter, const QString& openLog);

struct FoodImportResult {
    QString status;
    std::vector<IngRec> added;    // for the grid: rows to add
    std::vector<IngRec> replaced; // and rows to show anew
};

// "Import Foods": the foods of a CSV file into the food table.
FoodImportResult ImportFoods(QWidget* owner, Reporter& reporter);
