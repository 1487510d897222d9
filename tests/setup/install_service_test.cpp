/*
 * Checks the distribution table, the compressed names, the window geometry and the finding and
 * installing of one file. The first three are plain value tests. The rest work under the scratch
 * folder root_: they lay out a source folder, call VerFindFile or VerInstallFile with a request,
 * and compare the returned bits with what is then on disk. Result bits of 0 mean nothing to
 * report, so the refusal tests check the exact bit and also that the old file is untouched.
 */
#include "setup/core/distribution_files.h"
#include "setup/core/setup_geometry.h"
#include "setup/core/version_install.h"
#include "setup_fixture.h"

#include <fcntl.h>
#include <numeric>
#include <sys/stat.h>

// The distribution table, the disk's names, and finding and installing one file.

TEST(DistributionTable, WeightsAddUpTo99AndTheProgramIsInIt) {
    const auto& files = DistributionFiles();
    const int total =
        std::accumulate(files.begin(), files.end(), 0,
                        [](int sum, const DistributionFile& f) { return sum + f.weight; });
    EXPECT_EQ(total, 99);
    std::vector<std::string> names;
    names.reserve(files.size());
    for (const DistributionFile& file : files)
        names.push_back(file.name);
    // Comparing whole vectors fixes the order and the number of files as well as the names, so a
    // file added to the table or moved within it must be changed here too.
    EXPECT_EQ(names,
              (std::vector<std::string>{"FEATEN.DB", "FINGRED.DB", "FCATS.LST", "FVITS.LST",
                                        "FDRI.LST", "libzebaengine.so", "zeba2", "zeba.hlp"}));
    for (const DistributionFile& file : files) {
        // The expected role follows from the spelling: a name without a lower-case letter, such as
        // FEATEN.DB, must be Data, and one with any, such as zeba2, must not be. A data file named
        // in lower case would fail here.
        const bool data =
            std::string(file.name).find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos;
        EXPECT_EQ(file.role == FileRole::Data, data) << file.name;
    }
}

TEST(CompressedName, ShortExtensionsGainAnUnderscoreLongerOnesLoseTheirLastLetter) {
    // Up to two letters after the dot leave room for the underscore, so .DB becomes .DB_; with
    // three or more the last one gives way, so .LST becomes .LS_. A name without a dot just gains
    // the underscore.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"FEATEN.DB", "FEATEN.DB_"},
        {"FCATS.LST", "FCATS.LS_"},
        {"ZEBA2.EXE", "ZEBA2.EX_"},
        {"zeba2", "zeba2_"},
        {"A.B", "A.B_"},
        {"lib.so", "lib.so_"},
        {"libzebaengine.so", "libzebaengine.so_"},
        // From the first dot on: ".so.2" is long.
        {"lib.so.2", "lib.so._"},
        {"zeba.hlp", "zeba.hl_"},
    };
    for (const auto& [name, compressed] : cases)
        EXPECT_EQ(CompressedName(name), compressed) << name;
}

TEST(SetupGeometry, FrameBandsAndCentring) {
    // The last two numbers are width and height, not the far corner. Both cases fit the screen
    // less twice the margin less one: 640 - 2 * 15 - 1 = 609 and 480 - 2 * 11 - 1 = 457.
    EXPECT_EQ(FrameRect(640, 480), (Rect{15, 11, 609, 457}));
    EXPECT_EQ(FrameRect(1024, 768), (Rect{24, 18, 975, 731}));
    // Bands must cover the whole height, so the division may not round down: 64 bands of 7 would
    // fill 448 of 457 and leave a strip bare, while 8 gives 512 and runs over. A height below the
    // band count still gets bands of 1.
    EXPECT_EQ(BandHeight(457), 8);
    EXPECT_EQ(BandHeight(457) * kBands, 512);
    EXPECT_EQ(BandHeight(63), 1);
    // Blue falls by 2.5 a band and is truncated only at the end: band 63 is 242 - 157.5 = 84.5,
    // hence 84. Truncating the step to 2 first would give 116.
    EXPECT_EQ(BandBlue(0), 242);
    EXPECT_EQ(BandBlue(63), 84);
    EXPECT_EQ(BandBlue(1), 239); // 239.5 truncated
    // Each half is truncated by itself: 609 / 2 = 304 and 291 / 2 = 145, so the left edge is 15 +
    // 304 - 145 = 174, and the top is 11 + 228 - 78 = 161.
    EXPECT_EQ(CentredOn(Rect{15, 11, 609, 457}, 291, 157),
              (Rect{15 + 304 - 145, 11 + 228 - 78, 291, 157}));
}

