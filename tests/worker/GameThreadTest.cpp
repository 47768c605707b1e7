// Whole games through the click queue, with the sleeps replaced by the time seam, and a stress run
// of a worker playing while another thread paints and takes the cards away.
#include "worker/GameThread.h"

#include "core/Thread.h"

#include "tests/support/SleepGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

const RECT kBoardRect{10, 10, 411, 461};

// What the game did, in order: "I" an invalidation on the game screen, "T" one on the title screen,
// "S<ms>" a sleep, "V:<text>" a status text.
class CTrace {
public:
    void Add(std::string event)
    {
        {
            std::lock_guard lock(m_mutex);
            m_events.push_back(std::move(event));
        }
        m_cv.notify_all();
    }

    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_events.clear();
    }

    std::string Text()
    {
        std::lock_guard lock(m_mutex);
        return Joined();
    }

    // Bounded, so that a game that never gets there fails instead of hanging.
    bool WaitForText(const std::string& text)
    {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::seconds(30), [&] { return Joined() == text; });
    }

private:
    std::string Joined() const
    {
        std::string text;
        for (const std::string& event : m_events)
            text += (text.empty() ? "" : " ") + event;
        return text;
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<std::string> m_events;
};

class CRecordingWnd : public CWnd {
public:
    CRecordingWnd(CTrace& trace, CCardBoard& board) : m_trace(trace), m_board(board) {}
    BOOL InvalidateRect(const RECT*, BOOL) override
    {
        m_trace.Add(m_board.m_bInGame ? "I" : "T");
        return TRUE;
    }

private:
    CTrace& m_trace;
    CCardBoard& m_board;
};

class CTracedGame : public CGameThread {
public:
    explicit CTracedGame(CTrace& trace) : m_trace(trace) {}
    ~CTracedGame() override
    {
        StopAndWait();
    }
    using CGameThread::SetStatusText;
    void SetStatusText(CString text) override
    {
        m_trace.Add("V:" + text.GetStdString());
        CGameThread::SetStatusText(text);
    }

private:
    CTrace& m_trace;
};

// One double-click of a script: on a card, named by its pair and which of the two it is in list
// order, or on a point that is no card.
struct Click {
    int nPair = 0;
    int nSide = 0;
    POINT point{};
};
Click OnCard(int nPair, int nSide) { return Click{nPair, nSide, {}}; }
Click OnPoint(int x, int y) { return Click{0, 0, POINT{x, y}}; }

const char* const kPreview = "I S1000 I S2000 I";
const char* const kTurn = "I S500 I";
const char* const kTurnAndJudge = "I S500 I I S500";

class GameThreadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        board.SetBoardRect(kBoardRect);
        game.SetOwner(&window);
        game.m_pBoard = &board;
        sleepHook.emplace([this](DWORD dwMs) {
            std::string event = "S";
            event += std::to_string(dwMs);
            trace.Add(std::move(event));
            if (dwMs == 1000 && onFirstPreview)
                onFirstPreview();
        });
    }

    void TearDown() override
    {
        game.RequestStop();
        game.WaitForEnd();
        sleepHook.reset();
        board.RemoveAllCards();
        game.m_clickQueue.RemoveAll();
    }

    // Runs one game to its end; the window has switched to the game screen before it starts.
    void Play()
    {
        board.m_bInGame = TRUE;
        game.Start();
        game.WaitForEnd();
    }

    // Called on the worker during the preview, when the shuffled layout is final.
    void Queue(const std::vector<Click>& clicks)
    {
        CSingleLock lock(board.GetCardTableLock(), TRUE);
        for (const Click& click : clicks) {
            POINT point = click.point;
            int nSeen = 0;
            for (int i = 0; i < board.GetCardCount(); ++i) {
                const CCard* pCard = board.m_cards.GetAt(i);
                if (click.nPair != 0 && pCard->m_nPair == click.nPair && nSeen++ == click.nSide)
                    point = POINT{(pCard->m_rect.left + pCard->m_rect.right) / 2,
                        (pCard->m_rect.top + pCard->m_rect.bottom) / 2};
            }
            game.AddClick(point.x, point.y);
        }
    }

    CCard* Card(int nPair, int nSide)
    {
        int nSeen = 0;
        for (int i = 0; i < board.GetCardCount(); ++i) {
            CCard* pCard = board.m_cards.GetAt(i);
            if (pCard->m_nPair == nPair && nSeen++ == nSide)
                return pCard;
        }
        return nullptr;
    }

    CTrace trace;
    CCardBoard board;
    CRecordingWnd window{trace, board};
    CTracedGame game{trace};
    std::function<void()> onFirstPreview;
    // Cleared in TearDown once the game has ended, and by its own destructor if a test throws.
    std::optional<CSleepHookScope> sleepHook;
};

