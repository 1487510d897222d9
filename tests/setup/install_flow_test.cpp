/*
 * Runs the whole install flow against scratch folders and checks what a user would meet: the
 * outcome, the boxes, the gauge, the files and the menu commands. A test types a path through Run,
 * which calls InstallFiles with a scripted dialog, scripted boxes and an environment pointing at
 * the fixture's folders. The fakes record what the flow does and keep adding to their records, so
 * a test that runs the flow again clears or replaces them first. The disk is built anew for each
 * test, which may then damage it or fill the target beforehand.
 */
#include "setup/core/install_flow.h"
#include "setup/core/local_dde.h"
#include "setup/core/version_install.h"
#include "setup_fixture.h"

#include <fcntl.h>

// The install flow driven without a window: a scripted dialog, scripted boxes, scratch folders
// for the disk, the home folder and the other places a copy may be found.

namespace {

// Stands in for the install window. The path is both input and output: the flow reads what was
// typed from it and overwrites it while it works, so its value after a run is what the user would
// be left looking at.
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
    // Holds the texts set by the flow, in order. The typed path isn't among them, because Run
    // writes the path field directly.
    std::vector<std::string> pathsShown;
    std::vector<int> gauge;
    // A count rather than a flag, so that closing twice would show. It stays 0 when the user is
    // meant to correct something and try again.
    int closed = 0;
};

// The whole text of the last box when nothing was kept; otherwise the kept files are listed after
// it.
const std::string kDone = "Installed Successfully";

} // namespace

// Gives each test its own disk, home folder and recording menu service.
class InstallFlow : public ScratchTest {
protected:
    void SetUp() override {
        ScratchTest::SetUp();
        disk_ = root_ / "disk";
        home_ = root_ / "home";
        // The home folder has to exist, because the flow makes no more than the last folder of a
        // typed path. The target itself is left for the flow to make.
        fs::create_directories(home_);
        MakeDisk(disk_);
        // The paths are copied as strings, but the menu service is held by pointer, so a test can
        // swap it for another that lives as long as its runs. Nothing is put in the search folder
        // here; a test that wants a copy found elsewhere writes it there.
        environment_ = {.sourceDir = disk_.string(),
                        .home = home_.string(),
                        .windowsDir = (home_ / ".config").string(),
                        .searchDirs = {(root_ / "bin").string()},
                        .dde = &dde_};
    }

    // Clears no records: gauge steps, boxes and menu commands of an earlier run stay in place. An
    // empty box script means that questions get their default answer.
    InstallOutcome Run(const std::string& typed) {
        dialog_.path = typed;
        return InstallFiles(dialog_, boxes_, environment_);
    }

    // Every file of the table in the folder, as the disk holds it.
    void ExpectAllInstalled(const fs::path& target) {
        for (const DistributionFile& file : DistributionFiles())
            EXPECT_EQ(ReadAll(target / file.name), Content(file.name)) << file.name;
    }

