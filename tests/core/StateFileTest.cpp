// The state file: where it lives, its one line both ways, the atomic write, and that a damaged,
// unreadable, linked or misplaced file is the same as none and is never written through. Every test's
// HOME and XDG_STATE_HOME are its own.
#include "core/StateFile.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <functional>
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

    // The state folder as the program makes it: the player's alone.
    std::filesystem::path MakeStateFolder() const
    {
        const std::filesystem::path file = StateFilePathFromEnvironment();
        std::filesystem::create_directories(file.parent_path().parent_path());
        ::mkdir(file.parent_path().c_str(), 0700);
        return file;
    }

    // Run by a test's own process: as root, the test first becomes an ordinary player owning the
    // test's files, for whom a folder's mode counts.
    void BecomePlayer() const
    {
        if (::geteuid() != 0)
            return;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.Path()))
            if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0)
                std::exit(2);
        if (::chown(m_dir.Path().c_str(), kNobody, kNobody) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            std::exit(2);
    }

    static constexpr uid_t kNobody = 65534;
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
    const std::string locked = m_dir.Path() + "/locked";
    std::filesystem::create_directories(lists);
    std::filesystem::create_directories(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const std::string unenterable = m_dir.Path() + "/unenterable";
    std::filesystem::create_directories(unenterable);
    std::filesystem::permissions(unenterable, std::filesystem::perms::owner_read);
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
        {FormatLastFolder(locked), false, working, "a folder that cannot be listed: GTK would say only \"Permission denied\""},
        {FormatLastFolder(unenterable), false, working, "a folder whose names can be read but not its files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        const std::filesystem::path file = StateFilePathFromEnvironment();
        std::filesystem::remove_all(file.parent_path());
        if (c.text) {
            MakeStateFolder();
            m_dir.WriteFile("state-text", *c.text);
            std::filesystem::rename(m_dir.Path() + "/state-text", file);
        }
        if (c.bFolderInItsPlace)
            std::filesystem::create_directories(file);
        EXPECT_EXIT(
            {
                BecomePlayer();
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

// What reading and writing give for each shape the state file and its folder may have. Whatever it
// is, a read gives the file's text or nothing (never an error), and a write lands in a plain file in
// the real state folder or nowhere: never through a link.
TEST_F(StateFileTest, Shapes_ReadAsNoStateUnlessAPlainFileInAFolderOfThePlayersAlone)
{
    const std::string good = FormatLastFolder("/kept");
    const std::string elsewhere = m_dir.Path() + "/elsewhere";
    const std::filesystem::path file = StateFilePathFromEnvironment();
    const std::filesystem::path folder = file.parent_path();
    struct Case {
        std::function<void()> make;
        bool bRead;   // the read gives the text written in the file
        bool bWrite;  // a write lands in the state file
        const char* pszWhy;
        bool bOnlyAsRoot = false;
    };
    const auto write = [&](const std::filesystem::path& path) { std::ofstream(path, std::ios::binary) << good; };
    const auto folderMode = [&](mode_t mode) { ::chmod(folder.c_str(), mode); };
    const Case cases[] = {
        {[&] { MakeStateFolder(); write(file); }, true, true, "a plain file in a folder of the player's alone"},
        {[&] { MakeStateFolder(); }, false, true, "no file yet"},
        {[&] { MakeStateFolder(); write(elsewhere); std::filesystem::create_symlink(elsewhere, file); }, false, true,
            "a link to a file elsewhere: replaced, its target untouched"},
        {[&] { MakeStateFolder(); std::filesystem::create_symlink("/proc/self/mem", file); }, false, true,
            "a link to a file whose read fails"},
        {[&] { MakeStateFolder(); ::mkfifo(file.c_str(), 0600); }, false, true, "a pipe, which no writer holds open"},
        {[&] { MakeStateFolder(); std::filesystem::create_directories(file); }, false, false, "a folder in its place"},
        {[&] { MakeStateFolder(); std::ofstream(file) << std::string(64 * 1024 + 1, '#'); }, false, true,
            "larger than any file of ours"},
        {[&] {
             std::filesystem::create_directories(elsewhere + "-folder");
             ::chmod((elsewhere + "-folder").c_str(), 0700);
             write(elsewhere + "-folder/state");
             std::filesystem::create_directories(folder.parent_path());
             std::filesystem::create_directory_symlink(elsewhere + "-folder", folder);
         },
            false, false, "the folder a link to another: neither read nor written there"},
        {[&] { MakeStateFolder(); write(file); folderMode(0755); }, false, false, "a folder open to others"},
        {[&] { MakeStateFolder(); write(file); folderMode(0710); }, false, false, "a folder its group may enter"},
        {[&] { MakeStateFolder(); write(file); EXPECT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0); }, false, false,
            "a folder of another owner", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        if (c.bOnlyAsRoot && ::geteuid() != 0)
            continue;
        std::filesystem::remove_all(folder);
        std::filesystem::remove_all(elsewhere);
        std::filesystem::remove_all(elsewhere + "-folder");
        c.make();

        EXPECT_EQ(ReadStateText(file), c.bRead ? std::optional<std::string>(good) : std::nullopt);
        EXPECT_EQ(WriteLastFolder(file, "/new"), c.bWrite);
        if (c.bWrite) {
            EXPECT_EQ(ReadLastFolder(file), "/new");
        }
        // Whatever was elsewhere stays as it was.
        for (const std::string& other : {elsewhere, elsewhere + "-folder/state"}) {
            if (std::filesystem::exists(other)) {
                std::ifstream in(other, std::ios::binary);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), good) << other;
            }
        }
        EXPECT_FALSE(std::filesystem::exists(elsewhere + "-folder/state.new"));
    }
}

// A state file that opens as a plain file but whose read fails, as a file on a dying disk does:
// /proc/self/mem mounted over it, in a mount namespace of the test's own process.
TEST_F(StateFileTest, ReadError_GivesNoState)
{
    const std::filesystem::path file = MakeStateFolder();
    m_dir.WriteFile("unused", "");
    std::filesystem::rename(m_dir.Path() + "/unused", file);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("/proc/self/mem", file.c_str(), nullptr, MS_BIND, nullptr) != 0)
            ::_exit(3);
        ::_exit(!ReadStateText(file) && !ReadLastFolder(file) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "no mount namespace of the test's own to put the failing file in";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the read that failed gave a state";
}

// A write killed before its rename leaves its temporary; the next write removes those of a minute
// ago, and nothing that may be a write still running or a file not of its making.
TEST_F(StateFileTest, Write_RemovesItsOwnTemporariesOverAMinuteOld)
{
    const std::filesystem::path file = MakeStateFolder();
    struct Case {
        const char* pszName;
        int nAgeSeconds;
        bool bFolder;
        bool bRemoved;
        const char* pszWhy;
    };
    const Case cases[] = {
        {"state.Ab3xY9", 120, false, true, "ours, two minutes old"},
        {"state.000000", 3600, false, true, "ours, an hour old"},
        {"state.Ab3xY8", 10, false, false, "ours, but a write may still be running"},
        {"state.notes", 3600, false, false, "too short a name for ours"},
        {"state.Ab-xY9", 3600, false, false, "a letter mkstemp never gives"},
        {"other.Ab3xY9", 3600, false, false, "another file's"},
        {"state.Folder", 3600, true, false, "a folder"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = file.parent_path() / c.pszName;
        if (c.bFolder)
            std::filesystem::create_directory(path);
        else
            std::ofstream(path) << "folder=/cut";
        const timespec times[2] = {{std::time(nullptr) - c.nAgeSeconds, 0}, {std::time(nullptr) - c.nAgeSeconds, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }

    ASSERT_TRUE(WriteLastFolder(file, "/a"));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        EXPECT_EQ(std::filesystem::exists(file.parent_path() / c.pszName), !c.bRemoved);
    }
    EXPECT_EQ(ReadLastFolder(file), "/a");
}

} // namespace
