/*
 * Tests DdeProgMan, which turns calls into bracketed command strings, and ProgManService, which
 * turns those strings into menu files. A call travels as one zero-terminated string through a Dde
 * object to a server, and an error code coming back ends as a box in ScriptedBoxes and a return
 * value of 0. RecordingDde replaces the transport to capture strings and inject errors; LocalDde
 * connects the client to a real or small hand-made server. The Dde object and the boxes are
 * declared before the client, so they outlive it. A group must be created before items are added,
 * since they go into the service's current group.
 */
#include "setup/core/dde_prog_man.h"
#include "setup/core/local_dde.h"
#include "setup/core/prog_man_service.h"
#include "setup_fixture.h"

// The program-group client's command strings and error reports, and the service that turns
// them into the desktop's menu.

namespace {

const std::string kNotEstablished = "DMLERR_NO_CONV_ESTABLISHED 0x400a  ddeml.h";

} // namespace

TEST(DdeProgManCommands, EachOperationSendsItsStringWithTheTerminatingZero) {
    // The expected string is written without its terminating zero; WithZero adds it when the two
    // are compared.
    struct Case {
        std::function<int(DdeProgMan&)> call;
        std::string sent;
    };
    // Optional arguments appear only when given, and no trailing commas stand in for the rest.
    // Titles and the shortcut key are quoted by the client, but paths go out as passed, so a
    // caller has to quote a difficult path itself. ShowGroup has a space after its comma where the
    // others have none, and the comparison is exact.
    const std::vector<Case> cases = {
        {[](DdeProgMan& p) { return p.CreateGroup("Tavrel"); }, "[CreateGroup(\"Tavrel\")]"},
        {[](DdeProgMan& p) { return p.CreateGroup("Tavrel", "tavrel.grp"); },
         "[CreateGroup(\"Tavrel\",tavrel.grp)]"},
        {[](DdeProgMan& p) { return p.ShowGroup("Tavrel", 1); }, "[ShowGroup(\"Tavrel\", 1)]"},
        {[](DdeProgMan& p) { return p.ShowGroup("Tavrel", 8); }, "[ShowGroup(\"Tavrel\", 8)]"},
        {[](DdeProgMan& p) { return p.DeleteGroup("Tavrel"); }, "[DeleteGroup(\"Tavrel\")]"},
        {[](DdeProgMan& p) { return p.Reload("Tavrel"); }, "[Reload(\"Tavrel\")]"},
        {[](DdeProgMan& p) { return p.AddItem("C:\\ZEBA\\zeba2"); }, "[AddItem(C:\\ZEBA\\zeba2)]"},
        {[](DdeProgMan& p) { return p.AddItem("C:\\ZEBA\\zeba2", "Zeba V2"); },
         "[AddItem(C:\\ZEBA\\zeba2,\"Zeba V2\")]"},
        {[](DdeProgMan& p) { return p.AddItem("/z/zeba2", "Zeba V2", "/z/i.png"); },
         "[AddItem(/z/zeba2,\"Zeba V2\",/z/i.png)]"},
        {[](DdeProgMan& p) { return p.AddItem("/z/zeba2", "Zeba V2", "/z/i.png", 3); },
         "[AddItem(/z/zeba2,\"Zeba V2\",/z/i.png,3)]"},
        {[](DdeProgMan& p) { return p.AddItem("/z/zeba2", "Zeba V2", "/z/i.png", 3, 10, 20); },
         "[AddItem(/z/zeba2,\"Zeba V2\",/z/i.png,3,10,20)]"},
        {[](DdeProgMan& p) {
             return p.AddItem("/z/zeba2", "Zeba V2", "/z/i.png", 3, 10, 20, "/z");
         },
         "[AddItem(/z/zeba2,\"Zeba V2\",/z/i.png,3,10,20,/z)]"},
        {[](DdeProgMan& p) {
             return p.AddItem("/z/zeba2", "Zeba V2", "/z/i.png", 3, 10, 20, "/z", "Ctrl+Z");
         },
         "[AddItem(/z/zeba2,\"Zeba V2\",/z/i.png,3,10,20,/z,\"Ctrl+Z\")]"},
        {[](DdeProgMan& p) {
             return p.AddItem("/z/zeba2", "Zeba V2", "/z/i.png", 3, 10, 20, "/z", "Ctrl+Z", 1);
         },
         "[AddItem(/z/zeba2,\"Zeba V2\",/z/i.png,3,10,20,/z,\"Ctrl+Z\",1)]"},
        {[](DdeProgMan& p) { return p.ReplaceItem("Zeba V2"); }, "[ReplaceItem(\"Zeba V2\")]"},
        {[](DdeProgMan& p) { return p.DeleteItem("Zeba V2"); }, "[DeleteItem(\"Zeba V2\")]"},
        {[](DdeProgMan& p) { return p.ExecuteCommand("[Reload]"); }, "[Reload]"},
        {[](DdeProgMan& p) { return p.ExitProgman(true); }, "[ExitProgman(1)]"},
        {[](DdeProgMan& p) { return p.ExitProgman(false); }, "[ExitProgman(0)]"},
        // A '"' of the title's own is doubled, so the title cannot end its string early.
        {[](DdeProgMan& p) { return p.AddItem("/z/zeba2", "Zeba \"V2\")]"); },
         "[AddItem(/z/zeba2,\"Zeba \"\"V2\"\")]\")]"},
    };
    for (const Case& c : cases) {
        RecordingDde dde;
        ScriptedBoxes boxes;
        {
            // The inner scope destroys the client before the counts below are read, so whatever
            // its destructor releases is included in them.
            DdeProgMan progMan(dde, boxes);
            EXPECT_EQ(c.call(progMan), 1) << c.sent;
        }
        // Exactly one transaction per call, its zero included, with a timeout of 1000. The two
        // PROGMAN strings are the service and the topic, and the single disconnect and
        // uninitialize show that each call's conversation is closed once.
        EXPECT_EQ(dde.executes, std::vector<std::string>{WithZero(c.sent)});
        EXPECT_EQ(dde.timeouts, std::vector<unsigned>{1000});
        EXPECT_EQ(dde.strings, (std::vector<std::string>{"PROGMAN", "PROGMAN"}));
        EXPECT_TRUE(boxes.boxes.empty()) << c.sent;
        EXPECT_EQ(dde.disconnects, 1);
        EXPECT_EQ(dde.uninitializes, 1);
    }
}

