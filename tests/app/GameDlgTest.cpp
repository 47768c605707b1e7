// The main dialog's input rules without a window: which drawn button a release hits on which screen,
// when double-clicks are queued, what the keys press, and how Read reports a file it cannot read or
// cannot hold.
#include "app/GameDlg.h"
#include "app/Resource.h"

#include "core/DialogServices.h"
#include "core/Thread.h"

#include "tests/support/BoardGeometry.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FailingNew.h"
#include "tests/support/GatedFile.h"
#include "tests/support/SleepGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace {
// While a test sets it, allocations of at least this many bytes fail, as on a machine whose memory a
// word file's one line outgrows.
std::atomic<std::size_t> g_nFailingAllocationSize{0};
} // namespace

bool ShouldFailAllocation(std::size_t nSize) noexcept
{
    const std::size_t nFailing = g_nFailingAllocationSize.load(std::memory_order_relaxed);
    return nFailing != 0 && nSize >= nFailing;
}

namespace {

class CTestGameDlg : public CGameDlg {
public:
    using CGameDlg::OnCommand;
    using CGameDlg::OnDropFiles;
    using CGameDlg::OnKeyDown;
    using CGameDlg::OnLButtonDblClk;
    using CGameDlg::OnLButtonDown;
    using CGameDlg::OnLButtonUp;
    using CGameDlg::OnTimer;
    using CGameDlg::GetAccessibleItems;
    using CGameDlg::m_loader;

    void OnOK() override { ++m_nOK; }

    // A load's thread posts its end here, as it would to the window's queue.
    BOOL PostMessage(UINT, WPARAM wParam, LPARAM) override
    {
        {
            std::lock_guard lock(m_mutexPosted);
            m_posted.push_back(static_cast<int>(wParam & 0xFFFF));
        }
        m_cvPosted.notify_all();
        return TRUE;
    }

    // What the window's loop does next: the command of a load running, once its thread has posted it.
    void RunPosted()
    {
        while (IsLoading()) {
            int nID = 0;
            {
                std::unique_lock lock(m_mutexPosted);
                ASSERT_TRUE(m_cvPosted.wait_for(lock, std::chrono::seconds(10), [this] { return !m_posted.empty(); }))
                    << "the load posted nothing";
                nID = m_posted.front();
                m_posted.erase(m_posted.begin());
            }
            OnCommand(static_cast<WPARAM>(nID), 0);
        }
    }

    int m_nOK = 0;

private:
    std::mutex m_mutexPosted;
    std::condition_variable m_cvPosted;
    std::vector<int> m_posted;
};

// The worker answers within microseconds: looked at often.
bool WaitUntil(const std::function<bool()>& condition)
{
    return xsession::WaitFor(condition, std::chrono::seconds(10), std::chrono::milliseconds(2));
}

class GameDlgTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_previousBackends = AfxInstallDialogBackends({
            [this](const CFileDialog::Request&) -> std::optional<CString> {
                ++m_nFileDialogs;
                if (m_strChosen.empty())
                    return std::nullopt;
                return CString(m_strChosen);
            },
            [this](const CString& strText, UINT) {
                m_boxes.push_back(strText.GetStdString());
                return IDOK;
            },
        });
        m_dlg.OnInitDialog();
        // The main dialog's layout as the template gives it with 7 x 13 base units.
        const BoardGeometry layout = ComputeBoardGeometry(DialogBaseUnits{7, 13});
        m_dlg.m_board.SetBoardRect(layout.rcBoard);
        m_dlg.m_board.m_rcTitle = layout.rcTitle;
        m_dlg.m_board.m_rcRead = layout.rcRead;
        m_dlg.m_board.m_rcStart = layout.rcStart;
        m_dlg.m_board.m_rcExit = layout.rcExit;
        m_dlg.m_board.m_rcStop = layout.rcStop;
    }

    void TearDown() override
    {
        m_gate.Open();
        m_dlg.m_worker.RequestStop();
        m_dlg.m_worker.WaitForEnd();
        AfxInstallDialogBackends(std::move(m_previousBackends));
    }

    DialogBackends m_previousBackends;
    CSleepGate m_gate;
    CTestGameDlg m_dlg;
    int m_nFileDialogs = 0;
    std::string m_strChosen;
    std::vector<std::string> m_boxes;
};

