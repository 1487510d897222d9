#include "setup/core/install_flow.h"
#include "setup/core/local_dde.h"
#include "setup/core/version_install.h"
#include "setup_fixture.h"

// The install flow driven without a window: a scripted dialog, scripted boxes, scratch folders
// for the disk, the home folder and the other places a copy may be found.

namespace {

class FakeDialog : public InstallDialog {
public:
    std::string PathText() override { return path; }
    void SetPathText(const std::string& text) override {
        path = text;
        pathsShown.push_back(text);
    }
    void SetGauge(int percent) override { gauge.push_back(percent); }
    void ProcessPendingEvents() override {}
    void CloseAndEnd() override { ++closed; }

    std::string path;
    std::vector<std::string> pathsShown;
    std::vector<int> gauge;
    int closed = 0;
};

const std::string kDone = "Installed Successfully";

} // namespace

class InstallFlow : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        disk_ = root_ / "disk";
        home_ = root_ / "home";
        fs::create_directories(home_);
        MakeDisk(disk_);
        environment_ = {.sourceDir = disk_.string(),
                        .home = home_.string(),
                        .windowsDir = (home_ / ".config").string(),
                        .searchDirs = {(root_ / "bin").string()},
                        .dde = &dde_};
    }

    InstallOutcome Run(const std::string& typed) {
        dialog_.path = typed;
        return InstallFiles(dialog_, boxes_, environment_);
    }

    // Every file of the table in the folder, as the disk holds it.
    void ExpectAllInstalled(const fs::path& target) {
        for (const DistributionFile& file : DistributionFiles())
            EXPECT_EQ(ReadAll(target / file.name), Content(file.name)) << file.name;
    }

    std::vector<int> Cumulative(const std::vector<std::string>& skipped = {}) {
        std::vector<int> steps;
        int total = 0;
        for (const DistributionFile& file : DistributionFiles()) {
            if (std::find(skipped.begin(), skipped.end(), file.name) != skipped.end())
                continue;
            total += file.weight;
            steps.push_back(total);
        }
        steps.push_back(100);
        return steps;
    }

    fs::path disk_;
    fs::path home_;
    RecordingDde dde_;
    InstallEnvironment environment_;
    FakeDialog dialog_;
    ScriptedBoxes boxes_;
};

TEST_F(InstallFlow, AMissingTargetIsMadeAndEveryFileGoesThereThenTheGroupAndItem) {
    const fs::path target = home_ / "ZEBA";
    EXPECT_EQ(Run(target.string()), InstallOutcome::Installed);
    ExpectAllInstalled(target);
    EXPECT_EQ(dialog_.gauge, Cumulative());
    EXPECT_EQ(dialog_.gauge[dialog_.gauge.size() - 2], 99);
    EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{kDone});
    EXPECT_EQ(boxes_.boxes[0].caption, "Zeba 2");
    EXPECT_EQ(dialog_.closed, 1);
    // Each file's name is shown while it is installed.
    EXPECT_EQ(dialog_.pathsShown.front(), "FEATEN.DB");
    EXPECT_EQ(dialog_.pathsShown.back(), "zeba.hlp");
    // The item's command line is the last file's destination and the program, no extension.
    EXPECT_EQ(dde_.executes, (std::vector<std::string>{WithZero("[CreateGroup(\"Tavrel\")]"),
                                                       WithZero("[AddItem(" + target.string() +
                                                                "/zeba2,\"Zeba V2\")]")}));
}

