/*
 * Runs the four menu commands that move logs and foods between tables and CSV files. Each command
 * asks for its files first, then hands the names and the session's database to the CSV functions,
 * and last turns their outcome into a status line. A dialog left without a file ends the command
 * silently with an empty result, while a failure is shown through the reporter before the same
 * empty result is returned. The two exports share Export; the imports differ in their questions,
 * since a log goes into a new file and foods into an existing table.
 */
#include "csv/csv_commands.h"

#include "db/session.h"
#include "platform/file_dialog.h"
#include "platform/file_names.h"

#include <QFileInfo>

namespace {

const QString kCsvFilter = QStringLiteral("CSV Files (*.csv)");
const QString kNeedLog = QStringLiteral("Need to have a Log already open to do this....");

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

MsgButton Ask(Reporter& reporter, const QString& text, const QString& caption, MsgButtons buttons,
              MsgButton defaultButton) {
    Report question;
    question.text = text.toStdString();
    question.caption = caption.toStdString();
    question.icon = MsgIcon::Question;
    question.buttons = buttons;
    question.defaultButton = defaultButton;
    return reporter.Tell(question);
}

void Tell(Reporter& reporter, const QString& text, const QString& caption) {
    reporter.Tell(Report{text.toStdString(), caption.toStdString()});
}

// The name of a file to write; the save dialog asks before an existing file is replaced.
std::optional<QString> AskFileToWrite(QWidget* owner, const QString& caption,
                                      const QString& suggested) {
    SaveFileRequest request;
    request.owner = owner;
    request.caption = caption;
    request.filter = kCsvFilter;
    request.defaultSuffix = QStringLiteral("csv");
    request.fileName = suggested;
    return GetSaveFileName(request);
}

std::optional<QString> AskFileToRead(QWidget* owner, const QString& caption) {
    OpenFileRequest request;
    request.owner = owner;
    request.caption = caption;
    request.filter = kCsvFilter;
    request.defaultSuffix = QStringLiteral("csv");
    request.mustExist = true;
    return GetOpenFileName(request);
}

void ReportFailure(Reporter& reporter, const std::string& error, const QString& caption) {
    reporter.Tell(error, caption.toStdString(), MsgIcon::Stop);
}

// Shared by both exports; log picks between ExportLogCsv and ExportFoodsCsv. An empty string means
// that nothing was exported, whether the user cancelled or a failure was already reported.
QString Export(QWidget* owner, Reporter& reporter, const QString& caption, const QString& table,
               bool log) {
    // Only the last suffix goes: "fingred.db" suggests "fingred.csv", and "MAY.2.DB" suggests
    // "MAY.2.csv".
    const QString base = QFileInfo(table).completeBaseName();
    const std::optional<QString> csv = AskFileToWrite(owner, caption, base + ".csv");
    if (!csv)
        return {};
    const std::string name = ResolveFileName(table.toStdString());
    const CsvOutcome outcome =
        log ? ExportLogCsv(TheDbSession().database, name, csv->toStdString())
            : ExportFoodsCsv(TheDbSession().database, name, csv->toStdString());
    if (!outcome.ok) {
        ReportFailure(reporter, outcome.error, caption);
        return {};
    }
    // The two names go in with one arg call, so a "%3" inside the first is not taken for a place
    // to fill.
    return QStringLiteral("Exported %1 records of %2 to %3")
        .arg(outcome.records)
        .arg(QFileInfo(table).fileName(), *csv);
}

// Keeps the question short for a large file: seven names give the first five, then " and 2 more".
QString NameList(const std::vector<std::string>& names) {
    constexpr std::size_t kShown = 5;
    QStringList shown;
    for (std::size_t k = 0; k < names.size() && k < kShown; ++k)
        shown << Q(names[k]);
    QString text = shown.join(QStringLiteral(", "));
    if (names.size() > kShown)
        text += QStringLiteral(" and %1 more").arg(names.size() - kShown);
    return text;
}

} // namespace

QString ExportLog(QWidget* owner, Reporter& reporter, const QString& openLog) {
    const QString caption = QStringLiteral("Export Log");
    if (openLog.isEmpty()) {
        Tell(reporter, kNeedLog, caption);
        return {};
    }
    return Export(owner, reporter, caption, openLog, true);
}

QString ExportFoods(QWidget* owner, Reporter& reporter) {
    return Export(owner, reporter, QStringLiteral("Export Foods"),
                  QString::fromLatin1(kFoodTableName), false);
}