TEST(DdeProgManCommands, AShowCommandOutsideOneToEightSendsNothing) {
    RecordingDde dde;
    ScriptedBoxes boxes;
    DdeProgMan progMan(dde, boxes);
    // 0 and 9 lie just outside the allowed 1 to 8. The check comes before any connection is made,
    // and no box appears, so the return value of 0 is the caller's only sign of the refusal.
    EXPECT_EQ(progMan.ShowGroup("Tavrel", 0), 0);
    EXPECT_EQ(progMan.ShowGroup("Tavrel", 9), 0);
    EXPECT_TRUE(dde.executes.empty());
    EXPECT_EQ(dde.connects, 0);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST(DdeProgManErrors, OnlyTheShellsOwnExitMayTimeOut) {
    RecordingDde dde;
    // The same timeout is given to every transaction of this test, so the different outcomes come
    // from the operation alone: ExitProgman counts it as success, CreateGroup fails and reports
    // it.
    dde.transactionError = DMLERR_EXECACKTIMEOUT;
    ScriptedBoxes boxes;
    DdeProgMan progMan(dde, boxes);
    EXPECT_EQ(progMan.ExitProgman(true), 1);
    EXPECT_EQ(progMan.ExitProgman(false), 1);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(progMan.CreateGroup("Tavrel"), 0);
    // An ASSERT, because boxes[0] would be read out of range if there were none. A size of 1 also
    // confirms that neither ExitProgman call added a box.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "DMLERR_EXECACKTIMEOUT  0x4005  ddeml.h\nA request for a "
                                   "synchronous execute transaction has timed out.");
    EXPECT_EQ(boxes.boxes[0].caption, "DDEML Error");
}