    // Works out the gauge steps expected of a run: the running sum of the weights in table order,
    // then 100. Weights of 10 and 20 would give 10, 30, 100. A file named in skipped adds neither
    // a step nor its weight, so the bar then jumps further at the end.
    std::vector<int> Cumulative(const std::vector<std::string>& skipped = {}) {
        std::vector<int> steps;
        int total = 0;
        for (const DistributionFile& file : DistributionFiles()) {
            if (std::find(skipped.begin(), skipped.end(), file.name) != skipped.end())
                continue;
            total += file.weight;
            steps.push_back(total);
        }
        // The weights add up to 99, so the full bar comes from this separate last step.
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

// The plain case: an empty home, no copy anywhere, so no question is asked and the single box is
// the success.
TEST_F(InstallFlow, AMissingTargetIsMadeAndEveryFileGoesThereThenTheGroupAndItem) {
    const fs::path target = home_ / "ZEBA";
    EXPECT_EQ(Run(target.string()), InstallOutcome::Installed);
    ExpectAllInstalled(target);
    EXPECT_EQ(dialog_.gauge, Cumulative());
    // The last step but one is the sum of all the weights, which pins the table's total at 99.
    EXPECT_EQ(dialog_.gauge[dialog_.gauge.size() - 2], 99);
    EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{kDone});
    EXPECT_EQ(boxes_.boxes[0].caption, "Zeba 2");
    EXPECT_EQ(boxes_.boxes[0].icon, BoxIcon::Information);
    EXPECT_EQ(dialog_.closed, 1);
    // Each file's name is shown while it is installed, then the path again.
    EXPECT_EQ(dialog_.pathsShown.front(), "FEATEN.DB");
    ASSERT_GE(dialog_.pathsShown.size(), 2u);
    EXPECT_EQ(dialog_.pathsShown[dialog_.pathsShown.size() - 2], "zeba.hlp");
    EXPECT_EQ(dialog_.path, target.string());
    // The item's command line is the last file's destination and the program, no extension.
    EXPECT_EQ(dde_.executes, (std::vector<std::string>{WithZero("[CreateGroup(\"Tavrel\")]"),
                                                       WithZero("[AddItem(" + target.string() +
                                                                "/zeba2,\"Zeba V2\")]")}));
}

TEST_F(InstallFlow, ATypedPathIsTakenWholeAndItsLastPartIsAFolderWhateverItsDots) {
    // Longer than the old 49 characters, and ending in a part with a leading dot.
    const fs::path parent = home_ / "a-folder-name-that-is-rather-long" / "and-one-more";
    // The parents must be there beforehand, or the flow would refuse the path instead of making
    // its last folder.
    fs::create_directories(parent);
    for (const std::string last : {".zeba", "zeba.v2"}) {
        boxes_.boxes.clear();
        const fs::path target = parent / last;
        // Guards the test's own premise: with a short scratch path the long case would pass
        // without testing anything.
        ASSERT_GT(target.string().size(), 49u);
        EXPECT_EQ(Run(target.string()), InstallOutcome::Installed) << last;
        EXPECT_TRUE(fs::is_directory(target)) << last;
        ExpectAllInstalled(target);
    }
    // "~" stands for the home folder; a trailing "/" keeps an existing folder as it is.
    EXPECT_EQ(Run("~/.zeba3"), InstallOutcome::Installed);
    ExpectAllInstalled(home_ / ".zeba3");
    // Drops the commands of the earlier runs, so that the last one checked below can come only
    // from the run with the trailing slash.
    dde_.executes.clear();
    // The folder already holds an installation, so this run asks about the program files and takes
    // the default Yes. The slash must not be doubled in the menu command.
    EXPECT_EQ(Run((home_ / ".zeba3").string() + "/"), InstallOutcome::Installed);
    EXPECT_EQ(dde_.executes.back(),
              WithZero("[AddItem(" + (home_ / ".zeba3").string() + "/zeba2,\"Zeba V2\")]"));
}

// Each path is refused by one box before any file is touched, and the dialog keeps the text for
// correcting.
TEST_F(InstallFlow, PathsThatCannotBeATargetAreRefusedAndNothingIsInstalled) {
    WriteAll(home_ / "afile", "a plain file");
    // Remembered because the flow must not move the process to another folder, which would change
    // what relative paths mean.
    const fs::path cwd = fs::current_path();
    struct Case {
        std::string typed;
        std::string message;
    };
    // The messages name the part at fault, not always the whole path: for APPS/ZEBA it is the
    // missing APPS, and below a plain file it is that file, however deep the typed path goes. Line
    // breaks and tabs are shown as "?" so that the box stays on one line there, while a percent
    // sign and the bad byte are shown as typed.
    const std::vector<Case> cases = {
        {(root_ / "APPS" / "ZEBA").string(),
         "Path " + (root_ / "APPS").string() + " Doesnt Exist, change or create it"},
        {"", "Specify the Full Path for Installation"},
        {"ZEBA", "Path ZEBA is not a Full Path, it must start with /"},
        {"./ZEBA", "Path ./ZEBA is not a Full Path, it must start with /"},
        {(home_ / "afile").string(),
         "Path " + (home_ / "afile").string() + " is a File, not a Directory"},
        // A file on the way is named as the file it is.
        {(home_ / "afile" / "ZEBA").string(),
         "Path " + (home_ / "afile").string() + " is a File, not a Directory"},
        {(home_ / "afile").string() + "/",
         "Path " + (home_ / "afile").string() + " is a File, not a Directory"},
        {(home_ / "afile" / "more" / "ZEBA").string(),
         "Path " + (home_ / "afile").string() + " is a File, not a Directory"},
        // What a menu entry cannot start a program from is refused as it is typed.
        {(home_ / "ZE\nBA").string(),
         "Path " + (home_ / "ZE?BA").string() +
             " holds a line break, which the desktop's menu cannot start a program "
             "from\r\n\nChoose a path without it"},
        {(home_ / "ZE\tBA").string(),
         "Path " + (home_ / "ZE?BA").string() +
             " holds a tab, which the desktop's menu cannot start a program from\r\n\nChoose "
             "a path without it"},
        {(home_ / "50%").string(),
         "Path " + (home_ / "50%").string() +
             " holds a %, which the desktop's menu cannot start a program from\r\n\nChoose a "
             "path without it"},
        {(home_ / "\xff").string(),
         "Path " + (home_ / "\xff").string() +
             " holds bytes that are not UTF-8, which the desktop's menu cannot start a program "
             "from\r\n\nChoose a path without it"},
    };
    for (const Case& c : cases) {
        // The records would otherwise add up from case to case, and the comparison with a single
        // message would fail from the second one on.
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
    // The missing parent must not be made on the user's behalf.
    EXPECT_FALSE(fs::exists(root_ / "APPS"));
    EXPECT_FALSE(fs::exists(home_ / "ZE\nBA"));
    EXPECT_FALSE(fs::exists(home_ / "50%"));
    // Shows that the relative paths weren't quietly taken from the current folder.
    EXPECT_FALSE(fs::exists(fs::current_path() / "ZEBA"));
    // The commands aren't cleared in the loop, so this one check covers all the cases.
    EXPECT_TRUE(dde_.executes.empty());
}

TEST_F(InstallFlow, AFolderThatCannotBeMadeIsNamed) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root may make folders anywhere";
    fs::create_directories(home_ / "locked");
    // Reading and entering are allowed but writing is not, so the flow can see that the parent
    // exists and fails only when it makes the new folder.
    fs::permissions(home_ / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(Run((home_ / "locked" / "ZEBA").string()), InstallOutcome::Stopped);
    EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{"Can't create Directory " +
                                                       (home_ / "locked").string() + "/ZEBA"});
}

TEST_F(InstallFlow, WithoutAConfigurationFolderTheFlowStopsAtOnce) {
    // An empty string stands for a configuration folder that could not be found. The flow must
    // stop on it before it looks at the path, although the path here is a good one.
    environment_.windowsDir.clear();
    EXPECT_EQ(Run((home_ / "ZEBA").string()), InstallOutcome::Stopped);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, "function failed");
    EXPECT_EQ(boxes_.boxes[0].caption, "GetWindowsDirectory");
    EXPECT_EQ(boxes_.boxes[0].icon, BoxIcon::Stop);
}