TEST_F(InstallFlow, ATypedPathIsTakenWholeAndItsLastPartIsAFolderWhateverItsDots) {
    // Longer than the old 49 characters, and ending in a part with a leading dot.
    const fs::path parent = home_ / "a-folder-name-that-is-rather-long" / "and-one-more";
    fs::create_directories(parent);
    for (const std::string last : {".zeba", "zeba.v2"}) {
        boxes_.boxes.clear();
        const fs::path target = parent / last;
        ASSERT_GT(target.string().size(), 49u);
        EXPECT_EQ(Run(target.string()), InstallOutcome::Installed) << last;
        EXPECT_TRUE(fs::is_directory(target)) << last;
        ExpectAllInstalled(target);
    }
    // "~" stands for the home folder; a trailing "/" keeps an existing folder as it is.
    EXPECT_EQ(Run("~/.zeba3"), InstallOutcome::Installed);
    ExpectAllInstalled(home_ / ".zeba3");
    dde_.executes.clear();
    EXPECT_EQ(Run((home_ / ".zeba3").string() + "/"), InstallOutcome::Installed);
    EXPECT_EQ(dde_.executes.back(),
              WithZero("[AddItem(" + (home_ / ".zeba3").string() + "/zeba2,\"Zeba V2\")]"));
}

TEST_F(InstallFlow, PathsThatCannotBeATargetAreRefusedAndNothingIsInstalled) {
    WriteAll(home_ / "afile", "a plain file");
    const fs::path cwd = fs::current_path();
    struct Case {
        std::string typed;
        std::string message;
    };
    const std::vector<Case> cases = {
        {(root_ / "APPS" / "ZEBA").string(),
         "Path " + (root_ / "APPS").string() + " Doesnt Exist, change or create it"},
        {"", "Specify the Full Path for Installation"},
        {"ZEBA", "Path ZEBA is not a Full Path, it must start with /"},
        {"./ZEBA", "Path ./ZEBA is not a Full Path, it must start with /"},
        {(home_ / "afile").string(),
         "Path " + (home_ / "afile").string() + " is a File, not a Directory"},
        {(home_ / "afile" / "ZEBA").string(),
         "Path " + (home_ / "afile").string() + " Doesnt Exist, change or create it"},
    };
    for (const Case& c : cases) {
        boxes_.boxes.clear();
        dialog_.gauge.clear();
        EXPECT_EQ(Run(c.typed), InstallOutcome::Stopped) << c.typed;
        EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{c.message}) << c.typed;
        EXPECT_EQ(boxes_.boxes[0].caption, "Can't Proceed");
        EXPECT_EQ(boxes_.boxes[0].icon, BoxIcon::Exclamation);
        // The dialog keeps the typed path for correcting; nothing was started.
        EXPECT_EQ(dialog_.path, c.typed);
        EXPECT_TRUE(dialog_.gauge.empty());
        EXPECT_EQ(fs::current_path(), cwd);
    }
    EXPECT_FALSE(fs::exists(root_ / "APPS"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "ZEBA"));
    EXPECT_TRUE(dde_.executes.empty());
}

TEST_F(InstallFlow, AFolderThatCannotBeMadeIsNamed) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root may make folders anywhere";
    fs::create_directories(home_ / "locked");
    fs::permissions(home_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(Run((home_ / "locked" / "ZEBA").string()), InstallOutcome::Stopped);
    EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{"Can't create Directory " +
                                                       (home_ / "locked").string() + "/ZEBA"});
}

TEST_F(InstallFlow, WithoutAConfigurationFolderTheFlowStopsAtOnce) {
    environment_.windowsDir.clear();
    EXPECT_EQ(Run((home_ / "ZEBA").string()), InstallOutcome::Stopped);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, "function failed");
    EXPECT_EQ(boxes_.boxes[0].caption, "GetWindowsDirectory");
    EXPECT_EQ(boxes_.boxes[0].icon, BoxIcon::Stop);
}

