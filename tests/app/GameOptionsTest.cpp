// The window menu's options: read from the state file's lines, changed by their commands on the
// title screen only, and kept for the next run. Each test's state folder is its own.
#include "app/GameDlg.h"
#include "app/GameOptions.h"
#include "app/Resource.h"

#include "core/StateFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(GameOptions, FromTheStateFile_EachValueOursOrTheDefault)
{
    struct Case {
        std::string text;
        GameOptions options;
        const char* pszWhy;
    };
    // A key falls back to its default on its own, so a bad line does not spoil a good one: in the
    // cut-short row every-row=1 still gives true, while preview-seconds=10 lacks its newline and
    // gives 3. A repeated key gives the default even when both lines agree.
    const Case cases[] = {
        {"", {false, 3}, "no file: the default game"},
        {"# older\nfolder=/lists\n", {false, 3}, "an older state file reads as today"},
        {"every-row=1\npreview-seconds=10\n", {true, 10}, "both set"},
        {"every-row=0\npreview-seconds=30\n", {false, 30}, "the option cleared, the longest preview"},
        {"every-row=yes\npreview-seconds=7\n", {false, 3}, "values not ours are unset"},
        {"every-row=1\npreview-seconds=10", {true, 3}, "a last line cut short is unset, the others hold"},
        {"every-row=1\nevery-row=1\n", {false, 3}, "a key twice is not what we write"},
    };
    for (const Case& c : cases) {
        // The loop goes on after a failed row, so the trace is what tells which row it was.
        SCOPED_TRACE(c.pszWhy);
        EXPECT_EQ(ParseGameOptions(c.text), c.options);
    }
}

// Makes the command handler public, so a test can send a menu command without a real menu.
class CMenuCommandsDlg : public CGameDlg {
public:
    using CGameDlg::OnSysCommand;
};

class GameOptionsCommandTest : public testing::Test {
protected:
    // Has to run before any state is read or written. Only the path is set here and no file is
    // made, so each test begins without one.
    void SetUp() override { setenv("XDG_STATE_HOME", (m_dir.Path() + "/state").c_str(), 1); }

    CTempDir m_dir;
};

TEST_F(GameOptionsCommandTest, Commands_ChangeTheOptionsOnTheTitleOnlyAndTheNextRunHasThem)
{
    {
        // The inner scope ends this dialog before the next one is built, so the second can't take
        // its options from the first object.
        CMenuCommandsDlg dlg;
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.m_options, GameOptions{}) << "no state file yet";
        dlg.m_board.m_bInGame = TRUE;
        dlg.OnSysCommand(IDM_EVERY_ROW, 0);
        dlg.OnSysCommand(IDM_PREVIEW_30, 0);
        EXPECT_EQ(dlg.m_options, GameOptions{}) << "greyed during a game: a command then changes nothing";
        dlg.m_board.m_bInGame = FALSE;
        // The command toggles: one from the default false gives true. The two preview commands
        // replace each other, so the later 10 stands.
        dlg.OnSysCommand(IDM_EVERY_ROW, 0);
        dlg.OnSysCommand(IDM_PREVIEW_30, 0);
        dlg.OnSysCommand(IDM_PREVIEW_10, 0);
        EXPECT_EQ(dlg.m_options, (GameOptions{true, 10}));
        dlg.DestroyWindow();
    }
    EXPECT_EQ(AfxGetStateValue("every-row"), "1");
    EXPECT_EQ(AfxGetStateValue("preview-seconds"), "10");
    CMenuCommandsDlg next;
    next.OnInitDialog();
    EXPECT_EQ(next.m_options, (GameOptions{true, 10})) << "the next run";
    // Toggles the loaded true back to false. The value is checked before DestroyWindow, so the
    // command itself must have stored it.
    next.OnSysCommand(IDM_EVERY_ROW, 0);
    EXPECT_EQ(AfxGetStateValue("every-row"), "0") << "and cleared again";
    next.DestroyWindow();
}

TEST_F(GameOptionsCommandTest, AStateFileTooLargeToBeOurs_GivesTheDefaultGame)
{
    const std::filesystem::path file = StateFilePathFromEnvironment();
    std::filesystem::create_directories(file.parent_path());
    // The state folder is used only as a folder of the player's alone.
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all);
    // The temporary stream closes at the end of this statement, so the whole text is in the file
    // before it is read.
    std::ofstream(file) << "every-row=1\npreview-seconds=30\n" << std::string(kMaxStateTextBytes, '#') << "\n";
    EXPECT_EQ(ReadGameOptions(), GameOptions{});
    // The two option lines take 12 + 19 = 31 bytes, so 32 keeps both newlines and one '#'.
    std::filesystem::resize_file(file, 32);
    EXPECT_EQ(ReadGameOptions(), (GameOptions{true, 30})) << "the same lines in a file of our size";
}

} // namespace