TEST_F(GameDlgTest, ButtonRelease_ActsOnlyOnTheButtonsOfTheScreenShown)
{
    enum Action { None, Start, Read, Exit, Stop };
    struct Case {
        const char* pszWhy;
        BOOL bInGame;
        POINT point;
        Action expected;
    };
    const Case cases[] = {
        {"title: Start", FALSE, {250, 300}, Start},
        {"title: Start's top-left pixel is inside", FALSE, {172, 291}, Start},
        {"title: Start's right edge is outside", FALSE, {335, 300}, None},
        {"title: Start's bottom edge is outside", FALSE, {250, 335}, None},
        {"title: Read", FALSE, {250, 230}, Read},
        {"title: Exit", FALSE, {250, 400}, Exit},
        {"title: the Stop rectangle does nothing", FALSE, {450, 480}, None},
        {"title: the title box does nothing", FALSE, {250, 80}, None},
        {"game: Stop", TRUE, {450, 480}, Stop},
        {"game: Start does nothing", TRUE, {250, 300}, None},
        {"game: Read does nothing", TRUE, {250, 230}, None},
        {"game: Exit does nothing", TRUE, {250, 400}, None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        m_dlg.m_worker.WaitForEnd();
        m_dlg.m_worker.m_bStopRequest = 0;
        m_dlg.m_board.m_bInGame = c.bInGame;
        m_dlg.m_nOK = 0;
        m_nFileDialogs = 0;

        m_dlg.OnLButtonUp(0, c.point);

        EXPECT_EQ(m_dlg.m_worker.m_pThread != nullptr, c.expected == Start);
        EXPECT_EQ(m_nFileDialogs, c.expected == Read ? 1 : 0);
        EXPECT_EQ(m_dlg.m_nOK, c.expected == Exit ? 1 : 0);
        EXPECT_EQ(m_dlg.m_worker.m_bStopRequest.load(), c.expected == Stop ? 1 : 0);
        const BOOL bInGameAfter = c.expected == Start ? TRUE : c.expected == Stop ? FALSE : c.bInGame;
        EXPECT_EQ(m_dlg.m_board.m_bInGame.load(), bInGameAfter);

        // Let a started round end before the next case.
        m_dlg.m_worker.RequestStop();
        m_gate.Open();
    }
}

// Presses as the window delivers them: a plain press, then the second press of a double-click as
// its own message, each followed by its release.
TEST_F(GameDlgTest, DoubleClick_CountsForAGameOnlyWhenItsFirstPressCameInThatGame)
{
    enum Kind { Down, Up, DoubleClick, StartCommand, GameEnds };
    struct Step {
        Kind kind;
        POINT point{};
    };
    const POINT start{250, 300};
    const POINT read{250, 230};
    const POINT exit{250, 400};
    const POINT card{100, 100};
    const auto click = [](POINT point) { return std::vector<Step>{{Down, point}, {Up, point}}; };
    const auto doubleClick = [](POINT point) {
        return std::vector<Step>{{Down, point}, {Up, point}, {DoubleClick, point}, {Up, point}};
    };
    const auto then = [](std::vector<Step> first, const std::vector<Step>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    struct Case {
        const char* pszWhy;
        std::vector<Step> steps;
        int nQueued;
        int nFileDialogs;
        int nOK;
        bool bGameAtEnd;
    };
    const Case cases[] = {
        {"no game: nothing is queued", doubleClick(card), 0, 0, 0, false},
        {"in a game, anywhere, cards or not", then(click(start), then(doubleClick(card), doubleClick(POINT{600, 10}))),
         2, 0, 0, true},
        {"on Start: its second press comes once the game runs, but its first did not", doubleClick(start), 0, 0, 0,
         true},
        {"begun in one game, ended in the next", then(click(start), {{Down, card}, {Up, card}, {StartCommand},
             {DoubleClick, card}, {Up, card}}), 0, 0, 0, true},
        {"on Read: one press, one file dialog", doubleClick(read), 0, 1, 0, false},
        {"on Exit: one press", doubleClick(exit), 0, 0, 1, false},
        {"begun on a card as the game ends: the button now under it is not pressed",
         then(click(start), {{Down, start}, {Up, start}, {GameEnds}, {DoubleClick, start}, {Up, start}}), 0, 0, 0,
         false},
        {"a third press after a double-click is a press of its own", then(doubleClick(read), click(read)), 0, 2, 0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        // The rounds hold in their previews, so that no click is taken before it is counted.
        m_gate.Close();
        m_nFileDialogs = 0;
        m_dlg.m_nOK = 0;
        int nQueued = 0;
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Down:
                m_dlg.OnLButtonDown(0, step.point);
                break;
            case Up:
                m_dlg.OnLButtonUp(0, step.point);
                break;
            case DoubleClick:
                m_dlg.OnLButtonDblClk(0, step.point);
                break;
            case StartCommand:
                m_dlg.OnCommand(IDC_START, 0);
                break;
            case GameEnds:
                m_dlg.m_worker.StopAndWait();
                m_dlg.m_board.m_bInGame = FALSE;
                break;
            }
            // The next press comes once a game begun runs, as a person's does.
            if (m_dlg.m_worker.m_pThread && (step.kind == Up || step.kind == StartCommand)) {
                ASSERT_TRUE(WaitUntil([this] { return m_dlg.m_worker.m_bRunning == 1; }));
            }
            // Counted and taken away at once: a new game empties the queue.
            if (step.kind == DoubleClick) {
                nQueued += m_dlg.m_worker.m_clickQueue.GetCount();
                m_dlg.m_worker.m_clickQueue.RemoveAll();
            }
        }
        EXPECT_EQ(nQueued, c.nQueued);
        EXPECT_EQ(m_nFileDialogs, c.nFileDialogs);
        EXPECT_EQ(m_dlg.m_nOK, c.nOK);
        EXPECT_EQ(m_dlg.m_worker.m_pThread != nullptr, c.bGameAtEnd);

        m_dlg.m_worker.RequestStop();
        m_gate.Open();
        m_dlg.m_worker.WaitForEnd();
        m_dlg.m_board.m_bInGame = FALSE;
    }
}

TEST_F(GameDlgTest, DoubleClicks_AreQueuedInOrderAtTheirPoints)
{
    m_dlg.OnLButtonUp(0, POINT{250, 300});
    ASSERT_TRUE(WaitUntil([this] { return m_dlg.m_worker.m_bRunning == 1; }));
    for (const POINT point : {POINT{30, 40}, POINT{600, 10}}) {
        m_dlg.OnLButtonDown(0, point);
        m_dlg.OnLButtonUp(0, point);
        m_dlg.OnLButtonDblClk(0, point);
        m_dlg.OnLButtonUp(0, point);
    }
    ASSERT_EQ(m_dlg.m_worker.m_clickQueue.GetCount(), 2);
    CClickEvent* pFirst = m_dlg.m_worker.m_clickQueue.GetAt(0);
    EXPECT_EQ(pFirst->m_x, 30);
    EXPECT_EQ(pFirst->m_y, 40);
}

// The player's Stop or a new Start: no click queued for the game before reaches the next one.
TEST_F(GameDlgTest, StopAndStart_EmptyTheQueue)
{
    for (const bool bStartWithoutStop : {false, true}) {
        SCOPED_TRACE(bStartWithoutStop ? "the Start command during a game" : "Stop");
        m_dlg.OnLButtonUp(0, POINT{250, 300});
        ASSERT_TRUE(WaitUntil([this] { return m_dlg.m_worker.m_bRunning == 1; }));
        m_gate.WaitUntilSleeping();  // in the preview, so that no click is taken
        for (int i = 0; i < 3; ++i) {
            m_dlg.OnLButtonDown(0, POINT{100, 100});
            m_dlg.OnLButtonUp(0, POINT{100, 100});
            m_dlg.OnLButtonDblClk(0, POINT{100, 100});
            m_dlg.OnLButtonUp(0, POINT{100, 100});
        }
        ASSERT_EQ(m_dlg.m_worker.m_clickQueue.GetCount(), 3);

        if (bStartWithoutStop)
            m_dlg.OnCommand(IDC_START, 0);
        else
            m_dlg.OnLButtonUp(0, POINT{450, 480});

        EXPECT_EQ(m_dlg.m_worker.m_clickQueue.GetCount(), 0);
        m_dlg.m_worker.RequestStop();
        m_gate.Open();
        m_dlg.m_worker.WaitForEnd();
        m_gate.Close();
        m_dlg.m_board.m_bInGame = FALSE;
    }
}

struct KeyPress {
    UINT nChar;
    UINT nFlags = 0;
};

TEST_F(GameDlgTest, KeysOnTheTitle_PressTheFocusedButtonAsTheMouseWould)
{
    enum Action { None, Start, Read, Exit };
    struct Case {
        const char* pszWhy;
        std::vector<KeyPress> keys;
        Action expected;
    };
    const Case cases[] = {
        {"Return with nothing focused presses nothing", {{VK_RETURN}}, None},
        {"Tab to Read, Return", {{VK_TAB}, {VK_RETURN}}, Read},
        {"Tab twice to Start, Space", {{VK_TAB}, {VK_TAB}, {VK_SPACE}}, Start},
        {"End to Exit, the keypad's Enter", {{VK_END}, {VK_RETURN, KF_EXTENDED}}, Exit},
        {"Down to Read and again to Start, then Up back to Read", {{VK_DOWN}, {VK_DOWN}, {VK_UP}, {VK_RETURN}}, Read},
        {"a held Return presses once: its repeats press nothing", {{VK_END}, {VK_RETURN, KF_REPEAT}}, None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        m_dlg.m_board.m_focus = CKeyFocus();
        m_dlg.m_nOK = 0;
        m_nFileDialogs = 0;

        for (const KeyPress& key : c.keys)
            m_dlg.OnKeyDown(key.nChar, 1, key.nFlags);

        EXPECT_EQ(m_dlg.m_worker.m_pThread != nullptr, c.expected == Start);
        EXPECT_EQ(m_dlg.m_board.m_bInGame.load(), c.expected == Start ? TRUE : FALSE);
        EXPECT_EQ(m_nFileDialogs, c.expected == Read ? 1 : 0);
        EXPECT_EQ(m_dlg.m_nOK, c.expected == Exit ? 1 : 0);

        m_dlg.m_worker.RequestStop();
        m_gate.Open();
        m_dlg.m_worker.WaitForEnd();
        m_dlg.m_worker.m_bStopRequest = 0;
        m_dlg.m_board.m_bInGame = FALSE;
    }
}

TEST_F(GameDlgTest, KeysInAGame_QueueDoubleClicksAtTheCardsCentresAndPressStop)
{
    m_dlg.OnKeyDown(VK_TAB, 1, 0);
    m_dlg.OnKeyDown(VK_TAB, 1, 0);
    m_dlg.OnKeyDown(VK_RETURN, 1, 0);
    // The round holds in its preview, its cards laid out.
    ASSERT_TRUE(WaitUntil([this] { return m_dlg.m_worker.m_bRunning == 1; }));
    ASSERT_TRUE(WaitUntil([this] {
        CSingleLock lock(m_dlg.m_board.GetCardTableLock(), TRUE);
        const CCard* pLast = m_dlg.m_board.m_cards.GetAt(9);
        return pLast && !IsRectEmpty(&pLast->m_rect);
    }));
    const std::vector<FocusItem> items = CKeyFocus::GetItems(m_dlg.m_board.GetFocusLayout());
    ASSERT_EQ(items.size(), 11U) << "ten cards and Stop";

    // The focus starts on the first card, as Start was pressed from the keyboard.
    m_dlg.OnKeyDown(VK_RETURN, 1, 0);
    m_dlg.OnKeyDown(VK_RIGHT, 1, KF_EXTENDED);
    m_dlg.OnKeyDown(VK_SPACE, 1, 0);
    m_dlg.OnKeyDown(VK_SPACE, 1, KF_REPEAT);

    ASSERT_EQ(m_dlg.m_worker.m_clickQueue.GetCount(), 2) << "both wait for the preview to end; the repeat adds none";
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "the first card" : "the card right of it");
        const RECT& rc = items[static_cast<std::size_t>(i)].rect;
        const CClickEvent* pClick = m_dlg.m_worker.m_clickQueue.GetAt(i);
        EXPECT_EQ(pClick->m_x, (rc.left + rc.right) / 2);
        EXPECT_EQ(pClick->m_y, (rc.top + rc.bottom) / 2);
    }

    for (int i = 1; i < 10; ++i)
        m_dlg.OnKeyDown(VK_TAB, 1, 0);
    m_dlg.OnKeyDown(VK_RETURN, 1, 0);

    EXPECT_FALSE(m_dlg.m_board.m_bInGame);
    EXPECT_EQ(m_dlg.m_worker.m_bStopRequest.load(), 1) << "Tab past the last card, Return: Stop";
}