LogImportResult ImportLog(QWidget* owner, Reporter& reporter, const QString& openLog) {
    const QString caption = QStringLiteral("Import Log");
    LogImportResult result;
    // The open log supplies the new log's fields, so an import cannot start without one, even
    // though its records are left alone.
    if (openLog.isEmpty()) {
        Tell(reporter, kNeedLog, caption);
        return result;
    }
    const std::optional<QString> csv = AskFileToRead(owner, caption);
    if (!csv)
        return result;
    SaveFileRequest request;
    request.owner = owner;
    request.caption = QStringLiteral("New Log for the Import");
    request.filter = QStringLiteral("Log Files (*.db *.DB)");
    request.defaultSuffix = QStringLiteral("DB");
    // For "lunch.csv" the dialog suggests "LUNCH.DB".
    request.fileName = QFileInfo(*csv).completeBaseName().toUpper() + QStringLiteral(".DB");
    request.newFileOnly = true; // a log is imported into a new file only
    const std::optional<QString> chosen = GetSaveFileName(request);
    if (!chosen)
        return result;
    const QString& newLog = *chosen;
    const CsvOutcome outcome =
        ImportLogCsv(TheDbSession().database, ResolveFileName(openLog.toStdString()),
                     csv->toStdString(), newLog.toStdString());
    // newLog and status are filled only past this point, so an empty newLog tells the caller that
    // no log was made.
    if (!outcome.ok) {
        ReportFailure(reporter, outcome.error, caption);
        return result;
    }
    result.newLog = newLog;
    result.status = QStringLiteral("Imported %1 records from %2 into the new log %3")
                        .arg(outcome.records)
                        .arg(*csv, newLog);
    // The answer is only passed on: the log is already complete, and No leaves it on disk
    // unopened.
    result.openNow = Ask(reporter,
                         QStringLiteral("The new log %1 holds %2 records. Open it now?")
                             .arg(newLog)
                             .arg(outcome.records),
                         caption, MsgButtons::YesNo, MsgButton::Yes) == MsgButton::Yes;
    return result;
}

FoodImportResult ImportFoods(QWidget* owner, Reporter& reporter) {
    const QString caption = QStringLiteral("Import Foods");
    FoodImportResult result;
    const std::optional<QString> csv = AskFileToRead(owner, caption);
    if (!csv)
        return result;
    // ImportFoodsCsv calls this back with the names found in the table, only when there is at
    // least one, and before it writes anything. It runs inside that call, so capturing caption and
    // reporter by reference is enough.
    const auto ask = [&](const std::vector<std::string>& names) {
        const QString text =
            (names.size() == 1
                 ? QStringLiteral("The food table has a food named %1 already. Replace it?")
                       .arg(NameList(names))
                 : QStringLiteral("The food table has %1 of the file's foods already: %2. "
                                  "Replace them?")
                       .arg(names.size())
                       .arg(NameList(names))) +
            QStringLiteral("\n\nYes replaces them, No adds only the new foods, Cancel imports "
                           "nothing.");
        switch (Ask(reporter, text, caption, MsgButtons::YesNoCancel, MsgButton::No)) {
        case MsgButton::Yes:
            return ReplaceChoice::Replace;
        case MsgButton::No:
            return ReplaceChoice::KeepExisting;
        // Any answer other than Yes or No, not just the Cancel button, imports nothing.
        default:
            return ReplaceChoice::Cancel;
        }
    };
    FoodImport outcome =
        ImportFoodsCsv(TheDbSession().database, ResolveFileName(std::string(kFoodTableName)),
                       csv->toStdString(), ask);
    // Tested before ok, because a cancelled import is not ok either and would be reported as a
    // failure.
    if (outcome.cancelled)
        return result;
    if (!outcome.ok) {
        ReportFailure(reporter, outcome.error, caption);
        return result;
    }
    // The lists go to the caller, whose grid needs the rows. From here on they are counted in
    // result, as the moved-from vectors in outcome no longer hold them; kept is not moved and is
    // still counted in outcome.
    result.added = std::move(outcome.added);
    result.replaced = std::move(outcome.replaced);
    result.status = QStringLiteral("Imported foods from %1: %2 added, %3 replaced, %4 kept")
                        .arg(*csv)
                        .arg(result.added.size())
                        .arg(result.replaced.size())
                        .arg(outcome.kept.size());
    return result;
}