// Covers the three answers to the question about a copy on the search path, one run after the
// other with the same target.
TEST_F(InstallFlow, AFileFoundElsewhereIsAskedAboutYesInstallsNoKeepsCancelStops) {
    const fs::path bin = root_ / "bin";
    WriteAll(bin / "zeba2", "an older zeba2 on the search path");
    const fs::path target = home_ / "ZEBA";
    const std::string question = "File <zeba2> exists in <" + bin.string() +
                                 ">\r\n\nInstall again in <" + target.string() + ">";

    // No: skipped with its weight; the item is not made, since zeba2 is not in the target, and
    // the result says which older file was kept.
    boxes_.script = {BoxAnswer::No};
    // Keeping an older file is the user's choice and not a failure, so the outcome is still
    // Installed.
    EXPECT_EQ(Run(target.string()), InstallOutcome::Installed);
    ASSERT_GE(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, question);
    EXPECT_EQ(boxes_.boxes[0].caption, "File already exists");
    EXPECT_EQ(boxes_.boxes[0].buttons, BoxButtons::YesNoCancel);
    EXPECT_EQ(boxes_.boxes[0].defaultAnswer, BoxAnswer::Yes);
    EXPECT_EQ(boxes_.boxes[0].icon, BoxIcon::Question);
    // Unlike a file that fails, a refused file takes its weight out of the gauge.
    EXPECT_EQ(dialog_.gauge, Cumulative({"zeba2"}));
    EXPECT_FALSE(fs::exists(target / "zeba2"));
    // The menu command would name zeba2 in the target, where there is none.
    EXPECT_TRUE(dde_.executes.empty());
    EXPECT_EQ(boxes_.boxes.back().text,
              kDone + "\r\n\nKept the older files, as asked:\r\n" + (bin / "zeba2").string());

    // Yes: installed into the target, the other copy kept.
    fs::remove_all(target);
    // A new object drops the boxes recorded so far along with the old script.
    boxes_ = ScriptedBoxes();
    boxes_.script = {BoxAnswer::Yes};
    dialog_.gauge.clear();
    EXPECT_EQ(Run(target.string()), InstallOutcome::Installed);
    ExpectAllInstalled(target);
    EXPECT_EQ(ReadAll(bin / "zeba2"), "an older zeba2 on the search path");
    EXPECT_EQ(dialog_.gauge, Cumulative());
    // Exactly the group and the item of this run, since the run before sent nothing.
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
    // The table puts libzebaengine.so before zeba2 and zeba.hlp after it. Cancelling at zeba2
    // therefore leaves the first in place and never reaches the last; nothing is rolled back.
    EXPECT_TRUE(fs::exists(target / "libzebaengine.so"));
    EXPECT_FALSE(fs::exists(target / "zeba.hlp"));
    EXPECT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_TRUE(dde_.executes.empty());
}

