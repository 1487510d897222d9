#pragma once

#include "base/reporter.h"
#include "print/core/report_data.h"
#include "print/report_layout.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>

class QWidget;

// What the print command works from, gathered by the main window from its panes.
struct PrintSources {
    // The open log: its file name, every day in date order, the RDA profile. No days when no
    // log is open.
    LogReport log;
    // The index in log.days of the day selected in the outline, or none (then the last day).
    std::optional<std::size_t> selectedDay;
    // The food grid's visible columns and its rows in their current order.
    FoodListReport foods;
    // When log.days were read without their lines: reads the chosen days again with their
    // lines (false with the reason in error). Empty when log.days hold their lines.
    std::function<bool(std::vector<ReportDay>& days, std::string& error)> readLines;
};

// Command 83, "Print Log or Ingredients": the choice dialog, then the preview, the print
// dialog or a PDF file. The dialogs are owned by owner; failures are told to the reporter.
void PrintLogOrIngredients(QWidget* owner, Reporter& reporter, const PrintSources& sources);

// The log report of the days first .. first + count - 1.
LogReport LogReportOfDays(const LogReport& log, std::size_t first, std::size_t count);

// Writes the report to a PDF file (A4), replacing the file only once the whole PDF is made.
// False, with the reason in *error when given, when the file cannot be written.
bool WriteReportPdf(const ReportData& report, const QString& fileName, QString* error = nullptr);

// The PDF output: asks for a file name (and before replacing a file), writes the report and
// reports a failure. True when a file was written.
bool SaveReportAsPdf(QWidget* owner, Reporter& reporter, const ReportData& report,
                     const QString& suggestedName);

// The preview, printing and saving as PDF from there.
void PreviewReport(QWidget* owner, Reporter& reporter, const ReportData& report);

// The print dialog; prints when it is confirmed.
void PrintReport(QWidget* owner, Reporter& reporter, const ReportData& report);