// Sets the size from which allocations fail, for as long as it lives.
class CFailingAllocations {
public:
    explicit CFailingAllocations(std::size_t nSize) { g_nFailingAllocationSize = nSize; }
    CFailingAllocations(const CFailingAllocations&) = delete;
    CFailingAllocations& operator=(const CFailingAllocations&) = delete;
    ~CFailingAllocations() { g_nFailingAllocationSize = 0; }
};

bool WriteFile(const std::string& strPath, const std::string& strText)
{
    std::FILE* pFile = std::fopen(strPath.c_str(), "w");
    if (!pFile)
        return false;
    const bool bWritten = std::fwrite(strText.data(), 1, strText.size(), pFile) == strText.size();
    return std::fclose(pFile) == 0 && bWritten;
}

TEST_F(GameDlgTest, Read_WithAFileItCannotRead_ShowsFileAndReasonAndKeepsTheWords)
{
    const std::string strWords = testing::TempDir() + "twinflip-words.csv";
    const std::string strLongLine = testing::TempDir() + "twinflip-one-long-line.csv";
    ASSERT_TRUE(WriteFile(strWords, "dog,inu\ncat,neko\n"));
    ASSERT_TRUE(WriteFile(strLongLine, std::string(4 << 20, 'x')));
    m_strChosen = strWords;
    m_dlg.OnLButtonUp(0, POINT{250, 230});
    m_dlg.RunPosted();
    ASSERT_TRUE(m_boxes.empty());
    ASSERT_NE(m_dlg.m_board.GetWordList()->GetAt(1), nullptr);

    const std::string strBinary = testing::TempDir() + "twinflip-binary.csv";
    ASSERT_TRUE(WriteFile(strBinary, std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16)));
    struct Case {
        const char* pszWhy;
        std::string strPath;
        std::string strReason;
        std::size_t nFailingAllocationSize;
    };
    const Case cases[] = {
        {"a file that cannot be opened", testing::TempDir() + "twinflip-gone.csv", std::strerror(ENOENT), 0},
        {"a file that is not text", strBinary, "is not a text file", 0},
        // Allocations of a megabyte or more fail meanwhile, so its 4 MB line outgrows the memory.
        {"a line larger than memory", strLongLine, std::strerror(ENOMEM), 1 << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        m_boxes.clear();
        m_strChosen = c.strPath;

        {
            const CFailingAllocations failing(c.nFailingAllocationSize);
            m_dlg.OnLButtonUp(0, POINT{250, 230});
            m_dlg.RunPosted();
        }

        ASSERT_EQ(m_boxes.size(), 1U);
        EXPECT_NE(m_boxes[0].find(c.strPath), std::string::npos) << m_boxes[0];
        EXPECT_NE(m_boxes[0].find(c.strReason), std::string::npos) << m_boxes[0];
        CWordList* pWords = m_dlg.m_board.GetWordList();
        ASSERT_NE(pWords->GetAt(1), nullptr);
        EXPECT_EQ(pWords->GetAt(1)->GetText2(), CString("cat"));
        EXPECT_EQ(pWords->GetAt(2), nullptr);
    }
    std::remove(strWords.c_str());
    std::remove(strLongLine.c_str());
    std::remove(strBinary.c_str());
}