TEST_F(InstallFlow, AFileMissingFromTheDiskIsNamedCountedAndReported) {
    // The disk holds files under their compressed names, here with the last letter replaced by an
    // underscore: FCATS.LST is FCATS.LS_.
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
    EXPECT_EQ(boxes_.boxes[1].text, "1 of the 8 Files were Not Installed\r\n\nCorrect what was "
                                    "reported and press OK to try again");
    EXPECT_EQ(dialog_.closed, 0);
    EXPECT_EQ(dialog_.path, target.string());
    // zeba2 is there, but the menu keeps starting what it started before until all is there.
    EXPECT_TRUE(dde_.executes.empty());
}

TEST_F(InstallFlow, AFileThatIsThereButCannotBeReadIsNamedWithoutTheHint) {
    fs::remove(disk_ / "FCATS.LS_");
    // A folder under the file's name exists but can't be read as a file, which brings the system's
    // own error text. The hint about the right directory is left out, as the name was found where
    // it should be.
    fs::create_directories(disk_ / "FCATS.LS_");
    EXPECT_EQ(Run((home_ / "ZEBA").string()), InstallOutcome::Incomplete);
    ASSERT_EQ(boxes_.boxes.size(), 2u);
    EXPECT_EQ(boxes_.boxes[0].text,
              "File <" + disk_.string() + "/FCATS.LS_> could not be read: Is a directory");
    EXPECT_EQ(boxes_.boxes[0].caption, "File Install skipped");
}

