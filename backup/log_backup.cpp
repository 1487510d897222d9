/*
 * Makes, lists, prunes and restores the copies of a log in the folder beside it. BackUpLog goes
 * from making the folder to copying and then pruning, with the naming and retention rules taken
 * from the backup plan and the copying left to the engine. Failures come back as text in the
 * outcome.
 */
#include "backup/log_backup.h"

#include "db/engine_failure.h"
#include "db/engine_loader.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

fs::path BackupFolderOf(const std::string& logFullName) {
    return fs::path(logFullName).parent_path() / kBackupFolder;
}

std::string BaseNameOf(const std::string& logFullName) {
    return fs::path(logFullName).stem().string();
}

} // namespace

std::vector<BackupFile> ListBackups(const std::string& logFullName) {
    std::vector<BackupFile> backups;
    const std::string base = BaseNameOf(logFullName);
    std::error_code ec;
    // With error codes in place of exceptions, a folder that does not exist yet simply gives an
    // empty list.
    for (auto it = fs::directory_iterator(BackupFolderOf(logFullName), ec);
         !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::optional<TCalDate> date = BackupDateOf(name, base);
        // A separate error code keeps trouble with one file from ending the loop, which stops on
        // ec.
        std::error_code sizeError;
        if (!date || !it->is_regular_file(sizeError))
            continue;
        const std::uintmax_t bytes = it->file_size(sizeError);
        // A copy whose size cannot be read is still listed, with 0 bytes.
        backups.push_back({name, *date, sizeError ? 0 : bytes});
    }
    std::sort(backups.begin(), backups.end(), [](const BackupFile& a, const BackupFile& b) {
        return a.date.Number() > b.date.Number();
    });
    return backups;
}

BackupOutcome BackUpLog(hDBIDb db, const std::string& logFullName, TCalDate today) {
    BackupOutcome outcome;
    const std::string logName = fs::path(logFullName).filename().string();
    const fs::path folder = BackupFolderOf(logFullName);
    const auto failed = [&](const std::string& why) {
        outcome.message = "The backup of " + logName + " failed: " + why;
        return outcome;
    };
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec)
        return failed("the folder " + folder.string() + " could not be made: " + ec.message());
    const std::vector<BackupFile> backups = ListBackups(logFullName);
    if (BackupDue(backups, today)) {
        const std::string name = BackupFileName(BaseNameOf(logFullName), today);
        const fs::path target = folder / name;
        // A failed copy returns before the pruning, so no old backup is given up on a day without
        // a new one.
        if (const DBIResult r =
                zdb::DbiCopyTable(db, 0, logFullName.c_str(), "PARADOX", target.c_str()))
            return failed(EngineFailure("Copying it to " + target.string(), r));
        outcome.made = true;
        outcome.message = "Backed up " + logName + " to " + std::string(kBackupFolder) + "/" + name;
    }
    // Listed afresh so that a copy made just now counts among the seven daily ones.
    std::vector<BackupFile> all = ListBackups(logFullName);
    for (const BackupFile& old : BackupsToPrune(std::move(all))) {
        const fs::path path = folder / old.fileName;
        // remove returns false without an error when the file was already gone, and that is no
        // failure.
        if (!fs::remove(path, ec) && ec)
            return failed("the old copy " + path.string() +
                          " could not be removed: " + ec.message());
        // The result is not looked at: a journal that is missing or cannot be removed does not
        // fail the backup.
        fs::remove(path.string() + "-journal", ec);
    }
    outcome.ok = true;
    return outcome;
}

RestoreOutcome RestoreBackup(hDBIDb db, const std::string& logFullName, const BackupFile& backup) {
    RestoreOutcome outcome;
    const fs::path source = BackupFolderOf(logFullName) / backup.fileName;
    const fs::path folder = fs::path(logFullName).parent_path();
    const std::string stem = fs::path(backup.fileName).stem().string();
    // Tries the plain name and then "-2" to "-99" before giving up.
    for (int attempt = 1; attempt < 100; ++attempt) {
        const fs::path target =
            folder / (attempt == 1 ? stem + ".DB" : stem + "-" + std::to_string(attempt) + ".DB");
        std::error_code ec;
        // symlink_status does not follow links, so even a dangling link counts as a taken name.
        if (fs::exists(fs::symlink_status(target, ec)))
            continue;
        const DBIResult r = zdb::DbiCopyTable(db, 0, source.c_str(), "PARADOX", target.c_str());
        // The name can be taken between the check above and the copy, so this answer moves on to
        // the next name too.
        if (r == DBIERR_TABLE_EXISTS)
            continue;
        if (r) {
            outcome.error = EngineFailure("Restoring " + source.string(), r);
            return outcome;
        }
        outcome.ok = true;
        outcome.newLog = target.string();
        return outcome;
    }
    outcome.error = "No free name for the restored log beside " + logFullName;
    return outcome;
}