TEST(DdeProgManErrors, EachFailingStepIsReportedAsItsTableSays) {
    struct Case {
        // One error for each step of a call; 0 lets that step succeed. Each case sets just one, so
        // it shows which step's table produced the text.
        unsigned initializeError, connectError, transactionError;
        std::string text, caption;
    };
    // The steps have separate tables, so one code can read differently: DMLERR_SYS_ERROR is named
    // when initializing fails, but is an unknown case when a transaction does. Merging the tables
    // would change these texts.
    const std::vector<Case> cases = {
        {DMLERR_DLL_USAGE, 0, 0, DdeErrorText(DMLERR_DLL_USAGE), "DDEML Error"},
        {DMLERR_SYS_ERROR, 0, 0, "DMLERR_SYS_ERROR 0x400f  ddeml.h", "DDEML Error"},
        {DMLERR_BUSY, 0, 0, "Unknown case.", "General Error"},
        {0, DMLERR_NO_CONV_ESTABLISHED, 0, kNotEstablished, "DDEML Error"},
        {0, DMLERR_BUSY, 0, "Unknown case.", "General Error"},
        {0, 0, DMLERR_NOTPROCESSED, "DMLERR_NOTPROCESSED 0x4009  ddeml.h", "DDEML Error"},
        {0, 0, DMLERR_SYS_ERROR, "Unknown case.", "General Error"},
    };
    for (const Case& c : cases) {
        RecordingDde dde;
        dde.initializeError = c.initializeError;
        dde.connectError = c.connectError;
        dde.transactionError = c.transactionError;
        ScriptedBoxes boxes;
        DdeProgMan progMan(dde, boxes);
        EXPECT_EQ(progMan.CreateGroup("Tavrel"), 0) << c.text;
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.text;
        EXPECT_EQ(boxes.boxes[0].text, c.text);
        EXPECT_EQ(boxes.boxes[0].caption, c.caption);
        EXPECT_FALSE(boxes.boxes[0].ownedByDialog);
        EXPECT_EQ(boxes.boxes[0].icon, BoxIcon::None);
    }
    ScriptedBoxes boxes;
    RecordingDde dde;
    DdeProgMan progMan(dde, boxes);
    // Called directly, with no failing step before them, to reach the fallbacks: an unknown
    // general error gives an empty text and says so in its caption, while an unknown DDE code says
    // so in its text.
    progMan.ReportGeneralError(7);
    progMan.ReportDdeError(0x4007);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"", "Unknown case."}));
    EXPECT_EQ(boxes.boxes[0].caption, "Unknown case in General Error module");
}

TEST(DdeProgManErrors, AnAbsentServiceIsReportedOnEveryTry) {
    // No server is registered, so every connection fails. Three calls must give three boxes: the
    // client does not remember a failure but tries again and reports again.
    LocalDde dde;
    ScriptedBoxes boxes;
    DdeProgMan progMan(dde, boxes);
    EXPECT_EQ(progMan.CreateGroup("Tavrel"), 0);
    EXPECT_EQ(progMan.AddItem("/z/zeba2", "Zeba V2"), 0);
    EXPECT_EQ(progMan.RequestGroups(), 0);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{kNotEstablished, kNotEstablished, kNotEstablished}));
}

class ProgManServiceTest : public ScratchTest {
protected:
    void SetUp() override {
        // An override replaces the base SetUp, so it has to be called by hand, and first, because
        // the folders below are built from root_.
        ScratchTest::SetUp();
        dirs_ = {(root_ / "data").string(), (root_ / "config").string()};
        service_ = std::make_unique<ProgManService>(XdgMenu(dirs_), Icon());
        // The service is registered by raw pointer and stays owned by service_.
        dde_.RegisterServer("PROGMAN", "PROGMAN", service_.get());
    }

    // A picture per size, told apart by its bytes.
    static IconSet Icon() {
        // The bytes are short texts such as "PNG 16", not real pictures. That works because the
        // service writes them out without decoding, and it lets a picture stored under the wrong
        // size be noticed.
        IconSet icon;
        for (const int size : kIconSizes)
            icon.pngs.emplace_back(size, "PNG " + std::to_string(size));
        icon.svg = "<svg/>";
        return icon;
    }

    fs::path Entry(const std::string& title) const {
        return XdgMenu(dirs_).EntryFile("Tavrel", title);
    }

