#pragma once

#include "base/cal_date.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The daily copies of a log in the folder "backups" beside it: one a day at most, named by the
// log and the day ("FEATEN-2024-05-17.DB"), the last seven days' copies kept and, before them,
// the newest copy of each of four weeks.

inline constexpr const char* kBackupFolder = "backups";
inline constexpr int kDailyBackupsKept = 7;
inline constexpr int kWeeklyBackupsKept = 4;

struct BackupFile {
    std::string fileName; // in the backup folder
    TCalDate date;
    std::uintmax_t bytes = 0;
};

// "<log's base name>-YYYY-MM-DD.DB".
std::string BackupFileName(std::string_view logBaseName, TCalDate date);

// The day of a backup's file name for that log, or nothing when it is not one.
std::optional<TCalDate> BackupDateOf(std::string_view fileName, std::string_view logBaseName);

// True unless a backup of the day is among them.
bool BackupDue(const std::vector<BackupFile>& backups, TCalDate today);

// The backups to remove so that what is kept is the seven newest and, among the older ones,
// the newest of each of the four newest weeks (Monday to Sunday): oldest first.
std::vector<BackupFile> BackupsToPrune(std::vector<BackupFile> backups);