TEST_F(InstallFlow, AFileFoundElsewhereIsAskedAboutNoSkipsYesInstallsCancelStops) {
    const fs::path bin = root_ / "bin";
    WriteAll(bin / "zeba2", "an older zeba2 on the search path");
    const fs::path target = home_ / "ZEBA";
    const std::string question = "File <zeba2> exists in <" + bin.string() +
                                 ">\r\n\nInstall again in <" + target.string() + ">";

    // No: skipped with its weight; the item is not made, since zeba2 is not in the target.
    boxes_.script = {BoxAnswer::No};
    EXPECT_EQ(Run(target.string()), InstallOutcome::Installed);
    ASSERT_GE(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, question);
    EXPECT_EQ(boxes_.boxes[0].caption, "File already exists");
    EXPECT_EQ(boxes_.boxes[0].buttons, BoxButtons::YesNoCancel);
    EXPECT_EQ(boxes_.boxes[0].defaultAnswer, BoxAnswer::No);
    EXPECT_EQ(boxes_.boxes[0].icon, BoxIcon::Question);
    EXPECT_EQ(dialog_.gauge, Cumulative({"zeba2"}));
    EXPECT_FALSE(fs::exists(target / "zeba2"));
    EXPECT_TRUE(dde_.executes.empty());
    EXPECT_EQ(boxes_.boxes.back().text, kDone);

    // Yes: installed into the target, the other copy kept.
    fs::remove_all(target);
    boxes_ = ScriptedBoxes();
    boxes_.script = {BoxAnswer::Yes};
    dialog_.gauge.clear();
    EXPECT_EQ(Run(target.string()), InstallOutcome::Installed);
    ExpectAllInstalled(target);
    EXPECT_EQ(ReadAll(bin / "zeba2"), "an older zeba2 on the search path");
    EXPECT_EQ(dialog_.gauge, Cumulative());
    EXPECT_EQ(dde_.executes.size(), 2u);

    // Cancel: everything stops, the files before stay, the path goes back to home + "ZEBA".
    fs::remove_all(target);
    boxes_ = ScriptedBoxes();
    boxes_.script = {BoxAnswer::Cancel};
    dialog_ = FakeDialog();
    dde_.executes.clear();
    EXPECT_EQ(Run(target.string()), InstallOutcome::Cancelled);
    EXPECT_EQ(dialog_.path, (home_ / "ZEBA").string());
    EXPECT_EQ(dialog_.closed, 0);
    EXPECT_TRUE(fs::exists(target / "libzebaengine.so"));
    EXPECT_FALSE(fs::exists(target / "zeba.hlp"));
    EXPECT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_TRUE(dde_.executes.empty());
}

TEST_F(InstallFlow, AFileMissingFromTheDiskIsNamedCountedAndReported) {
    fs::remove(disk_ / "FCATS.LS_");
    const fs::path target = home_ / "ZEBA";
    EXPECT_EQ(Run(target.string()), InstallOutcome::Incomplete);
    ASSERT_EQ(boxes_.boxes.size(), 2u);
    EXPECT_EQ(boxes_.boxes[0].text, "File <" + disk_.string() +
                                        "/FCATS.LS_> could not be read\r\n\nRun Install from "
                                        "same Directory as compressed files");
    EXPECT_EQ(boxes_.boxes[0].caption, "File Install skipped");
    // Its weight still counts, the next file follows.
    EXPECT_EQ(dialog_.gauge, Cumulative());
    EXPECT_TRUE(fs::exists(target / "FVITS.LST"));
    // Not a success: the count, and the dialog stays open with the typed path.
    EXPECT_EQ(boxes_.boxes[1].text, "1 of the 7 Files were Not Installed\r\n\nCorrect what was "
                                    "reported and press OK to try again");
    EXPECT_EQ(dialog_.closed, 0);
    EXPECT_EQ(dialog_.path, target.string());
    // zeba2 is there, so its item is.
    EXPECT_EQ(dde_.executes.size(), 2u);
}

TEST_F(InstallFlow, WhenNothingCouldBeInstalledNoItemIsMadeAndNoSuccessShown) {
    fs::remove_all(disk_);
    fs::create_directories(disk_);
    EXPECT_EQ(Run((home_ / "ZEBA").string()), InstallOutcome::Incomplete);
    EXPECT_EQ(boxes_.boxes.size(), 8u);
    EXPECT_EQ(boxes_.boxes.back().text, "7 of the 7 Files were Not Installed\r\n\nCorrect what "
                                        "was reported and press OK to try again");
    EXPECT_TRUE(dde_.executes.empty());
    EXPECT_EQ(dde_.connects, 0);
}