    // desktop-file-validate's verdict: empty when it has nothing to say.
    static std::string Validate(const fs::path& file) {
        // The output goes to a file beside the one checked and is removed after reading, so folder
        // contents stay as they were. The quotes keep the shell from splitting the path, which
        // must hold no single quote of its own.
        const std::string out = file.string() + ".validate";
        const std::string command =
            "desktop-file-validate '" + file.string() + "' > '" + out + "' 2>&1";
        const int status = std::system(command.c_str());
        const std::string said = ReadAll(out);
        fs::remove(out);
        // Warnings count as well: the result is empty only if the tool both succeeds and stays
        // silent. A failure without output still returns "failed: ", so it cannot pass for a clean
        // verdict.
        return status == 0 ? said : "failed: " + said;
    }

    XdgDirs dirs_;
    // Members are destroyed in reverse order, so dde_, which holds a pointer to the service, goes
    // before it. Keep service_ declared ahead of dde_.
    std::unique_ptr<ProgManService> service_;
    LocalDde dde_;
    ScriptedBoxes boxes_;
};

TEST_F(ProgManServiceTest, TheGroupAndItemBecomeAMenuFolderAndAValidEntry) {
    {
        DdeProgMan progMan(dde_, boxes_);
        EXPECT_EQ(progMan.CreateGroup("Tavrel"), 1);
        EXPECT_EQ(progMan.AddItem("/home/u/ZEBA2/zeba2", "Zeba V2"), 1);
    }
    EXPECT_TRUE(boxes_.boxes.empty());
    // The whole file is compared, so the order of the keys counts too. Only the command and title
    // were given: Path is the command's folder, and Icon is a bare name without an extension, for
    // the icon theme to look up in the sizes checked below.
    EXPECT_EQ(ReadAll(root_ / "data/applications/tavrel-zeba-v2.desktop"),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Zeba V2\n"
              "Exec=\"/home/u/ZEBA2/zeba2\"\nPath=/home/u/ZEBA2\nIcon=tavrel-zeba-v2\n"
              "Terminal=false\nCategories=Office;\n");
    // The icon in every size of the theme, and scalable.
    for (const int size : {16, 32, 48, 64, 128}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        EXPECT_EQ(ReadAll(root_ / "data/icons/hicolor" / folder / "apps/tavrel-zeba-v2.png"),
                  "PNG " + std::to_string(size));
    }
    EXPECT_EQ(ReadAll(root_ / "data/icons/hicolor/scalable/apps/tavrel-zeba-v2.svg"), "<svg/>");
    EXPECT_EQ(ReadAll(root_ / "data/desktop-directories/tavrel-tavrel.directory"),
              "[Desktop Entry]\nType=Directory\nVersion=1.0\nName=Tavrel\n"
              "X-ProgMan-Group=true\n");
    const std::string menu = ReadAll(root_ / "config/menus/applications-merged/tavrel-tavrel.menu");
    EXPECT_NE(menu.find("<Directory>tavrel-tavrel.directory</Directory>"), std::string::npos);
    EXPECT_NE(menu.find("<Filename>tavrel-zeba-v2.desktop</Filename>"), std::string::npos);
    EXPECT_EQ(Validate(Entry("Zeba V2")), "");
    EXPECT_EQ(Validate(root_ / "data/desktop-directories/tavrel-tavrel.directory"), "");
}