class VersionInstall : public ScratchTest {};

TEST_F(VersionInstall, FindLooksInTheTargetThenAlongTheSearchPathIgnoringCase) {
    const fs::path target = root_ / "target";
    const fs::path other = root_ / "other";
    fs::create_directories(target);
    WriteAll(other / "fcats.lst", "old");

    // The slash at the end of appDir must not come back in destDir, and a search folder without
    // the file is passed over. The file is found although its name on disk is in lower case.
    FindResult found = VerFindFile({.fileName = "FCATS.LST",
                                    .appDir = target.string() + "/",
                                    .searchDirs = {"relative", other.string()}});
    EXPECT_EQ(found.currentDir, other.string());
    EXPECT_EQ(found.destDir, target.string());
    EXPECT_EQ(found.bits, VFF_CURNEDEST);

    // With a copy in both folders the target wins, and the bit that said the file was elsewhere is
    // gone.
    WriteAll(target / "FCATS.LST", "mine");
    found = VerFindFile(
        {.fileName = "FCATS.LST", .appDir = target.string(), .searchDirs = {other.string()}});
    EXPECT_EQ(found.currentDir, target.string());
    EXPECT_EQ(found.bits, 0u);

    // A file found nowhere is told by an empty currentDir, so callers have to test for that before
    // using it as a folder.
    found = VerFindFile({.fileName = "FVITS.LST", .appDir = target.string()});
    EXPECT_EQ(found.currentDir, "");
}

TEST_F(VersionInstall, ExpandsIntoPlaceWithTheSourcesPermissions) {
    const fs::path disk = root_ / "disk";
    const std::string text = Content("zeba2") + std::string(5000, 'x');
    AddCompressed(disk, "zeba2", text, fs::perms::owner_all | fs::perms::group_read);
    fs::create_directories(root_ / "to");
    const InstallResult result = VerInstallFile({.srcFileName = "zeba2_",
                                                 .destFileName = "zeba2",
                                                 .srcDir = disk.string(),
                                                 .destDir = (root_ / "to").string()});
    EXPECT_EQ(result.bits, 0u);
    EXPECT_EQ(ReadAll(root_ / "to" / "zeba2"), text);
    // The execute permission has to travel from the compressed file to the installed one, or the
    // installed program could not be started.
    EXPECT_NE(fs::status(root_ / "to" / "zeba2").permissions() & fs::perms::owner_exec,
              fs::perms::none);
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "to"), fs::directory_iterator()), 1);
}

TEST_F(VersionInstall, AFileThatIsNotCompressedIsInstalledAsItIs) {
    // The name ends like a compressed one but the bytes are plain, so it is the content, not the
    // name, that decides whether to expand.
    WriteAll(root_ / "disk" / "zeba.hl_", "<html>plain</html>");
    fs::create_directories(root_ / "to");
    const InstallResult result = VerInstallFile({.srcFileName = "zeba.hl_",
                                                 .destFileName = "zeba.hlp",
                                                 .srcDir = (root_ / "disk").string(),
                                                 .destDir = (root_ / "to").string()});
    EXPECT_EQ(result.bits, 0u);
    EXPECT_EQ(ReadAll(root_ / "to" / "zeba.hlp"), "<html>plain</html>");
}