// A list dropped on the window or named on the command line is read as Read reads its file: the same
// load and the same box for a failure, without the chooser; a drop during a game is not read at all.
TEST_F(GameDlgTest, DroppedOrNamedList_IsReadWithoutTheChooserAndNeverDuringAGame)
{
    const std::string strFirst = testing::TempDir() + "twinflip-dropped-first.csv";
    const std::string strSecond = testing::TempDir() + "twinflip-dropped-second.csv";
    const std::string strGone = testing::TempDir() + "twinflip-dropped-gone.csv";
    ASSERT_TRUE(WriteFile(strFirst, "dog,inu\n"));
    ASSERT_TRUE(WriteFile(strSecond, "cat,neko\n"));
    enum class Way { Drop, DropInAGame, Named };
    struct Case {
        Way way;
        std::vector<CString> files;
        const char* pszFirstWord;  // of the list afterwards
        const char* pszBoxReason;  // null: no box
        const char* pszWhy;
    };
    const Case cases[] = {
        {Way::Drop, {strFirst, strSecond}, "dog", nullptr, "several dropped: the first is read"},
        {Way::Drop, {strGone}, "dog", std::strerror(ENOENT), "a dropped file that is gone: its box, the words stay"},
        {Way::DropInAGame, {strSecond}, "dog", nullptr, "during a game: not read, no box"},
        {Way::Drop, {}, "dog", nullptr, "an empty drop: nothing"},
        {Way::Named, {strSecond}, "cat", nullptr, "named on the command line"},
        {Way::Named, {strGone}, "cat", std::strerror(ENOENT), "named and missing: its box says so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        m_boxes.clear();
        if (c.way == Way::Named) {
            m_dlg.m_strNamedList = c.files.front();
            m_dlg.OnCommand(IDM_READ_NAMED_LIST, 0);
        } else {
            m_dlg.m_board.m_bInGame = c.way == Way::DropInAGame;
            DropFiles drop{c.files};
            m_dlg.OnDropFiles(&drop);
            m_dlg.m_board.m_bInGame = FALSE;
        }
        m_dlg.RunPosted();
        EXPECT_EQ(m_nFileDialogs, 0);
        ASSERT_NE(m_dlg.m_board.GetWordList()->GetAt(0), nullptr);
        EXPECT_EQ(m_dlg.m_board.GetWordList()->GetAt(0)->GetText2(), CString(c.pszFirstWord));
        if (c.pszBoxReason) {
            ASSERT_EQ(m_boxes.size(), 1U);
            EXPECT_NE(m_boxes[0].find(c.files.front().GetStdString()), std::string::npos) << m_boxes[0];
            EXPECT_NE(m_boxes[0].find(c.pszBoxReason), std::string::npos) << m_boxes[0];
        } else {
            EXPECT_TRUE(m_boxes.empty());
        }
    }
    std::remove(strFirst.c_str());
    std::remove(strSecond.c_str());
}

// While a load reads (a slow mount), the title screen says so once half a second has passed, and
// the screen reader reads the same line; Read and Start, by mouse or command, do nothing until the
// words are in. Then the line goes and Start deals them.
TEST_F(GameDlgTest, WhileALoadReads_ReadAndStartWaitAndTheTitleLineSaysWhat)
{
    // A folder of its own: the announcements' test writes an animals.csv of three rows at the same time.
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "twinflip-while-reading";
    std::filesystem::create_directories(folder);
    const std::string strWords = (folder / "animals.csv").string();
    ASSERT_TRUE(WriteFile(strWords, "dog,inu\ncat,neko\n"));
    const auto pGate = std::make_shared<CReadGate>();
    m_dlg.m_loader.SetFileFactory([pGate] { return std::make_unique<CGatedFile>(pGate); });
    const auto titleLineItems = [this] {
        std::vector<std::string> names;
        for (const AccessibleItem& item : m_dlg.GetAccessibleItems()) {
            if (item.strKey == CString("title line"))
                names.push_back(item.strName.GetStdString());
        }
        return names;
    };
    const POINT start{250, 300};
    const POINT read{250, 230};

    m_dlg.m_strNamedList = strWords;
    m_dlg.OnCommand(IDM_READ_NAMED_LIST, 0);
    ASSERT_TRUE(pGate->WaitUntilReading(std::chrono::seconds(10)));
    EXPECT_TRUE(m_dlg.IsLoading());
    EXPECT_TRUE(m_dlg.m_board.GetTitleLine().IsEmpty()) << "said before half a second";
    m_dlg.OnTimer(CGameDlg::kReadingTimer);
    EXPECT_EQ(m_dlg.m_board.GetTitleLine(), CString("Reading animals.csv\u2026"));
    EXPECT_EQ(titleLineItems(), std::vector<std::string>{"Reading animals.csv\u2026"});

    m_strChosen = strWords;
    m_dlg.OnLButtonUp(0, start);
    m_dlg.OnLButtonUp(0, read);
    m_dlg.OnCommand(IDC_START, 0);
    m_dlg.OnCommand(IDC_READ, 0);
    EXPECT_FALSE(m_dlg.m_board.m_bInGame);
    EXPECT_EQ(m_dlg.m_worker.m_pThread.get(), nullptr) << "a game began during the load";
    EXPECT_EQ(m_nFileDialogs, 0) << "Read began another load";

    pGate->Open();
    m_dlg.RunPosted();
    // The line now names the list read, in place of what the load was doing.
    EXPECT_EQ(m_dlg.m_board.GetTitleLine(), CString("animals.csv \u00b7 2 rows"));
    EXPECT_EQ(titleLineItems(), std::vector<std::string>{"animals.csv \u00b7 2 rows"});
    EXPECT_TRUE(m_boxes.empty());
    ASSERT_NE(m_dlg.m_board.GetWordList()->GetAt(1), nullptr);
    EXPECT_EQ(m_dlg.m_board.GetWordList()->GetAt(1)->GetText2(), CString("cat"));
    m_dlg.OnLButtonUp(0, start);
    EXPECT_TRUE(m_dlg.m_board.m_bInGame);
    std::filesystem::remove_all(folder);
}

// A screen reader hears which list is loaded, however it was read, and nothing when none was: the
// file's name and its rows, on the title screen.
TEST_F(GameDlgTest, EachWayOfReading_AnnouncesTheListLoadedAndNothingElse)
{
    const std::string strAnimals = testing::TempDir() + "animals.csv";
    const std::string strOne = testing::TempDir() + "twinflip-one-row.csv";
    ASSERT_TRUE(WriteFile(strAnimals, "dog,inu\ncat,neko\nbird,tori\n"));
    ASSERT_TRUE(WriteFile(strOne, "fish,sakana\n"));
    enum class Way { Read, Drop, Named };
    struct Case {
        Way way;
        std::string strPath;  // empty: the chooser is cancelled
        const char* pszTold;  // null: nothing new is told
        const char* pszWhy;
    };
    const Case cases[] = {
        {Way::Read, strAnimals, "animals.csv, 3 rows", "Read's chooser: the file's name, not its folder"},
        {Way::Read, "", nullptr, "Read cancelled"},
        {Way::Drop, strOne, "twinflip-one-row.csv, 1 row", "a drop"},
        {Way::Named, testing::TempDir() + "twinflip-not-there.csv", nullptr, "a list that could not be read"},
        {Way::Named, strAnimals, "animals.csv, 3 rows", "named at start, the same file again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        const CCardBoard::Announcement before = m_dlg.m_board.GetAnnouncement();
        if (c.way == Way::Read) {
            m_strChosen = c.strPath;
            m_dlg.OnLButtonUp(0, POINT{250, 230});
        } else if (c.way == Way::Drop) {
            DropFiles drop{{CString(c.strPath)}};
            m_dlg.OnDropFiles(&drop);
        } else {
            m_dlg.m_strNamedList = c.strPath;
            m_dlg.OnCommand(IDM_READ_NAMED_LIST, 0);
        }
        const CCardBoard::Announcement after = m_dlg.m_board.GetAnnouncement();
        if (c.pszTold) {
            EXPECT_NE(after.nNumber, before.nNumber);
            EXPECT_EQ(after.strText.GetStdString(), c.pszTold);
            EXPECT_FALSE(after.bInGame);
        } else {
            EXPECT_EQ(after.nNumber, before.nNumber);
        }
    }
    EXPECT_EQ(m_dlg.m_board.GetWordList()->m_strPath.GetStdString(), strAnimals) << "a failed read keeps the path";
    std::remove(strAnimals.c_str());
    std::remove(strOne.c_str());
}

// The player's Stop, Start, Stop, then Read, each as soon as the last has been handled. Every game
// that Read could meet has ended before the load runs, and the next Start deals the loaded words;
// the ThreadSanitizer build reports any load that overlaps a deal.
TEST_F(GameDlgTest, StopStartStopRead_LoadsWithNoRoundRunningAndTheNextDealUsesIt)
{
    const std::string strWords = testing::TempDir() + "twinflip-stop-start-read.csv";
    std::string strText;
    for (int i = 0; i < 5; ++i)
        strText += "word" + std::to_string(i) + ",mot" + std::to_string(i) + "\n";
    ASSERT_TRUE(WriteFile(strWords, strText));
    m_strChosen = strWords;
    const POINT start{250, 300};
    const POINT stop{450, 480};
    const POINT read{250, 230};

    m_dlg.OnLButtonUp(0, start);
    m_gate.WaitUntilSleeping();  // in the preview
    m_dlg.OnLButtonUp(0, stop);
    m_dlg.OnLButtonUp(0, start);
    EXPECT_TRUE(m_dlg.m_board.m_bInGame);
    m_dlg.OnLButtonUp(0, stop);
    m_dlg.OnLButtonUp(0, read);
    m_dlg.RunPosted();

    EXPECT_EQ(m_nFileDialogs, 1);
    EXPECT_EQ(m_dlg.m_worker.m_pThread.get(), nullptr) << "no worker thread exists once Read has run";
    ASSERT_NE(m_dlg.m_board.GetWordList()->GetAt(4), nullptr);
    EXPECT_FALSE(m_dlg.m_board.m_bInGame);

    m_gate.Open();
    m_dlg.OnLButtonUp(0, start);
    ASSERT_TRUE(WaitUntil([this] { return m_dlg.m_board.GetCardCount() == 10 && m_dlg.m_board.GetFaceUpCount() == 0; }))
        << "the new game's preview did not end";
    {
        CSingleLock lock(m_dlg.m_board.GetCardTableLock(), TRUE);
        for (int i = 0; i < m_dlg.m_board.GetCardCount(); ++i) {
            const std::string strCard = m_dlg.m_board.m_cards.GetAt(i)->GetText().GetStdString();
            EXPECT_TRUE(strCard.rfind("word", 0) == 0 || strCard.rfind("mot", 0) == 0) << strCard;
        }
    }
    std::remove(strWords.c_str());
}

// Start pressed while the stopped game's thread is still inside its preview: when the handler
// returns, that thread is gone and nothing of its game is left to paint, neither a card nor a verdict.
TEST_F(GameDlgTest, StartAfterStop_LeavesNothingOfTheOldGameToPaint)
{
    m_dlg.OnLButtonUp(0, POINT{250, 300});
    m_gate.WaitUntilSleeping();
    {
        // Marked, so that any of them left on the board shows; and a verdict, as a round that got further.
        CSingleLock lock(m_dlg.m_board.GetCardTableLock(), TRUE);
        for (int i = 0; i < m_dlg.m_board.GetCardCount(); ++i)
            m_dlg.m_board.m_cards.GetAt(i)->SetText("old game");
    }
    m_dlg.m_worker.SetStatusText(CString("Perfect!!"));

    m_dlg.OnLButtonUp(0, POINT{450, 480});
    m_dlg.OnLButtonUp(0, POINT{250, 300});

    EXPECT_TRUE(m_dlg.m_board.m_bInGame);
    EXPECT_TRUE(m_dlg.m_worker.GetStatusText().IsEmpty());
    EXPECT_NE(m_dlg.m_worker.m_pThread.get(), nullptr);
    CSingleLock lock(m_dlg.m_board.GetCardTableLock(), TRUE);
    for (int i = 0; i < m_dlg.m_board.GetCardCount(); ++i)
        EXPECT_NE(m_dlg.m_board.m_cards.GetAt(i)->GetText(), CString("old game"));
}

} // namespace