TEST_F(ProgManServiceTest, AnyTargetPathStaysOneArgumentThatRunsTheProgram) {
    struct Case {
        std::string folder;
        std::string exec;
        std::string path;
    };
    // Exec is escaped twice: first a backslash before each quote, backslash, dollar sign and
    // backtick inside the quoted word, then every backslash doubled as in any string value. The
    // folder a\b becomes a\\b and then a\\\\b. Path gets the second step only, hence a\\b. The
    // literals here double each backslash once more for C++.
    const std::vector<Case> cases = {
        {"/home/u/My Programs", "\"/home/u/My Programs/zeba2\"", "/home/u/My Programs"},
        {"/home/u/say \"hi\"", "\"/home/u/say \\\\\"hi\\\\\"/zeba2\"", "/home/u/say \"hi\""},
        {"/home/u/a\\b", "\"/home/u/a\\\\\\\\b/zeba2\"", "/home/u/a\\\\b"},
        {"/home/u/$HOME `x`", "\"/home/u/\\\\$HOME \\\\`x\\\\`/zeba2\"", "/home/u/$HOME `x`"},
        {"/home/u/(x)],y;z", "\"/home/u/(x)],y;z/zeba2\"", "/home/u/(x)],y;z"},
    };
    for (const Case& c : cases) {
        {
            DdeProgMan progMan(dde_, boxes_);
            EXPECT_EQ(progMan.CreateGroup("Tavrel"), 1);
            // ProgManCommandLine makes the path one argument of the command string. Passed bare, a
            // quote or bracket in the folder name would be taken as part of the command's own
            // syntax and the item refused.
            EXPECT_EQ(progMan.AddItem(ProgManCommandLine(c.folder + "/zeba2"), "Zeba V2"), 1)
                << c.folder;
        }
        const std::string entry = ReadAll(Entry("Zeba V2"));
        // The line breaks on both sides make this match a whole line, so extra text after the
        // value would fail.
        EXPECT_NE(entry.find("\nExec=" + c.exec + "\n"), std::string::npos) << entry;
        EXPECT_NE(entry.find("\nPath=" + c.path + "\n"), std::string::npos) << entry;
        EXPECT_EQ(Validate(Entry("Zeba V2")), "") << c.folder;
        const std::vector<MenuItem> items = XdgMenu(dirs_).Items("Tavrel");
        // Every round adds the same title, so one item means the entry was replaced, not added
        // again. Its command, read back, must be the original path as a single word with both
        // escapings undone.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].command, std::vector<std::string>{c.folder + "/zeba2"});
    }
    EXPECT_TRUE(boxes_.boxes.empty());
}

