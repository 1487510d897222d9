/*
 * Checks ProfileFile, which reads and writes INI files, and WinIniPath, which picks the place of
 * win.ini. Most tests put raw bytes into a temporary file, go through a ProfileFile, and compare
 * either the values or the whole file afterwards. Whole files are compared because writing must
 * keep the lines it does not own and must change nothing when it refuses.
 */
#include "platform/profile_file.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

class ProfileFileTest : public ::testing::Test {
protected:
    QString path(const char* name = "test.ini") const { return dir.filePath(name); }

    void write(const QByteArray& content, const char* name = "test.ini") const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray read(const char* name = "test.ini") const {
        QFile file(path(name));
        // The marker keeps a missing file apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<absent>");
    }

    QTemporaryDir dir;
};

// The text mixes CR LF, LF and a lone CR as line ends, and all three must end a line. The section
// [size] appears again at the end with x=99, but the first one wins and x stays 12.
TEST_F(ProfileFileTest, ReadsValuesWithOldRules) {
    write("; comment\r\n"
          "top=outside any section\r\n"
          "[SIZE]\r\n"
          "x=12\r\n"
          "  CX = 640  \r\n"
          "name = FEATEN.DB\n"
          "empty=\r"
          "[File]\n"
          "Current=C:\\DATA\\LOG.DB\r\n"
          "[size]\r\n"
          "x=99\r\n");
    ProfileFile ini(path());
    EXPECT_EQ(ini.GetInt("SIZE", "x", -1), 12);
    EXPECT_EQ(ini.GetInt("size", "cx", -1), 640) << "section and key ignore case";
    EXPECT_EQ(ini.GetString("SIZE", "NAME", "def"), "FEATEN.DB") << "blanks around dropped";
    EXPECT_EQ(ini.GetString("SIZE", "empty", "def"), "") << "present but empty is not absent";
    EXPECT_EQ(ini.GetString("FILE", "current", "def"), "C:\\DATA\\LOG.DB");
    EXPECT_EQ(ini.GetString("SIZE", "missing", "def"), "def");
    EXPECT_EQ(ini.GetString("NOSECTION", "x", "def"), "def");
    EXPECT_EQ(ini.GetString("", "top", "def"), "def") << "keys before any section belong nowhere";
    // The last argument is the greatest number of characters returned: five of them leave C:\DA.
    EXPECT_EQ(ini.GetString("FILE", "Current", "", 5), "C:\\DA") << "cut to the buffer";
}

struct IntCase {
    const char* value;
    int expected;
};

// Found by GoogleTest through the argument's type; it prints the value in quotes, which keeps the
// empty string visible.
void PrintTo(const IntCase& c, std::ostream* os) {
    *os << '"' << c.value << '"';
}

class ProfileIntTest : public ProfileFileTest, public ::testing::WithParamInterface<IntCase> {};

// The default 77 is expected in no case: a key that is present but holds no number gives 0, and
// only a missing key gives the default.
TEST_P(ProfileIntTest, ParsesLeadingNumber) {
    write(QByteArray("[S]\r\nk=") + GetParam().value + "\r\n");
    EXPECT_EQ(ProfileFile(path()).GetInt("S", "k", 77), GetParam().expected) << GetParam().value;
}

// Numbers out of range stop at the limits of int. The lowest is written as a subtraction because
// 2147483648 does not fit an int, so its negation would have a wider type.
INSTANTIATE_TEST_SUITE_P(Values, ProfileIntTest,
                         ::testing::Values(IntCase{"42", 42}, IntCase{"-7", -7}, IntCase{"+3", 3},
                                           IntCase{"12abc", 12}, IntCase{"abc", 0}, IntCase{"", 0},
                                           IntCase{"99999999999999", 2147483647},
                                           IntCase{"-99999999999999", -2147483647 - 1}));

TEST_F(ProfileFileTest, MissingEmptyBinaryAndLongFilesGiveDefaults) {
    ProfileFile missing(path("absent.ini"));
    EXPECT_EQ(missing.GetString("S", "k", "def"), "def");
    EXPECT_EQ(missing.GetInt("S", "k", 5), 5);

    write("", "empty.ini");
    EXPECT_EQ(ProfileFile(path("empty.ini")).GetInt("S", "k", 5), 5);

    QByteArray binary;
    // As 37 is odd, the low byte runs through all 256 values every 256 steps, so zero bytes, line
    // ends and brackets all occur.
    for (int i = 0; i < 4096; ++i)
        binary.append(char((i * 37) & 0xFF));
    write(binary, "binary.ini");
    EXPECT_EQ(ProfileFile(path("binary.ini")).GetString("S", "k", "def"), "def");

    // One line of a mebibyte: the key after it must still be found, and its own value is cut to
    // the ten characters asked for.
    QByteArray longLine = "[S]\r\nk=" + QByteArray(1 << 20, 'x') + "\r\nj=2\r\n";
    write(longLine, "long.ini");
    ProfileFile longFile(path("long.ini"));
    EXPECT_EQ(longFile.GetInt("S", "j", 0), 2);
    EXPECT_EQ(longFile.GetString("S", "k", "", 10), "xxxxxxxxxx");

    // The key is really there, but behind more than MaxFileSize bytes. Such a file reads as if it
    // had no keys, and a write fails, since it would otherwise lose the content that was not read.
    write(QByteArray(ProfileFile::MaxFileSize + 10, '\n') + "[S]\nk=1\n", "huge.ini");
    EXPECT_EQ(ProfileFile(path("huge.ini")).GetInt("S", "k", 5), 5);
    EXPECT_FALSE(ProfileFile(path("huge.ini")).WriteString("S", "k", "2"))
        << "a file that is no profile is never replaced";
}

