/*
 * Takes a print request from the choice dialog to its output. PrintLogOrIngredients turns the
 * dialog's answer into one ReportData, reading the chosen days in full when needed, and hands it
 * to the preview, the printer or the PDF file. All three set the page up through SetUpPage and
 * then draw through PaintReport, whose page count of 0 stands for failure. Painting measures the
 * device, so page size, margins and resolution have to be set before it.
 */
#include "print/print_command.h"

#include "platform/file_dialog.h"
#include "platform/modal_dialog.h"
#include "print/print_choice_dialog.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>

namespace {

const QString kCaption = QStringLiteral("Print");

// A4; the food list's many columns lie across the page.
void SetUpPage(QPagedPaintDevice& device, const ReportData& report) {
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageOrientation(std::holds_alternative<FoodListReport>(report)
                                  ? QPageLayout::Landscape
                                  : QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter);
}

QString ReportBaseName(const ReportData& report) {
    if (const auto* log = std::get_if<LogReport>(&report)) {
        // Only the last suffix goes: my.food.log suggests my.food.pdf. A name with nothing before
        // its last dot, or no name, suggests log.pdf.
        const QString base = QFileInfo(QString::fromStdString(log->fileName)).completeBaseName();
        return (base.isEmpty() ? QStringLiteral("log") : base) + QStringLiteral(".pdf");
    }
    return QStringLiteral("ingredients.pdf");
}

void Stop(Reporter& reporter, const QString& text, const QString& caption) {
    reporter.Tell(text.toStdString(), caption.toStdString(), MsgIcon::Stop);
}

} // namespace

LogReport LogReportOfDays(const LogReport& log, std::size_t first, std::size_t count) {
    LogReport report;
    report.fileName = log.fileName;
    report.profile = log.profile;
    report.codes = log.codes;
    report.targets = log.targets;
    // first is clamped before count so that the subtraction cannot wrap below zero. With 10 days,
    // first 8 and count 5 give days 8 and 9; first 12 becomes 10 and the report has no days.
    first = std::min(first, log.days.size());
    count = std::min(count, log.days.size() - first);
    report.days.assign(log.days.begin() + static_cast<std::ptrdiff_t>(first),
                       log.days.begin() + static_cast<std::ptrdiff_t>(first + count));
    return report;
}

bool WriteReportPdf(const ReportData& report, const QString& fileName, QString* error) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    int pages = 0;
    {
        // The inner block ends the writer before the buffer is read, so the buffer then holds the
        // finished PDF.
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Zeba"));
        writer.setTitle(std::holds_alternative<LogReport>(report) ? QStringLiteral("Food log")
                                                                  : QStringLiteral("Ingredients"));
        SetUpPage(writer, report);
        pages = PaintReport(writer, report);
    }
    if (pages == 0) {
        if (error)
            *error = QStringLiteral("the report could not be drawn");
        return false;
    }
    QSaveFile file(fileName);
    // commit is reached only after the whole buffer was written; after an earlier failure
    // QSaveFile drops its temporary file and an existing file keeps its contents.
    if (!file.open(QIODevice::WriteOnly) || file.write(buffer.data()) != buffer.size() ||
        !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

bool SaveReportAsPdf(QWidget* owner, Reporter& reporter, const ReportData& report,
                     const QString& suggestedName) {
    SaveFileRequest request;
    request.owner = owner;
    request.caption = QStringLiteral("Save Report as PDF");
    request.filter = QStringLiteral("PDF Files (*.pdf)");
    request.defaultSuffix = QStringLiteral("pdf");
    request.fileName = suggestedName;
    const std::optional<QString> path = GetSaveFileName(request);
    // Cancelling returns false as a failure does, but without a message.
    if (!path)
        return false;
    QString error;
    if (!WriteReportPdf(report, *path, &error)) {
        Stop(reporter, QStringLiteral("The report could not be saved as %1: %2.").arg(*path, error),
             QStringLiteral("Save Report as PDF"));
        return false;
    }
    return true;
}

void PreviewReport(QWidget* owner, Reporter& reporter, const ReportData& report) {
    QPrinter printer(QPrinter::HighResolution);
    SetUpPage(printer, report);
    QPrintPreviewDialog preview(&printer, owner);
    preview.setWindowTitle(QStringLiteral("Print Preview"));
    // The dialog asks for painting when it is shown and again after changes to the page; each time
    // the report is laid out anew for the printer passed in. The captured references need to last
    // only as long as the dialog, which is local to this call.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&report, &reporter](QPrinter* target) {
                         if (PaintReport(*target, report) == 0)
                             Stop(reporter, QStringLiteral("The report could not be printed."),
                                  kCaption);
                     });
    ExecDialog(preview);
}

void PrintReport(QWidget* owner, Reporter& reporter, const ReportData& report) {
    QPrinter printer(QPrinter::HighResolution);
    SetUpPage(printer, report);
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(QStringLiteral("Print Log or Ingredients"));
    if (ExecDialog(dialog) != QDialog::Accepted)
        return;
    // Laid out only now, so the paper and orientation picked in the dialog count.
    if (PaintReport(printer, report) == 0)
        Stop(reporter,
             QStringLiteral("The report could not be printed on %1.")
                 .arg(printer.printerName().isEmpty() ? printer.outputFileName()
                                                      : printer.printerName()),
             kCaption);
}

void PrintLogOrIngredients(QWidget* owner, Reporter& reporter, const PrintSources& sources) {
    PrintChoiceDialog choice(owner, sources.log.days, sources.selectedDay);
    const int output = ExecDialog(choice);
    // The Output codes start at 10, clear of QDialog's Rejected (0) and Accepted (1), so closing
    // the dialog in another way ends here.
    if (output != PrintChoiceDialog::Preview && output != PrintChoiceDialog::Printer &&
        output != PrintChoiceDialog::Pdf)
        return;
    ReportData report = ReportData(sources.foods);
    if (choice.LogChosen()) {
        LogReport log = LogReportOfDays(sources.log, choice.FirstDay(), choice.DayCount());
        std::string error;
        // The lines are read into the copied days, so sources stay as they were. An empty choice
        // is not passed on, because readLines takes its range from the first and last day.
        if (sources.readLines && !log.days.empty() && !sources.readLines(log.days, error)) {
            Stop(
                reporter,
                QStringLiteral("The log cannot be printed: %1.").arg(QString::fromStdString(error)),
                kCaption);
            return;
        }
        report = std::move(log);
    }
    switch (output) {
    case PrintChoiceDialog::Preview:
        PreviewReport(owner, reporter, report);
        break;
    case PrintChoiceDialog::Printer:
        PrintReport(owner, reporter, report);
        break;
    default:
        SaveReportAsPdf(owner, reporter, report, ReportBaseName(report));
        break;
    }
}
