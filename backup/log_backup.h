#pragma once

#include "backup/core/backup_plan.h"
#include "zeba_engine.h"

#include <string>
#include <vector>

// The backups of a log in the "backups" folder beside it, made by the engine's copy (a whole,
// checked table or nothing) and never written over the log or over another file.

struct BackupOutcome {
    bool ok = false;
    bool made = false;   // a copy was made now (false when the day's copy was there)
    std::string message; // for the status bar: what was done, or why it failed
};

// The day's copy of the log, unless there is one already, then the pruning of older copies.
BackupOutcome BackUpLog(hDBIDb db, const std::string& logFullName, TCalDate today);

// The backups of the log, newest first, with their sizes.
std::vector<BackupFile> ListBackups(const std::string& logFullName);

struct RestoreOutcome {
    bool ok = false;
    std::string error;
    std::string newLog; // the full name of the log made from the backup
};

// Copies the backup to a new log beside the log, named by the log and the backup's day
// ("FEATEN-2024-05-17.DB", or with "-2", "-3" ... when that name is taken).
RestoreOutcome RestoreBackup(hDBIDb db, const std::string& logFullName, const BackupFile& backup);