std::vector<Click> PerfectRun()
{
    std::vector<Click> clicks;
    for (int nPair = 1; nPair <= 5; ++nPair) {
        clicks.push_back(OnCard(nPair, 0));
        clicks.push_back(OnCard(nPair, 1));
    }
    return clicks;
}

std::string PerfectRunTrace()
{
    std::string text;
    for (int nPair = 1; nPair <= 5; ++nPair)
        text += std::string(" ") + kTurn + " " + kTurnAndJudge;
    return text;
}

TEST_F(GameThreadTest, Play_ClicksQueuedInThePreview_AreHandledInOrderAfterIt)
{
    struct Case {
        const char* why;
        std::vector<Click> opening;
        std::string openingTrace;
        const char* verdict;
        int nMisses;
    } cases[] = {
        {"every pair found at once", {}, "", "Perfect!!", 0},
        {"one mismatch, turned back down", {OnCard(1, 0), OnCard(2, 0)},
         std::string(" ") + kTurn + " " + kTurnAndJudge, "Finish!!", 1},
        {"clicks in gaps and off the board cost nothing",
         {OnPoint(210, 50), OnPoint(100, 100), OnCard(3, 1), OnPoint(5, 5), OnPoint(405, 455), OnCard(3, 1)},
         std::string(" ") + kTurn + " " + kTurn, "Perfect!!", 0},
        {"the only face-up card clicked again turns down without a miss", {OnCard(4, 0), OnCard(4, 0)},
         std::string(" ") + kTurn + " " + kTurn, "Perfect!!", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        trace.Clear();
        std::vector<Click> clicks = c.opening;
        for (const Click& click : PerfectRun())
            clicks.push_back(click);
        onFirstPreview = [&] { Queue(clicks); };

        Play();

        EXPECT_EQ(trace.Text(),
            kPreview + c.openingTrace + PerfectRunTrace() + " V:" + c.verdict + " I S2000 T")
            << "no click before the cards turn down; the title only after the verdict has shown";
        EXPECT_EQ(game.GetStatusText().GetStdString(), c.verdict);
        EXPECT_EQ(game.m_nMisses, c.nMisses);
        EXPECT_EQ(board.GetCardCount(), 0);
        EXPECT_FALSE(board.m_bInGame);
        EXPECT_EQ(game.m_clickQueue.GetCount(), 0);
    }
}

TEST_F(GameThreadTest, Stop_InThePreview_TakesEffectAfterItAndLeavesTheCards)
{
    onFirstPreview = [&] {
        Queue({OnCard(1, 0), OnCard(2, 0)});
        game.RequestStop();
    };

    Play();

    EXPECT_EQ(trace.Text(), std::string(kPreview) + " " + kTurn)
        << "the preview runs in full, one queued click is handled, then the loop stops without a repaint";
    EXPECT_TRUE(game.GetStatusText().IsEmpty());
    EXPECT_TRUE(board.m_bInGame) << "the Stop button, not the round, leaves the game screen";
    ASSERT_EQ(board.GetCardCount(), 10);
    EXPECT_EQ(board.GetFaceUpCount(), 1);
    EXPECT_TRUE(Card(1, 0)->m_bFaceUp);
    EXPECT_EQ(game.m_clickQueue.GetCount(), 1) << "the other click waits for the next game";
}

TEST_F(GameThreadTest, Start_AfterAStoppedGame_DealsFreshCardsAndTakesTheLeftClickFirst)
{
    onFirstPreview = [&] {
        Queue({OnCard(1, 0), OnCard(2, 0)});
        game.RequestStop();
    };
    Play();
    ASSERT_EQ(board.GetCardCount(), 10);
    for (int i = 0; i < board.GetCardCount(); ++i)
        board.m_cards.GetAt(i)->SetText("stopped game");

    trace.Clear();
    int nCardsInPreview = 0;
    int nLeftOver = 0;
    onFirstPreview = [&] {
        nCardsInPreview = board.GetCardCount();
        for (int i = 0; i < board.GetCardCount(); ++i)
            nLeftOver += board.m_cards.GetAt(i)->GetText() == CString("stopped game") ? 1 : 0;
        game.RequestStop();
    };
    Play();

    EXPECT_EQ(nCardsInPreview, 10);
    EXPECT_EQ(nLeftOver, 0) << "the stopped game's cards were removed before the deal";
    EXPECT_EQ(trace.Text(), std::string(kPreview) + " " + kTurn) << "the queued click turns a new card";
    EXPECT_EQ(board.GetFaceUpCount(), 1);
    EXPECT_EQ(game.m_clickQueue.GetCount(), 0);
}

TEST_F(GameThreadTest, StopAndStart_DuringTheVerdict_LeaveTheNextGameOnTheGameScreen)
{
    std::atomic<bool> bStoppedAndStarted{false};
    std::atomic<int> nInGameDuringNextPreview{-1};
    AfxSetSleepHookForTesting([&](DWORD dwMs) {
        if (dwMs == 1000 && !bStoppedAndStarted) {
            Queue(PerfectRun());
        } else if (dwMs == 2000 && !game.GetStatusText().IsEmpty() && !bStoppedAndStarted) {
            // The player presses the drawn Stop while the verdict shows, then Start at once.
            bStoppedAndStarted = true;
            board.m_bInGame = FALSE;
            game.RequestStop();
            board.m_bInGame = TRUE;
            game.Start();
        } else if (dwMs == 1000) {
            nInGameDuringNextPreview = board.m_bInGame.load();
            game.RequestStop();
        }
    });

    Play();

    ASSERT_TRUE(bStoppedAndStarted);
    EXPECT_EQ(nInGameDuringNextPreview, TRUE) << "the ending game must not send the next one to the title screen";
    EXPECT_TRUE(board.m_bInGame);
}

TEST_F(GameThreadTest, RemoveAllCards_ByTheWindowDuringPlay_EndsTheGameWithItsVerdict)
{
    board.m_bInGame = TRUE;
    game.Start();
    ASSERT_TRUE(trace.WaitForText(kPreview)) << trace.Text();
    // The window closing: the round is waiting for a click and must notice the empty board.
    board.RemoveAllCards();
    game.WaitForEnd();

    EXPECT_EQ(trace.Text(), std::string(kPreview) + " V:Perfect!! I S2000 T");
    EXPECT_FALSE(board.m_bInGame);
}

// A worker plays game after game on random clicks while another thread paints the way the drawing
// does (each card copied under the card-table lock) and now and then takes every card away, as the
// window does when it closes. Run under ThreadSanitizer this finds any unguarded card access.
TEST(GameThreadStress, RandomClicksWhilePaintingAndRemoving_EveryGameEnds)
{
    const CSleepHookScope sleepHook([](DWORD) {});
    CCardBoard board;
    board.SetBoardRect(kBoardRect);
    CWnd window;
    CGameThread game;
    game.SetOwner(&window);
    game.m_pBoard = &board;

    std::atomic<bool> bPainting{true};
    std::atomic<long long> nSeen{0};
    std::thread painter([&] {
        std::mt19937 random(7);
        long long nChecksum = 0;
        while (bPainting) {
            {
                CSingleLock lock(board.GetCardTableLock(), TRUE);
                const int nCount = board.GetCardCount();
                for (int i = 0; i < nCount; ++i) {
                    const CCard* pCard = board.m_cards.GetAt(i);
                    if (!pCard)
                        continue;
                    const RECT rc = pCard->m_rect;
                    const CString strText = pCard->GetText();
                    nChecksum += rc.left + pCard->m_nPair + pCard->m_bFaceUp + strText.GetLength();
                }
            }
            nChecksum += board.m_bInGame;
            if (random() % 20000 == 0)
                board.RemoveAllCards();
        }
        nSeen = nChecksum;
    });

    std::mt19937 random(11);
    std::uniform_int_distribution<int> x(kBoardRect.left, kBoardRect.right);
    std::uniform_int_distribution<int> y(kBoardRect.top, kBoardRect.bottom);
    for (int nGame = 0; nGame < 100; ++nGame) {
        SCOPED_TRACE(nGame);
        const bool bStop = nGame % 5 == 4;
        board.m_bInGame = TRUE;
        game.Start();
        for (int nClicks = 0; board.m_bInGame; ++nClicks) {
            if (game.m_clickQueue.GetCount() < 4)
                game.AddClick(x(random), y(random));
            if (bStop && nClicks == 50) {
                game.RequestStop();
                break;
            }
            std::this_thread::yield();
        }
        game.WaitForEnd();
        if (!bStop) {
            const CString strVerdict = game.GetStatusText();
            EXPECT_TRUE(strVerdict == CString("Perfect!!") || strVerdict == CString("Finish!!"));
        }
    }

    bPainting = false;
    painter.join();
    board.RemoveAllCards();
    game.m_clickQueue.RemoveAll();
}

}  // namespace