TEST_F(VersionInstall, AnUnreadableOrBrokenSourceLeavesTheOldFileAndNoHalfFile) {
    const fs::path disk = root_ / "disk";
    AddCompressed(disk, "zeba2", Content("zeba2"));
    // Cut the compressed data short: the header still says how long the file is.
    const std::string whole = ReadAll(disk / "zeba2_");
    WriteAll(disk / "zeba2_", whole.substr(0, 20));
    const fs::path to = root_ / "to";
    WriteAll(to / "zeba2", "the old program, long enough");

    // A source that breaks off midway and one that is not there must end alike: the same bit, the
    // old bytes kept, and one file in the folder, so no partial output stays behind.
    for (const char* source : {"zeba2_", "missing_"}) {
        const InstallResult result = VerInstallFile({.srcFileName = source,
                                                     .destFileName = "zeba2",
                                                     .srcDir = disk.string(),
                                                     .destDir = to.string()});
        EXPECT_EQ(result.bits, VIF_CANNOTREADSRC) << source;
        EXPECT_EQ(ReadAll(to / "zeba2"), "the old program, long enough") << source;
        EXPECT_EQ(std::distance(fs::directory_iterator(to), fs::directory_iterator()), 1) << source;
    }
}

TEST_F(VersionInstall, AReadOnlyOrOpenDestinationIsLeftAlone) {
    const fs::path disk = root_ / "disk";
    AddCompressed(disk, "zeba.hlp", "the new help file, long enough");
    const fs::path to = root_ / "to";
    WriteAll(to / "zeba.hlp", "the old help file, long enough");
    // One request serves all three installs, so the success at the end shows that the refusals
    // came from the state of the destination and not from the request.
    const InstallRequest request{.srcFileName = "zeba.hl_",
                                 .destFileName = "zeba.hlp",
                                 .srcDir = disk.string(),
                                 .destDir = to.string()};

    fs::permissions(to / "zeba.hlp", fs::perms::owner_read);
    EXPECT_EQ(VerInstallFile(request).bits, VIF_WRITEPROT);
    EXPECT_EQ(ReadAll(to / "zeba.hlp"), "the old help file, long enough");

    // Write permission comes back first, so that the next refusal can only be due to the open
    // descriptor. Opening for reading is enough to count as in use.
    fs::permissions(to / "zeba.hlp", fs::perms::owner_read | fs::perms::owner_write);
    const int held = open((to / "zeba.hlp").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    EXPECT_EQ(VerFindFile({.fileName = "zeba.hlp", .appDir = to.string()}).bits, VFF_FILEINUSE);
    EXPECT_EQ(VerInstallFile(request).bits, VIF_FILEINUSE);
    EXPECT_EQ(ReadAll(to / "zeba.hlp"), "the old help file, long enough");
    close(held);

    EXPECT_EQ(VerInstallFile(request).bits, 0u);
    EXPECT_EQ(ReadAll(to / "zeba.hlp"), "the new help file, long enough");
}

TEST_F(VersionInstall, AMissingDestinationFolderCannotBeCreatedInto) {
    AddCompressed(root_ / "disk", "FCATS.LST", Content("FCATS.LST"));
    const InstallResult result = VerInstallFile({.srcFileName = "FCATS.LS_",
                                                 .destFileName = "FCATS.LST",
                                                 .srcDir = (root_ / "disk").string(),
                                                 .destDir = (root_ / "nowhere").string()});
    // VerInstallFile does not make the destination folder, so the caller must have created it; the
    // other tests do so before they install.
    EXPECT_EQ(result.bits, VIF_CANNOTCREATE);
}

TEST_F(VersionInstall, AnOldCopyElsewhereGoesUnlessItIsToBeKept) {
    AddCompressed(root_ / "disk", "zeba.hlp", "the new help file, long enough");
    fs::create_directories(root_ / "to");
    for (const unsigned flags : {VIFF_DONTDELETEOLD, 0u}) {
        // Written anew in each round, so the second starts with an old copy whatever the first
        // did. By then the target also holds the installed file, and installing over it must still
        // report 0.
        WriteAll(root_ / "old" / "zeba.hlp", "old");
        const InstallResult result = VerInstallFile({.flags = flags,
                                                     .srcFileName = "zeba.hl_",
                                                     .destFileName = "zeba.hlp",
                                                     .srcDir = (root_ / "disk").string(),
                                                     .destDir = (root_ / "to").string(),
                                                     .currentDir = (root_ / "old").string()});
        EXPECT_EQ(result.bits, 0u);
        EXPECT_EQ(ReadAll(root_ / "to" / "zeba.hlp"), "the new help file, long enough");
        EXPECT_EQ(fs::exists(root_ / "old" / "zeba.hlp"), flags == VIFF_DONTDELETEOLD);
    }
}