// The directories sub/dir do not exist yet and are made by the first write. A new section is set
// off by an empty line, a new key goes to the end of its section.
TEST_F(ProfileFileTest, WritesNewFileWithCrLf) {
    ProfileFile ini(path("sub/dir/new.ini"));
    ASSERT_TRUE(ini.WriteString("SIZE", "x", "10"));
    ASSERT_TRUE(ini.WriteString("SIZE", "y", "20"));
    ASSERT_TRUE(ini.WriteString("FILE", "Current", "FEATEN.DB"));
    QFile file(path("sub/dir/new.ini"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "[SIZE]\r\nx=10\r\ny=20\r\n\r\n[FILE]\r\nCurrent=FEATEN.DB\r\n");
}

// The key takes the spelling of the call, so X=1 becomes x=-4, while the section keeps its own.
// Reopen goes after cy=3, before the empty line. All line ends become CR LF, and bytes that are
// not text pass through.
TEST_F(ProfileFileTest, RewritesKeyInPlaceAndKeepsOtherLines) {
    write("; keep me\n[SIZE]\nX=1\ncy=3\n\n[OTHER]\nx=5\n\xff\xfe raw bytes\n");
    ProfileFile ini(path());
    ASSERT_TRUE(ini.WriteString("size", "x", "-4"));
    ASSERT_TRUE(ini.WriteString("SIZE", "Reopen", "2"));
    EXPECT_EQ(read(), "; keep me\r\n[SIZE]\r\nx=-4\r\ncy=3\r\nReopen=2\r\n\r\n[OTHER]\r\nx=5\r\n"
                      "\xff\xfe raw bytes\r\n");
    EXPECT_EQ(ini.GetInt("SIZE", "x", 0), -4);
    EXPECT_EQ(ini.GetInt("OTHER", "x", 0), 5);
}

// A line break in a value would start lines of its own, an equals sign would end the key early,
// and a bracket would end the section name. Each is refused before the file is touched.
TEST_F(ProfileFileTest, RefusesNamesAndValuesThatWouldBreakTheLayout) {
    write("[S]\r\nk=1\r\n");
    ProfileFile ini(path());
    EXPECT_FALSE(ini.WriteString("S", "k", "2\r\n[EVIL]\r\nx=1"));
    EXPECT_FALSE(ini.WriteString("S", "a=b", "1"));
    EXPECT_FALSE(ini.WriteString("S]", "k", "1"));
    EXPECT_FALSE(ini.WriteString("", "k", "1"));
    EXPECT_FALSE(ini.WriteString("S", " ", "1"));
    EXPECT_EQ(read(), "[S]\r\nk=1\r\n");
}

TEST_F(ProfileFileTest, SeveralKeysInOneWriteOrNoneAtAll) {
    write("[SIZE]\r\nx=1\r\n");
    ProfileFile ini(path());
    ASSERT_TRUE(ini.WriteStrings("SIZE", {{"x", "7"}, {"y", "8"}, {"Reopen", "0"}}));
    EXPECT_EQ(read(), "[SIZE]\r\nx=7\r\ny=8\r\nReopen=0\r\n");
    // The second pair is bad, so the good first one is not written either: x stays 7 and does not
    // become 9.
    EXPECT_FALSE(ini.WriteStrings("SIZE", {{"x", "9"}, {"a=b", "1"}}));
    EXPECT_EQ(read(), "[SIZE]\r\nx=7\r\ny=8\r\nReopen=0\r\n");
}

TEST_F(ProfileFileTest, UnwritableFileReportsFailure) {
    write("not a directory", "plain");
    // A plain file stands where a directory is needed, so the path cannot be made. This fails
    // whatever the user's rights are.
    EXPECT_FALSE(ProfileFile(path("plain") + "/x.ini").WriteString("S", "k", "1"));
}

TEST(WinIniPath, EnvironmentOverridesAndDefaultIsUserConfig) {
    ::setenv("ZEBA_WIN_INI", "/tmp/zeba-test/win.ini", 1);
    EXPECT_EQ(WinIniPath(), "/tmp/zeba-test/win.ini");
    ::setenv("ZEBA_WIN_INI", "", 1);
    ::setenv("XDG_CONFIG_HOME", "/tmp/zeba-test-config", 1);
    // An empty variable counts as unset, so the path falls back to the user's configuration
    // directory.
    EXPECT_EQ(WinIniPath(), "/tmp/zeba-test-config/zeba/win.ini");
    ::unsetenv("ZEBA_WIN_INI");
    ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