TEST_F(InstallFlow, WhenNothingCouldBeInstalledNoItemIsMadeAndNoSuccessShown) {
    // The list is saved and put back alone, because without it the flow would stop before trying a
    // single file.
    const std::string list = ReadAll(disk_ / kChecksumListFile);
    fs::remove_all(disk_);
    WriteAll(disk_ / kChecksumListFile, list);
    EXPECT_EQ(Run((home_ / "ZEBA").string()), InstallOutcome::Incomplete);
    // One box for each of the 8 files and one for the count.
    EXPECT_EQ(boxes_.boxes.size(), 9u);
    EXPECT_EQ(boxes_.boxes.back().text, "8 of the 8 Files were Not Installed\r\n\nCorrect what "
                                        "was reported and press OK to try again");
    EXPECT_TRUE(dde_.executes.empty());
    // The menu service isn't even contacted when files are missing.
    EXPECT_EQ(dde_.connects, 0);
}

TEST_F(InstallFlow, AFailedInstallIsReportedWithItsResult) {
    const fs::path target = home_ / "ZEBA";
    WriteAll(target / "zeba.hlp", "the user's read-only help file");
    // Replacing a file by renaming another over it needs write permission on the folder, not on
    // the file, so the flow has to respect this mode itself.
    fs::permissions(target / "zeba.hlp", fs::perms::owner_read);
    // The file in the target first brings up the question; only after Yes does the install fail.
    boxes_.script = {BoxAnswer::Yes};
    EXPECT_EQ(Run(target.string()), InstallOutcome::Incomplete);
    ASSERT_EQ(boxes_.boxes.size(), 3u);
    // Box 0 is the question and box 2 the count. The result 64 is the value of VIF_WRITEPROT,
    // 0x40.
    EXPECT_EQ(boxes_.boxes[1].text, "InstallFile <" + target.string() +
                                        "/zeba.hlp> result=64, =tmpfile:len=0, VIF_WRITEPROT");
    EXPECT_EQ(boxes_.boxes[1].caption, "zeba.hlp");
    EXPECT_EQ(ReadAll(target / "zeba.hlp"), "the user's read-only help file");
}

// Data files already in the target stay as they are without a question, while the program files
// are asked about and replaced.
TEST_F(InstallFlow, AgainIntoAnInstallationKeepsTheUsersDataAndReplacesThePrograms) {
    const fs::path target = home_ / "ZEBA2";
    ASSERT_EQ(Run(target.string()), InstallOutcome::Installed);
    WriteAll(target / "FEATEN.DB", "the user's diary");
    WriteAll(target / "fingred.db", "the user's foods, as the program spelled the name");
    // Leaves the name in lower case only. On a file system that tells the cases apart, an exact
    // comparison would miss it and put a fresh FINGRED.DB beside the user's foods.
    fs::remove(target / "FINGRED.DB");
    WriteAll(target / "FCATS.LST", "the user's categories");
    WriteAll(target / "FVITS.LST", "the user's vitamins");
    WriteAll(target / "zeba2", "an old program");

    // Enter in the question replaces the program files.
    boxes_ = ScriptedBoxes();
    dialog_ = FakeDialog();
    EXPECT_EQ(Run(target.string()), InstallOutcome::Installed);
    EXPECT_EQ(ReadAll(target / "FEATEN.DB"), "the user's diary");
    EXPECT_EQ(ReadAll(target / "fingred.db"), "the user's foods, as the program spelled the name");
    EXPECT_FALSE(fs::exists(target / "FINGRED.DB"));
    EXPECT_EQ(ReadAll(target / "FCATS.LST"), "the user's categories");
    EXPECT_EQ(ReadAll(target / "FVITS.LST"), "the user's vitamins");
    EXPECT_EQ(ReadAll(target / "zeba2"), Content("zeba2"));
    // Asked once about the three program files; the gauge still reaches 99.
    ASSERT_EQ(boxes_.boxes.size(), 2u);
    EXPECT_EQ(boxes_.boxes[0].text, "Files <libzebaengine.so, zeba2, zeba.hlp> exist in <" +
                                        target.string() + ">\r\n\nInstall again in <" +
                                        target.string() + ">");
    EXPECT_EQ(boxes_.boxes[0].defaultAnswer, BoxAnswer::Yes);
    // Files kept as the user's own data still count towards the gauge, unlike those refused by
    // answering No.
    EXPECT_EQ(dialog_.gauge, Cumulative());
    // The kept files are listed by their names in the table, so FINGRED.DB appears in capitals
    // although the folder holds fingred.db. FDRI.LST is kept too, though this test never changed
    // it.
    EXPECT_EQ(boxes_.boxes[1].text, kDone +
                                        "\r\n\nKept your own FEATEN.DB FINGRED.DB FCATS.LST "
                                        "FVITS.LST FDRI.LST in " +
                                        target.string());
}