// The entries as the desktop's launchers start them: each must run its own program in its folder.
TEST_F(ProgManServiceTest, EveryEntryStartsItsProgramUnderTheLaunchers) {
    // gio is required and the test is skipped without it; the KDE launchers join in only where
    // they are installed.
    std::vector<std::vector<std::string>> launchers = {{"gio", "launch"}};
    for (const char* kde : {"kioclient", "kioclient5"}) {
        if (std::system((std::string("command -v ") + kde + " > /dev/null").c_str()) == 0)
            launchers.push_back({kde, "exec"});
    }
    if (std::system("command -v gio > /dev/null") != 0)
        GTEST_SKIP() << "gio is not installed";
    const fs::path ran = root_ / "ran";
    // Besides the characters special to Exec, the list has a single quote, which a shell would
    // trip over, and a name in UTF-8 bytes beyond ASCII.
    for (const std::string name : {"My Programs", "say \"hi\"", "a\\b", "$HOME `x`", "(x)],y;z",
                                   "it's", "\xc3\xa9t\xc3\xa9"}) {
        const fs::path folder = root_ / "programs" / name;
        WriteAll(folder / "zeba2", "#!/bin/sh\nprintf '%s' \"$0|$PWD\" > '" + ran.string() + "'\n");
        fs::permissions(folder / "zeba2", fs::perms::owner_all);
        {
            DdeProgMan progMan(dde_, boxes_);
            ASSERT_EQ(progMan.CreateGroup("Tavrel"), 1);
            ASSERT_EQ(progMan.AddItem(ProgManCommandLine((folder / "zeba2").string()), "Zeba V2"),
                      1)
                << name;
        }
        for (const std::vector<std::string>& launcher : launchers) {
            // Removed before each launch, or the record of the previous launcher would pass for
            // this one's.
            fs::remove(ran);
            const std::string command = launcher[0] + " " + launcher[1] + " '" +
                                        Entry("Zeba V2").string() + "' > /dev/null 2>&1";
            EXPECT_EQ(std::system(command.c_str()), 0) << launcher[0] << " " << name;
            // A launcher may return before the program has run, so this polls for up to 100 * 20
            // ms = 2 s. The extra sleep afterwards is needed because the shell creates the file
            // before printf fills it, and reading at once could find it empty.
            for (int wait = 0; wait < 100 && !fs::exists(ran); ++wait)
                usleep(20000);
            usleep(20000);
            EXPECT_EQ(ReadAll(ran), (folder / "zeba2").string() + "|" + folder.string())
                << launcher[0] << " " << name;
        }
    }
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(ProgManServiceTest, ATitleWithQuotesAndBracketsIsKeptWhole) {
    DdeProgMan progMan(dde_, boxes_);
    progMan.CreateGroup("Tavrel");
    EXPECT_EQ(progMan.AddItem("/z/zeba2", "Zeba \"V2\") ]"), 1);
    // The title's punctuation is left out of the file name, so this title and plain "Zeba V2" lead
    // to the same entry file, while Name keeps every character.
    EXPECT_NE(ReadAll(Entry("Zeba V2")).find("\nName=Zeba \"V2\") ]\n"), std::string::npos);
    EXPECT_EQ(Validate(Entry("Zeba V2")), "");
}

TEST_F(ProgManServiceTest, ACommandThatDoesNotParseOrRunsSomethingElseIsRefused) {
    const std::vector<std::string> refused = {
        // An unquoted command line that carries the string's own characters.
        "[AddItem(/home/u/a)b/zeba2,\"Zeba V2\")]",
        "[AddItem(/home/u/a\"b/zeba2,\"Zeba V2\")]",
        "[AddItem(/home/u/a]b/zeba2,\"Zeba V2\")]",
        // Not a full path: it would run whatever the search path finds.
        "[AddItem(zeba2,\"Zeba V2\")]",
        "[AddItem(\"\",\"Zeba V2\")]",
        "[AddItem(/z/zeba2,\"Zeba\nV2\")]",
        "[AddItem(/z/zeba2,\"Zeba V2)]",
        "[AddItem(/z/zeba2,\"Zeba V2\")",
        "[AddItem(/z/zeba2,\"Zeba V2\")] trailing",
        // The launchers look for a program with "%%" in its name and find none.
        "[AddItem(/home/u/50%/zeba2,\"Zeba V2\")]",
        "[AddItem(\"/home/u/50%/zeba2\",\"Zeba V2\")]",
        "[NoSuchCommand(1)]",
        "",
    };
    for (const std::string& command : refused) {
        ScriptedBoxes boxes;
        {
            DdeProgMan progMan(dde_, boxes);
            // Creating the group succeeds in every round, so the one box that follows can only
            // come from the refused command and not from a missing group.
            ASSERT_EQ(progMan.CreateGroup("Tavrel"), 1);
            EXPECT_EQ(progMan.ExecuteCommand(command), 0) << command;
        }
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"DMLERR_NOTPROCESSED 0x4009  ddeml.h"})
            << command;
        // Not even the folder exists, so a command is refused before anything is written for it.
        EXPECT_FALSE(fs::exists(root_ / "data/applications")) << command;
    }
    // An item needs a group to go to.
    ProgManService fresh{XdgMenu(dirs_), IconSet()};
    // The group's files are already on disk from the loop, yet a new service refuses the item: the
    // current group is the service's own state, set by a command and not read back from the
    // folders. Called directly, the service returns the error code and no box is involved.
    EXPECT_EQ(fresh.Execute(WithZero("[AddItem(/z/zeba2,\"Zeba V2\")]")), DMLERR_NOTPROCESSED);
}

