#include "backup/core/backup_plan.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(BackupNames, NameTheLogAndTheDayAndReadBack) {
    const TCalDate day(17, 5, 2024);
    EXPECT_EQ(BackupFileName("FEATEN", day), "FEATEN-2024-05-17.DB");
    EXPECT_EQ(BackupDateOf("FEATEN-2024-05-17.DB", "FEATEN"), day);
    for (const char* other : {"FEATEN-2024-02-30.DB", "FEATEN-2024-5-17.DB", "OTHER-2024-05-17.DB",
                              "FEATEN-2024-05-17.DB-journal", "FEATEN-0024-05-17.DB",
                              "FEATEN-2024-05-17.db", ".FEATEN-2024-05-17.DB.new-1-2"})
        EXPECT_FALSE(BackupDateOf(other, "FEATEN")) << other;
    // A log whose name ends like a backup's has backups of its own name only.
    EXPECT_FALSE(BackupDateOf("FEATEN-2024-05-17-2024-05-18.DB", "FEATEN"));
}

TEST(BackupNames, OnlyOneADay) {
    const TCalDate today(17, 5, 2024);
    EXPECT_TRUE(BackupDue({}, today));
    EXPECT_TRUE(BackupDue({{"x", today - 1, 1}}, today));
    EXPECT_FALSE(BackupDue({{"x", today - 1, 1}, {"y", today, 1}}, today));
}

std::vector<BackupFile> Daily(TCalDate last, int days) {
    std::vector<BackupFile> backups;
    for (int k = 0; k < days; ++k)
        backups.push_back({BackupFileName("L", last - k), last - k, 1});
    return backups;
}

// Sixty daily copies ending on a Friday: the last seven days are kept, then the newest copy
// of each of the four weeks before the week that the seventh reaches into.
TEST(BackupPruning, KeepsSevenDaysAndFourWeeksAndPrunesOldestFirst) {
    const TCalDate friday(17, 5, 2024);
    ASSERT_EQ(friday.Weekday(), 5);
    const std::vector<BackupFile> pruned = BackupsToPrune(Daily(friday, 60));
    ASSERT_EQ(pruned.size(), 60u - 7 - 4);
    EXPECT_TRUE(std::is_sorted(pruned.begin(), pruned.end(),
                               [](const auto& a, const auto& b) { return a.date < b.date; }));
    std::vector<TCalDate> kept;
    for (const BackupFile& b : Daily(friday, 60)) {
        if (std::none_of(pruned.begin(), pruned.end(),
                         [&](const BackupFile& p) { return p.date == b.date; }))
            kept.push_back(b.date);
    }
    // 11 to 17 May daily; the Sundays 5 May, 28 April, 21 April, 14 April weekly.
    const std::vector<TCalDate> expected = {friday,
                                            friday - 1,
                                            friday - 2,
                                            friday - 3,
                                            friday - 4,
                                            friday - 5,
                                            friday - 6,
                                            TCalDate(5, 5, 2024),
                                            TCalDate(28, 4, 2024),
                                            TCalDate(21, 4, 2024),
                                            TCalDate(14, 4, 2024)};
    EXPECT_EQ(kept, expected);
}

TEST(BackupPruning, FewCopiesAreAllKept) {
    const TCalDate day(1, 3, 2024);
    EXPECT_TRUE(BackupsToPrune(Daily(day, 7)).empty());
    // Copies weeks apart: seven kept by count, the four next by week, the rest go.
    std::vector<BackupFile> sparse;
    for (int k = 0; k < 14; ++k)
        sparse.push_back({"x", day - 7 * k, 1});
    const std::vector<BackupFile> pruned = BackupsToPrune(sparse);
    ASSERT_EQ(pruned.size(), 3u);
    EXPECT_EQ(pruned.front().date, day - 7 * 13);
    EXPECT_EQ(pruned.back().date, day - 7 * 11);
}

} // namespace
