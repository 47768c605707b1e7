// The state file: where it lives, its one line both ways, the atomic write, and that a damaged,
// unreadable or dangling file is the same as none. Every test's HOME and XDG_STATE_HOME are its own.
#include "core/StateFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class StateFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_home = m_dir.Path() + "/home";
        std::filesystem::create_directories(m_home);
        setenv("HOME", m_home.c_str(), 1);
        setenv("XDG_STATE_HOME", (m_dir.Path() + "/state").c_str(), 1);
    }

    CTempDir m_dir;
    std::string m_home;
};

TEST_F(StateFileTest, Path_FollowsTheBaseDirectoryRules)
{
    struct Case {
        const char* pszStateHome;
        const char* pszHome;
        const char* pszPath;
        const char* pszWhy;
    };
    const Case cases[] = {
        {"/s", "/h", "/s/twinflip/state", "XDG_STATE_HOME first"},
        {nullptr, "/h", "/h/.local/state/twinflip/state", "its default under HOME"},
        {"", "/h", "/h/.local/state/twinflip/state", "empty is unset"},
        {"relative", "/h", "/h/.local/state/twinflip/state", "a relative folder is ignored"},
        {nullptr, nullptr, "", "no home: no state file"},
        {nullptr, "relative", "", "nor with a relative one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        EXPECT_EQ(StateFilePath(c.pszStateHome, c.pszHome).string(), c.pszPath);
    }
}

TEST_F(StateFileTest, Text_GivesBackTheFolderItWasMadeFor)
{
    for (const std::string folder : {"/", "/home/a b/単語", "/x\\y", "/two\nlines", "/a=b#c"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(ParseLastFolder(FormatLastFolder(folder)), folder);
    }
}

TEST_F(StateFileTest, Parse_TakesOnlyAWholeLineForAnAbsoluteFolder)
{
    struct Case {
        std::string text;
        std::optional<std::string> folder;
        const char* pszWhy;
    };
    const Case cases[] = {
        {"folder=/a\n", "/a", "the line alone"},
        {"# note\nfolder=/a\n# more\n", "/a", "comments anywhere"},
        {"folder=/a\\\\b\\n\n", "/a\\b\n", "both escapes"},
        {"folder=/a", std::nullopt, "cut short before its line's end"},
        {"", std::nullopt, "empty"},
        {"folder=\n", std::nullopt, "no folder"},
        {"folder=relative\n", std::nullopt, "not from the root"},
        {"folder=/a\nfolder=/b\n", std::nullopt, "two folders: not written by us"},
        {"folder=/a\nsize=3\n", "/a", "another key's line is no concern of the folder's"},
        {"junk\nfolder=/a\n", "/a", "a damaged line leaves the others readable"},
        {"folder=/a\\t\n", std::nullopt, "an unknown escape"},
        {"folder=/a\\\n", std::nullopt, "a backslash at the end"},
        {std::string("folder=/a\0b\n", 12), std::nullopt, "a zero byte"},
        {"\x89PNG\r\n", std::nullopt, "not text at all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        EXPECT_EQ(ParseLastFolder(c.text), c.folder);
    }
}

// What this version wrote before it had more than the folder, byte for byte.
constexpr const char* kOlderStateFile =
    "# The folder Twinflip's file chooser opens in, the one a word list was read from last.\n"
    "folder=/home/a/lists\n";

TEST_F(StateFileTest, GetValue_ReadsOneKeyWhateverElseTheFileHolds)
{
    struct Case {
        std::string text;
        const char* pszKey;
        std::optional<std::string> value;
        const char* pszWhy;
    };
    const Case cases[] = {
        {kOlderStateFile, "folder", "/home/a/lists", "an older file reads as it did"},
        {kOlderStateFile, "every-row", std::nullopt, "and sets no option"},
        {"folder=/a\nevery-row=1\npreview-seconds=10\n", "preview-seconds", "10", "one key among others"},
        {"every-row=1", "every-row", std::nullopt, "its line cut short"},
        {"every-row=1\nevery-row=0\n", "every-row", std::nullopt, "twice: neither counts"},
        {"every-row=\\q\nfolder=/a\n", "every-row", std::nullopt, "a damaged value"},
        {"every-row=\\q\nfolder=/a\n", "folder", "/a", "which leaves the next line readable"},
        {"Every-Row=1\n", "every-row", std::nullopt, "keys are lower case"},
        {"# every-row=1\n", "every-row", std::nullopt, "a comment sets nothing"},
        {"every-rows=1\n", "every-row", std::nullopt, "a longer key is another key"},
        {"every-row=a=b\n", "every-row", "a=b", "the value runs to the line's end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        EXPECT_EQ(GetStateValue(c.text, c.pszKey), c.value);
    }
}

TEST_F(StateFileTest, SetValue_ChangesOneLineAndKeepsTheRest)
{
    struct Case {
        std::string text;
        const char* pszKey;
        const char* pszValue;
        std::string expected;
        const char* pszWhy;
    };
    const Case cases[] = {
        {"", "every-row", "1", "every-row=1\n", "into nothing"},
        {kOlderStateFile, "every-row", "1", std::string(kOlderStateFile) + "every-row=1\n", "an older file grows a line"},
        {"a=1\nfolder=/x\nb=2\n", "folder", "/y", "a=1\nfolder=/y\nb=2\n", "in its own place"},
        {"folder=/x\nfolder=/z\n", "folder", "/y", "folder=/y\n", "a key given twice is given once"},
        {"# note\nlater-key=kept\n", "preview-seconds", "30", "# note\nlater-key=kept\npreview-seconds=30\n",
         "a comment and a later version's key are kept"},
        {"junk\n\nfolder=/x\ncut", "every-row", "0", "folder=/x\nevery-row=0\n", "damaged lines are dropped"},
        {"", "folder", "/a\\b\nc", "folder=/a\\\\b\\nc\n", "the value escaped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        const std::string text = SetStateValue(c.text, c.pszKey, c.pszValue);
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(GetStateValue(text, c.pszKey), c.pszValue);
    }
}

TEST_F(StateFileTest, Write_OfTheFolder_KeepsTheOptionsAndTheOptionsKeepTheFolder)
{
    const std::filesystem::path file = StateFilePathFromEnvironment();
    ASSERT_TRUE(WriteLastFolder(file, "/first"));
    ASSERT_TRUE(AfxSetStateValue("every-row", "1"));
    ASSERT_TRUE(WriteLastFolder(file, "/second"));
    ASSERT_TRUE(AfxSetStateValue("preview-seconds", "10"));

    EXPECT_EQ(ReadLastFolder(file), "/second");
    EXPECT_EQ(AfxGetStateValue("every-row"), "1");
    EXPECT_EQ(AfxGetStateValue("preview-seconds"), "10");
}

TEST_F(StateFileTest, Write_ReplacesTheFileWholeAndLeavesNothingBeside)
{
    const std::filesystem::path file = StateFilePathFromEnvironment();
    ASSERT_TRUE(WriteLastFolder(file, "/first"));
    ASSERT_TRUE(WriteLastFolder(file, "/second"));

    EXPECT_EQ(ReadLastFolder(file), "/second");
    // The temporary file was renamed over it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
    struct stat info {};
    ASSERT_EQ(stat(file.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700U) << "the folder is the user's alone";
}

TEST_F(StateFileTest, Write_IntoAFolderThatCannotBeMade_FailsAndLeavesTheOldFile)
{
    // A file where the state folder should be.
    const std::filesystem::path blocked = m_dir.Path() + "/blocked";
    m_dir.WriteFile("blocked", "");
    EXPECT_FALSE(WriteLastFolder(blocked / "twinflip" / "state", "/a"));

    const std::filesystem::path file = StateFilePathFromEnvironment();
    ASSERT_TRUE(WriteLastFolder(file, "/kept"));
    if (geteuid() != 0) {
        // Root writes into any folder.
        std::filesystem::permissions(
            file.parent_path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(WriteLastFolder(file, "/lost"));
        std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all);
    }
    EXPECT_EQ(ReadLastFolder(file), "/kept");
}

// Where the chooser opens, for each kind of state file; the process's working directory stands in
// whenever the file gives no folder that exists. AfxGetLastFolder keeps what it read for the run, so
// each case runs in a process of its own.
TEST_F(StateFileTest, ChooserFolder_IsTheStoredOneWhileItExistsElseTheWorkingDirectory)
{
    const std::string lists = m_dir.Path() + "/lists";
    std::filesystem::create_directories(lists);
    const std::string working = std::filesystem::current_path().string();
    struct Case {
        std::optional<std::string> text;  // none: no state file
        bool bFolderInItsPlace;
        std::string expected;
        const char* pszWhy;
    };
    const Case cases[] = {
        {FormatLastFolder(lists), false, lists, "the folder of the last choice"},
        {std::nullopt, false, working, "no state file"},
        {FormatLastFolder(m_dir.Path() + "/gone"), false, working, "a folder that no longer exists"},
        {FormatLastFolder(lists).substr(0, 20), false, working, "a damaged file"},
        {std::nullopt, true, working, "a folder where the file should be: nothing to read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        const std::filesystem::path file = StateFilePathFromEnvironment();
        std::filesystem::remove_all(file.parent_path());
        if (c.text) {
            std::filesystem::create_directories(file.parent_path());
            m_dir.WriteFile("state-text", *c.text);
            std::filesystem::rename(m_dir.Path() + "/state-text", file);
        }
        if (c.bFolderInItsPlace)
            std::filesystem::create_directories(file);
        EXPECT_EXIT(
            {
                const bool bRight = AfxGetLastFolder() == c.expected;
                std::exit(bRight ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
}

TEST_F(StateFileTest, SetLastFolder_IsReadAtTheNextStart)
{
    const std::string lists = m_dir.Path() + "/lists";
    std::filesystem::create_directories(lists);
    EXPECT_EXIT(
        {
            AfxSetLastFolder(lists);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");

    EXPECT_EQ(ReadLastFolder(StateFilePathFromEnvironment()), lists);
    EXPECT_EXIT(std::exit(AfxGetLastFolder() == lists ? 0 : 1), testing::ExitedWithCode(0), "");
}

} // namespace