TEST_F(InstallFlow, KeepingTheOlderProgramFilesIsToldInTheResult) {
    const fs::path target = home_ / "ZEBA2";
    ASSERT_EQ(Run(target.string()), InstallOutcome::Installed);
    WriteAll(target / "zeba2", "an old program");
    fs::permissions(target / "zeba2", fs::perms::owner_all);

    boxes_ = ScriptedBoxes();
    // A single No covers the three program files, since they are asked about in one question.
    boxes_.script = {BoxAnswer::No};
    EXPECT_EQ(Run(target.string()), InstallOutcome::Installed);
    EXPECT_EQ(ReadAll(target / "zeba2"), "an old program");
    ASSERT_EQ(boxes_.boxes.size(), 2u);
    // Both kinds of kept files are told apart: the user's data by name in one line, the refused
    // program files by full path, one to a line.
    EXPECT_EQ(boxes_.boxes[1].text,
              kDone + "\r\n\nKept your own FEATEN.DB FINGRED.DB FCATS.LST FVITS.LST FDRI.LST in " +
                  target.string() + "\r\n\nKept the older files, as asked:\r\n" +
                  (target / "libzebaengine.so").string() + "\r\n" + (target / "zeba2").string() +
                  "\r\n" + (target / "zeba.hlp").string());
}

