/*
 * Holds the naming and retention rules for backups without touching any file. Names and dates
 * convert both ways, and the name is the only source of a backup's day. The pruning rule works on
 * a plain list and returns what should go, leaving the deletion to the caller.
 */
#include "backup/core/backup_plan.h"

#include <algorithm>
#include <cstdio>
#include <set>

std::string BackupFileName(std::string_view logBaseName, TCalDate date) {
    char day[16];
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", date.Year(), date.Month(), date.Day());
    return std::string(logBaseName) + "-" + day + ".DB";
}

std::optional<TCalDate> BackupDateOf(std::string_view fileName, std::string_view logBaseName) {
    // <base>-YYYY-MM-DD.DB
    constexpr std::size_t kTail = 14; // "-YYYY-MM-DD.DB"
    // The length test comes first and makes the fixed positions in tail safe to index.
    if (fileName.size() != logBaseName.size() + kTail || !fileName.starts_with(logBaseName))
        return std::nullopt;
    const std::string_view tail = fileName.substr(logBaseName.size());
    if (tail[0] != '-' || tail[5] != '-' || tail[8] != '-' || tail.substr(11) != ".DB")
        return std::nullopt;
    int parts[3] = {};
    const std::size_t starts[3] = {1, 6, 9}, lengths[3] = {4, 2, 2};
    for (int k = 0; k < 3; ++k) {
        for (const char c : tail.substr(starts[k], lengths[k])) {
            if (c < '0' || c > '9')
                return std::nullopt;
            parts[k] = parts[k] * 10 + (c - '0');
        }
    }
    if (parts[0] < 100)
        return std::nullopt; // the date type reads those as two-digit years
    const TCalDate date(parts[2], parts[1], parts[0]);
    // Writing the date back and comparing proves that the name is exactly what BackupFileName
    // gives for that day.
    if (!date.IsValid() || BackupFileName(logBaseName, date) != fileName)
        return std::nullopt;
    return date;
}

bool BackupDue(const std::vector<BackupFile>& backups, TCalDate today) {
    return std::none_of(backups.begin(), backups.end(), [&](const BackupFile& backup) {
        return backup.date.Number() == today.Number();
    });
}

std::vector<BackupFile> BackupsToPrune(std::vector<BackupFile> backups) {
    // Newest first, so the first seven are the daily copies and the first copy met in a week is
    // its newest.
    std::sort(backups.begin(), backups.end(), [](const BackupFile& a, const BackupFile& b) {
        return a.date.Number() > b.date.Number();
    });
    // The Monday of its week names the week.
    const auto weekOf = [](TCalDate date) { return (date - (date.Weekday() - 1)).Number(); };
    std::vector<BackupFile> pruned;
    std::set<uint32_t> dailyWeeks, weeks;
    for (std::size_t k = 0; k < backups.size(); ++k) {
        const uint32_t week = weekOf(backups[k].date);
        if (k < static_cast<std::size_t>(kDailyBackupsKept)) {
            dailyWeeks.insert(week);
            continue;
        }
        // A week copy stands for a week the daily copies do not reach.
        if (!dailyWeeks.contains(week) &&
            weeks.size() < static_cast<std::size_t>(kWeeklyBackupsKept) &&
            weeks.insert(week).second)
            continue;
        // Copies land here when their week is already covered or four older weeks are taken.
        pruned.push_back(backups[k]);
    }
    std::reverse(pruned.begin(), pruned.end());
    return pruned;
}
