/*
 * Runs the two backup commands on the outline's open log and turns their outcomes into text for
 * the status line. Both take the log's file name from the outliner and the database from the
 * session. Restoring goes through a list of backups, a modal choice, the restore itself and the
 * opening of the new log, and an early end of any of these steps returns an empty string.
 */
#include "app/backup_command.h"

#include "backup/log_backup.h"
#include "db/session.h"
#include "log/zeba_outliner.h"
#include "platform/control_id.h"
#include "resources/zeba_ids.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <filesystem>

namespace {

const QString kCaption = QStringLiteral("Restore from Backup");

// RestoreFromBackup cuts the day back out of this text at the first blank, so the date has to stay
// in front and hold no blank itself.
QString BackupRowText(const BackupFile& backup) {
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", backup.date.Year(), backup.date.Month(),
                  backup.date.Day());
    // Megabytes begin at 1048576 bytes: 1572864 bytes show as "1.5 MB" and 1536 bytes as "1.5 KB".
    const QString size = backup.bytes >= 1024 * 1024
                             ? QStringLiteral("%1 MB").arg(backup.bytes / 1048576.0, 0, 'f', 1)
                             : QStringLiteral("%1 KB").arg(backup.bytes / 1024.0, 0, 'f', 1);
    return QStringLiteral("%1  %2\t%3")
        .arg(QString::fromLatin1(day),
             QString::fromLatin1(TCalDate::WeekdayName(backup.date.Weekday()).data(), 2), size);
}

// The list of backups; the chosen row, or -1.
int ChooseBackup(QWidget* owner, const QString& logName, const std::vector<BackupFile>& backups) {
    QDialog dialog(owner);
    SetControlId(&dialog, zeba::id::DLG_RESTORE_BACKUP);
    dialog.setWindowTitle(kCaption);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(
        new QLabel(QStringLiteral("Backups of %1. The one you choose opens as a new log beside it.")
                       .arg(logName),
                   &dialog));
    auto* list = new QListWidget(&dialog);
    SetControlId(list, zeba::id::LIST_BACKUPS);
    for (const BackupFile& backup : backups)
        list->addItem(BackupRowText(backup));
    // Rows are added in the order of the vector, so the row number is the index the caller uses.
    // The first is preselected, so OK without a click takes backups[0].
    list->setCurrentRow(0);
    list->setMinimumWidth(list->fontMetrics().averageCharWidth() * 40);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return list->currentRow();
}

} // namespace

QString BackUpOpenLog(const ZebaOutliner& outliner) {
    if (!outliner.IsLogOpen())
        return {};
    const BackupOutcome outcome =
        BackUpLog(TheDbSession().database, outliner.LogFileName(), TCalDate::Today());
    // Only success with nothing made stays silent; a fresh backup and a failure both hand on their
    // message.
    return outcome.ok && !outcome.made ? QString() : QString::fromStdString(outcome.message);
}

QString RestoreFromBackup(QWidget* owner, Reporter& reporter, ZebaOutliner& outliner) {
    if (!outliner.IsLogOpen()) {
        reporter.Tell(
            Report{"Need to have a Log already open to do this....", kCaption.toStdString()});
        return {};
    }
    const std::string log = outliner.LogFileName();
    const QString logName = QFileInfo(QString::fromStdString(log)).fileName();
    const std::vector<BackupFile> backups = ListBackups(log);
    if (backups.empty()) {
        const std::string folder =
            (std::filesystem::path(log).parent_path() / kBackupFolder).string();
        reporter.Tell(Report{"There are no backups of " + logName.toStdString() + " in " + folder +
                                 " yet: one is made on each day the log is opened.",
                             kCaption.toStdString()});
        return {};
    }
    const int chosen = ChooseBackup(owner, logName, backups);
    // A cancel gives -1, which must be caught before the cast to size_t below would turn it into a
    // huge index.
    if (chosen < 0 || chosen >= static_cast<int>(backups.size()))
        return {};
    const RestoreOutcome outcome =
        RestoreBackup(TheDbSession().database, log, backups[static_cast<std::size_t>(chosen)]);
    // A failed restore returns before OpenLog is called, so the outliner is not sent to a log that
    // was not made.
    if (!outcome.ok) {
        reporter.Tell(outcome.error + ". Nothing was restored.", kCaption.toStdString(),
                      MsgIcon::Stop);
        return {};
    }
    if (!outliner.OpenLog(outcome.newLog))
        return {};
    // Both texts go in with one arg call, so a "%1" within the file name is not taken for a place
    // to fill. The section up to the first blank is the day alone, such as "1996-05-04".
    return QStringLiteral("Restored the backup of %1 as the new log %2")
        .arg(BackupRowText(backups[static_cast<std::size_t>(chosen)])
                 .section(QLatin1Char(' '), 0, 0),
             QString::fromStdString(outcome.newLog));
}