TEST_F(ProgManServiceTest, GroupsAreListedAndTheirItemsReadBackThenDeleted) {
    DdeProgMan progMan(dde_, boxes_);
    // Items go to the group created last, so both land in Tavrel. They are listed in the order
    // they were added, not by name: Zeba V2 comes before Other.
    progMan.CreateGroup("Big Tavrel");
    progMan.CreateGroup("Tavrel");
    progMan.AddItem("/z/zeba2", "Zeba V2");
    progMan.AddItem("/z/other", "Other");
    EXPECT_EQ(progMan.RequestGroups(), 1);
    EXPECT_EQ(progMan.GroupData(), "Big Tavrel\r\nTavrel\r\n");
    EXPECT_EQ(progMan.ListGroupItems("Tavrel"), 1);
    EXPECT_EQ(progMan.GroupData(), "Zeba V2\r\nOther\r\n");
    // Only a whole line of the list names a group.
    EXPECT_EQ(progMan.RequestGroup("Big"), 0);
    EXPECT_EQ(progMan.RequestGroup("avrel"), 0);

    EXPECT_EQ(progMan.DeleteItem("Other"), 1);
    EXPECT_FALSE(fs::exists(Entry("Other")));
    EXPECT_EQ(progMan.ListGroupItems("Tavrel"), 1);
    EXPECT_EQ(progMan.GroupData(), "Zeba V2\r\n");
    // Deleting the group takes its remaining item along, with the entry, the icons and the menu
    // file, but leaves the other group in the list.
    EXPECT_EQ(progMan.DeleteGroup("Tavrel"), 1);
    EXPECT_FALSE(fs::exists(Entry("Zeba V2")));
    EXPECT_FALSE(fs::exists(root_ / "data/icons/hicolor/16x16/apps/tavrel-zeba-v2.png"));
    EXPECT_FALSE(fs::exists(root_ / "data/icons/hicolor/scalable/apps/tavrel-zeba-v2.svg"));
    EXPECT_FALSE(fs::exists(root_ / "config/menus/applications-merged/tavrel-tavrel.menu"));
    EXPECT_EQ(progMan.RequestGroups(), 1);
    EXPECT_EQ(progMan.GroupData(), "Big Tavrel\r\n");
    EXPECT_TRUE(boxes_.boxes.empty());
}

TEST(ListGroupItems, AGroupWithNoItemsAndACutShortDescriptionReadNoFurther) {
    // Answers every request except the group list with the given bytes, so a test can hand the
    // client a description that a real service would not send.
    class OneGroup : public DdeServer {
    public:
        explicit OneGroup(std::string description) : m_description(std::move(description)) {}
        unsigned Execute(const std::string&) override { return 0; }
        std::optional<std::string> Request(const std::string& item) override {
            // The zero is appended as a character because a string built from a literal would stop
            // before it.
            if (item == "Groups")
                return std::string("G\r\n") + '\0';
            return m_description;
        }

    private:
        std::string m_description;
    };
    // The second description has neither a closing quote nor a final zero, so reading has to stop
    // at the end of the data and keeps the title as far as it got. The third has the same 1,1 in
    // its head but two item lines, and both are read: the lines decide, not those numbers.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {std::string("\"G\",g.grp,0,1\r\n") + '\0', ""},
        {"\"G\",g.grp,1,1\r\n\"Zeba", "Zeba\r\n"},
        {std::string("\"G\",g.grp,1,1\r\n\"A\",x\r\n\"B\",y\r\n") + '\0', "A\r\nB\r\n"},
    };
    for (const auto& [description, titles] : cases) {
        OneGroup server(description);
        LocalDde dde;
        dde.RegisterServer("PROGMAN", "PROGMAN", &server);
        ScriptedBoxes boxes;
        DdeProgMan progMan(dde, boxes);
        EXPECT_EQ(progMan.ListGroupItems("G"), 1);
        EXPECT_EQ(progMan.GroupData(), titles);
    }
}

TEST(DdeProgManCallback, DisconnectAndErrorNotificationsAreShown) {
    // Accepts every command and has no data for any request, which is all that an open
    // conversation needs here.
    class Quiet : public DdeServer {
    public:
        unsigned Execute(const std::string&) override { return 0; }
        std::optional<std::string> Request(const std::string&) override { return std::nullopt; }
    } server;
    LocalDde dde;
    dde.RegisterServer("PROGMAN", "PROGMAN", &server);
    ScriptedBoxes boxes;
    DdeProgMan progMan(dde, boxes);
    // This call opens the conversation; without one, unregistering the server would have no client
    // to notify.
    EXPECT_EQ(progMan.Reload("Tavrel"), 1);
    // Taking the server away ends the conversation from its side and brings up the first box. The
    // error notice is then delivered by calling the callback directly.
    dde.UnregisterServer(&server);
    progMan.Callback(XTYP_ERROR);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Disconnected.", "A critical DDE error has occured."}));
    EXPECT_EQ(boxes.boxes[0].caption, "Notice");
    EXPECT_EQ(boxes.boxes[1].caption, "Error");
    EXPECT_EQ(boxes.boxes[0].icon, BoxIcon::Information);
    EXPECT_FALSE(boxes.boxes[0].ownedByDialog);
}