TEST_F(InstallFlow, AProgramFileInUseIsNamedAndNotInstalled) {
    const fs::path target = home_ / "ZEBA2";
    ASSERT_EQ(Run(target.string()), InstallOutcome::Installed);
    WriteAll(target / "zeba.hlp", "the help file open in a window");
    // An open descriptor stands in for a program that has the file open. Linux lets an open file
    // be replaced, so the flow must find this out and refuse by itself.
    const int held = open((target / "zeba.hlp").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    boxes_ = ScriptedBoxes();
    EXPECT_EQ(Run(target.string()), InstallOutcome::Incomplete);
    // Closed before the next assertion, which would leave the test early and the descriptor open.
    close(held);
    // The question with its default Yes, the file in use, and the count.
    ASSERT_EQ(boxes_.boxes.size(), 3u);
    EXPECT_EQ(boxes_.boxes[1].text, "File <" + (target / "zeba.hlp").string() +
                                        "> is in use: Cannot Install\r\n\nProbably Dont need it "
                                        "installed anyway...");
    EXPECT_EQ(boxes_.boxes[1].caption, "File in use");
    EXPECT_EQ(ReadAll(target / "zeba.hlp"), "the help file open in a window");
}

// Damage on the disk: each file is checked against the disk's list after it is expanded, and a
// file that does not match is named and replaces nothing.
TEST_F(InstallFlow, ADamagedFileOnTheDiskIsNamedAndReplacesNothing) {
    struct Case {
        std::string what;
        std::string file;
        std::function<void(const fs::path& compressed)> damage;
    };
    // Makes a damage step for one offset. The offset is captured by value because the step runs
    // long after this call has returned.
    const auto changeByte = [](std::size_t at) {
        return [at](const fs::path& compressed) {
            std::string bytes = ReadAll(compressed);
            ASSERT_LT(at, bytes.size());
            // XOR with a mask that isn't zero changes the byte whatever its value, so the damage
            // can't turn out to be none.
            bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
            WriteAll(compressed, bytes);
        };
    };
    // Takes a file's line out of the checksum list and, given a digest, adds a new line for it at
    // the end.
    const auto listed = [this](const std::string& name, const std::string& digest) {
        std::string list = ReadAll(disk_ / kChecksumListFile);
        // The two spaces before and the line end after the name keep it from matching part of a
        // longer name. The position found is that of the spaces, just behind the digest.
        const std::size_t line = list.find("  " + name + "\n");
        ASSERT_NE(line, std::string::npos);
        // A line is 64 digits, two spaces, the name and the line end, so for zeba.hlp 64 + 2 + 8 +
        // 1 = 75 characters go, starting 64 before the position found.
        list.erase(line - 64, 64 + 2 + name.size() + 1);
        if (!digest.empty())
            list += digest + "  " + name + "\n";
        WriteAll(disk_ / kChecksumListFile, list);
    };
    // The damage falls in the data, in the header and in the list itself; the last two cases leave
    // the compressed file intact. The offset near the end is worked out here from the disk that
    // SetUp made, before the loop rebuilds it.
    const std::vector<Case> cases = {
        {"a changed byte in the data", "FINGRED.DB", changeByte(40)},
        {"a changed byte near the end", "FCATS.LST",
         changeByte(ReadAll(disk_ / "FCATS.LS_").size() - 3)},
        {"a changed byte", "zeba2", changeByte(30)},
        {"a damaged signature", "zeba2", changeByte(1)},
        {"a damaged length", "FVITS.LST", changeByte(10)},
        {"no line in the list", "zeba.hlp", [&](const fs::path&) { listed("zeba.hlp", ""); }},
        {"another file's digest", "FEATEN.DB",
         [&](const fs::path&) { listed("FEATEN.DB", std::string(64, 'a')); }},
    };
    for (const Case& c : cases) {
        // The disk is made anew for each case, or the damage of earlier cases would add up and the
        // count of 1 would be wrong.
        fs::remove_all(disk_);
        MakeDisk(disk_);
        c.damage(disk_ / CompressedName(c.file));
        const fs::path target = home_ / "ZEBA";
        fs::remove_all(target);
        fs::create_directories(target);
        // What the target holds stays; a program file would be replaced if it were sound.
        if (c.file == "zeba2")
            WriteAll(target / "zeba2", "the program installed before");
        boxes_ = ScriptedBoxes();
        dialog_ = FakeDialog();
        EXPECT_EQ(Run(target.string()), InstallOutcome::Incomplete) << c.what;
        ASSERT_GE(boxes_.boxes.size(), 2u) << c.what;
        // Counted from the end because an old zeba2 in the target brings up a question first. The
        // last box is the count and the one before it names the damaged file.
        EXPECT_EQ(boxes_.boxes[boxes_.boxes.size() - 2].text,
                  c.file + " on the disk is damaged: it was not installed")
            << c.what;
        EXPECT_EQ(boxes_.boxes[boxes_.boxes.size() - 2].caption, "File Install skipped");
        EXPECT_EQ(boxes_.boxes.back().text, "1 of the 8 Files were Not Installed\r\n\nCorrect "
                                            "what was reported and press OK to try again")
            << c.what;
        // The hint to run from the disk's directory would mislead here, as the files were found.
        for (const Box& box : boxes_.boxes)
            EXPECT_EQ(box.text.find("Run Install"), std::string::npos) << c.what;
        if (c.file == "zeba2")
            EXPECT_EQ(ReadAll(target / "zeba2"), "the program installed before") << c.what;
        else
            EXPECT_FALSE(fs::exists(target / c.file)) << c.what;
        // Every other file is there, and no temporary file is left.
        for (const DistributionFile& file : DistributionFiles()) {
            if (file.name != c.file) {
                EXPECT_EQ(ReadAll(target / file.name), Content(file.name)) << c.what;
            }
        }
        // Of the 8 files 7 were installed; with zeba2 damaged its old copy makes 8. A temporary
        // file left behind would make one more.
        EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()),
                  c.file == "zeba2" ? 8 : 7)
            << c.what;
    }
    // The menu still starts whatever it started before.
    EXPECT_TRUE(dde_.executes.empty());
}