TEST_F(InstallFlow, AFailedInstallIsReportedWithItsResult) {
    const fs::path target = home_ / "ZEBA";
    WriteAll(target / "zeba.hlp", "the user's read-only help file");
    fs::permissions(target / "zeba.hlp", fs::perms::owner_read);
    boxes_.script = {BoxAnswer::Yes};
    EXPECT_EQ(Run(target.string()), InstallOutcome::Incomplete);
    ASSERT_EQ(boxes_.boxes.size(), 3u);
    EXPECT_EQ(boxes_.boxes[1].text, "InstallFile <" + target.string() +
                                        "/zeba.hlp> result=64, =tmpfile:len=0, VIF_WRITEPROT");
    EXPECT_EQ(boxes_.boxes[1].caption, "zeba.hlp");
    EXPECT_EQ(ReadAll(target / "zeba.hlp"), "the user's read-only help file");
}

TEST_F(InstallFlow, AgainIntoAnInstallationKeepsTheUsersDataAndReplacesThePrograms) {
    const fs::path target = home_ / "ZEBA2";
    ASSERT_EQ(Run(target.string()), InstallOutcome::Installed);
    WriteAll(target / "FEATEN.DB", "the user's diary");
    WriteAll(target / "fingred.db", "the user's foods, as the program spelled the name");
    fs::remove(target / "FINGRED.DB");
    WriteAll(target / "FCATS.LST", "the user's categories");
    WriteAll(target / "FVITS.LST", "the user's vitamins");
    WriteAll(target / "zeba2", "an old program");

    boxes_ = ScriptedBoxes();
    boxes_.script = {BoxAnswer::Yes, BoxAnswer::Yes, BoxAnswer::Yes};
    dialog_ = FakeDialog();
    EXPECT_EQ(Run(target.string()), InstallOutcome::Installed);
    EXPECT_EQ(ReadAll(target / "FEATEN.DB"), "the user's diary");
    EXPECT_EQ(ReadAll(target / "fingred.db"), "the user's foods, as the program spelled the name");
    EXPECT_FALSE(fs::exists(target / "FINGRED.DB"));
    EXPECT_EQ(ReadAll(target / "FCATS.LST"), "the user's categories");
    EXPECT_EQ(ReadAll(target / "FVITS.LST"), "the user's vitamins");
    EXPECT_EQ(ReadAll(target / "zeba2"), Content("zeba2"));
    // Asked only about the three program files; the gauge still reaches 99.
    ASSERT_EQ(boxes_.boxes.size(), 4u);
    EXPECT_EQ(boxes_.boxes[0].text.substr(0, 25), "File <libzebaengine.so> e");
    EXPECT_EQ(dialog_.gauge, Cumulative());
    EXPECT_EQ(boxes_.boxes[3].text, kDone +
                                        "\r\n\nKept your own FEATEN.DB FINGRED.DB FCATS.LST "
                                        "FVITS.LST in " +
                                        target.string());
}

TEST_F(InstallFlow, WithTheServiceAbsentTheFlowShowsNotEstablishedTwiceAndStillSucceeds) {
    LocalDde absent;
    environment_.dde = &absent;
    EXPECT_EQ(Run((home_ / "ZEBA").string()), InstallOutcome::Installed);
    const std::string notEstablished = "DMLERR_NO_CONV_ESTABLISHED 0x400a  ddeml.h";
    EXPECT_EQ(boxes_.Texts(), (std::vector<std::string>{notEstablished, notEstablished, kDone}));
    EXPECT_EQ(boxes_.boxes[0].caption, "DDEML Error");
    EXPECT_FALSE(boxes_.boxes[0].ownedByDialog);
    EXPECT_TRUE(boxes_.boxes[2].ownedByDialog);
    EXPECT_EQ(dialog_.gauge.back(), 100);
}