TEST_F(InstallFlow, WithoutTheDisksListNothingIsInstalled) {
    fs::remove(disk_ / kChecksumListFile);
    const fs::path target = home_ / "ZEBA";
    EXPECT_EQ(Run(target.string()), InstallOutcome::Stopped);
    EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{
                                  "The list of checksums <" + (disk_ / kChecksumListFile).string() +
                                  "> is missing from the disk: nothing was installed"});
    EXPECT_EQ(boxes_.boxes[0].caption, "Can't Proceed");
    // The target was made before the list was looked for, so the folder is there but holds
    // nothing.
    EXPECT_TRUE(fs::is_empty(target));
    EXPECT_EQ(dialog_.path, target.string());

    // Away from its disk altogether, setup says where to run it.
    fs::remove_all(disk_);
    // An empty folder has no compressed files either, which is what adds the hint to the message;
    // in the run above the files were still there and it was left out.
    fs::create_directories(disk_);
    boxes_ = ScriptedBoxes();
    EXPECT_EQ(Run(target.string()), InstallOutcome::Stopped);
    EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{
                                  "The list of checksums <" + (disk_ / kChecksumListFile).string() +
                                  "> is missing from the disk: nothing was installed\r\n\nRun "
                                  "Install from same Directory as compressed files"});
}

// The files are complete but the menu entry fails, so the outcome is Incomplete and the user can
// press OK again.
TEST_F(InstallFlow, AFailedMenuEntryIsAFailureToldInTheProgramsWords) {
    struct Case {
        std::string what;
        std::function<void()> arrange;
        std::string why;
    };
    // Declared outside the loop because the environment keeps a pointer to it while the flow runs.
    LocalDde absent;
    // The cases depend on their order: the first leaves the environment on the absent service, so
    // the second has to point it back to the recording one before it sets the error.
    const std::vector<Case> cases = {
        {"the menu service is absent", [&] { environment_.dde = &absent; },
         "the desktop's menu could not be reached"},
        {"the menu refuses the entry",
         [&] {
             environment_.dde = &dde_;
             dde_.transactionError = DMLERR_NOTPROCESSED;
         },
         "the menu could not be written"},
    };
    for (const Case& c : cases) {
        // The case is a reference into the vector, so its address less the start gives its index:
        // ZEBA0, then ZEBA1. A new target for each case keeps the question about existing files
        // from adding a box.
        const fs::path target = home_ / ("ZEBA" + std::to_string(&c - cases.data()));
        c.arrange();
        boxes_ = ScriptedBoxes();
        dialog_ = FakeDialog();
        EXPECT_EQ(Run(target.string()), InstallOutcome::Incomplete) << c.what;
        EXPECT_EQ(boxes_.Texts(),
                  std::vector<std::string>{
                      "The menu entry Zeba V2 under Tavrel could not be made: " + c.why +
                      "\r\n\nThe files are installed in " + target.string() +
                      "; correct the cause and press OK to try again"})
            << c.what;
        EXPECT_EQ(boxes_.boxes[0].caption, "Zeba 2");
        EXPECT_TRUE(boxes_.boxes[0].ownedByDialog);
        EXPECT_EQ(dialog_.closed, 0);
        EXPECT_EQ(dialog_.path, target.string());
        // The gauge is full despite the failure, as it measures the files and not the menu entry.
        EXPECT_EQ(dialog_.gauge.back(), 100);
        ExpectAllInstalled(target);
    }
}
