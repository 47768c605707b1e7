// Whole games through the click queue, with the sleeps replaced by the time seam, and a stress run
// of a worker playing while another thread paints and takes the cards away.
#include "worker/GameThread.h"

#include "core/Thread.h"

#include "tests/support/SleepGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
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
        if (m_onInvalidate)
            m_onInvalidate();
        return TRUE;
    }

    std::function<void()> m_onInvalidate;  // on the worker; set while no game runs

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
    // Counts the rounds and how many ran at once.
    void Run() override
    {
        {
            std::lock_guard lock(m_mutexRuns);
            ++m_nRuns;
            m_nMostActive = std::max(m_nMostActive, ++m_nActive);
        }
        struct CLeave {
            CTracedGame& game;
            ~CLeave()
            {
                std::lock_guard lock(game.m_mutexRuns);
                --game.m_nActive;
            }
        } leave{*this};
        CGameThread::Run();
    }

    std::mutex m_mutexRuns;
    int m_nRuns = 0;
    int m_nActive = 0;
    int m_nMostActive = 0;

private:
    CTrace& m_trace;
};

// Holds the worker at one point of its round until a stop is requested for it.
class CStopHold {
public:
    // On the worker.
    void HoldUntilStopped(std::stop_token token)
    {
        std::unique_lock lock(m_mutex);
        m_bHeld = true;
        m_cv.notify_all();
        // Bounded, so that a stop that never reaches the worker fails instead of hanging.
        m_cv.wait_for(lock, token, std::chrono::seconds(30), [] { return false; });
    }
    bool WaitUntilHeld()
    {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::seconds(30), [this] { return m_bHeld; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable_any m_cv;
    bool m_bHeld = false;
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
        sleepHook.emplace(StoppableSleepHook([this](DWORD dwMs, std::stop_token token) {
            std::string event = "S";
            event += std::to_string(dwMs);
            trace.Add(std::move(event));
            if (dwMs == 1000 && onFirstPreview)
                onFirstPreview();
            if (onSleep)
                onSleep(dwMs, token);
        }));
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
    std::function<void(DWORD, std::stop_token)> onSleep;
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

// What a screen reader is told of a whole game, once for each thing that happened and in its order:
// each announcement is in place before the repaint that follows it.
TEST_F(GameThreadTest, Play_AnnouncesEachTurnInOrder)
{
    for (const auto& [first, second] : {std::pair{"dog", "犬"}, {"cat", "猫"}, {"bird", "鳥"}, {"fish", "魚"}, {"horse", "馬"}})
        board.GetWordList()->AddEntry(first, second, "", "", "");
    struct Case {
        const char* pszWhy;
        std::vector<Click> opening;
        bool bMiss;  // the opening is pair 1's first card, then pair 2's
        int nFirstSide;  // of each pair, the card turned first
        const char* pszVerdict;
    } cases[] = {
        {"a miss: its two faces in turning order, then the count", {OnCard(1, 0), OnCard(2, 0)}, true, 0,
            "Finish!! | 1 miss"},
        {"a card turned up and down again: nothing, and each pair in its turning order, not the board's",
            {OnCard(1, 0), OnCard(1, 0)}, false, 1, "Perfect!! | no miss"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        std::vector<std::string> told;
        unsigned nLastTold = 0;
        window.m_onInvalidate = [&] {
            const CCardBoard::Announcement announcement = board.GetAnnouncement();
            if (announcement.nNumber != std::exchange(nLastTold, announcement.nNumber) && !announcement.strText.IsEmpty())
                told.push_back(announcement.strText.GetStdString() + " | " + announcement.strDescription.GetStdString());
        };
        std::vector<std::string> expected{"Ten cards, face up for 3 seconds | ", "Face down | "};
        onFirstPreview = [&] {
            std::vector<Click> clicks = c.opening;
            const auto face = [&](int nPair, int nSide) { return CCardBoard::GetCardLabel(*Card(nPair, nSide)).GetStdString(); };
            if (c.bMiss)
                expected.push_back("No match: " + face(1, 0) + ", " + face(2, 0) + " | ");
            for (int nPair = 1; nPair <= 5; ++nPair) {
                const int nFirst = c.nFirstSide;
                clicks.push_back(OnCard(nPair, nFirst));
                clicks.push_back(OnCard(nPair, 1 - nFirst));
                const int nLeft = 5 - nPair;
                expected.push_back("Match: " + face(nPair, nFirst) + ", " + face(nPair, 1 - nFirst) + ". " +
                    std::to_string(nLeft) + (nLeft == 1 ? " pair left | " : " pairs left | "));
            }
            expected.push_back(c.pszVerdict);
            Queue(clicks);
        };

        Play();

        EXPECT_EQ(told, expected);
        window.m_onInvalidate = nullptr;
    }
    EXPECT_EQ(game.GetPreviewSeconds(), 3) << "the default preview, as the deal announces it";
}

TEST_F(GameThreadTest, Stop_InThePreview_EndsItAtOnceLeavesTheCardsAndDropsTheClicks)
{
    onFirstPreview = [&] {
        Queue({OnCard(1, 0), OnCard(2, 0)});
        game.RequestStop();
    };

    Play();

    EXPECT_EQ(trace.Text(), "I S1000") << "the rest of the preview is not waited for, and nothing more is drawn";
    EXPECT_TRUE(game.GetStatusText().IsEmpty());
    EXPECT_TRUE(board.m_bInGame) << "the Stop button, not the round, leaves the game screen";
    ASSERT_EQ(board.GetCardCount(), 10);
    EXPECT_EQ(board.GetFaceUpCount(), 10);
    EXPECT_EQ(game.m_clickQueue.GetCount(), 0) << "a stopped game's clicks go with it, none waits for the next game";
}

// Stop in each phase of a round, then Start at once, as the player does on the Stop and Start
// buttons: the old round ends where it was held, the new one deals at once, only one runs, and no
// click queued for the old one reaches the new one.
TEST_F(GameThreadTest, StopInEachPhaseThenStart_EndsTheOldRoundAtOnceAndDealsTheNewOne)
{
    enum Hold { AtTheDeal, InThePreview, AfterATurn, InTheVerdict };
    struct Case {
        const char* why;
        Hold hold;
        std::vector<Click> queued;  // in the first preview
        std::string oldTrace;       // the stopped round's events, to its end
    } cases[] = {
        {"dealing", AtTheDeal, {}, "I"},
        {"preview: the second wait, a click queued", InThePreview, {OnCard(3, 0)}, "I S1000 I S2000"},
        {"play, one card up, one click still queued", AfterATurn, {OnCard(1, 0), OnCard(2, 0)},
         std::string(kPreview) + " I S500"},
        {"verdict", InTheVerdict, PerfectRun(), std::string(kPreview) + PerfectRunTrace() + " V:Perfect!! I S2000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        trace.Clear();
        CStopHold hold;
        int nRound = 1;
        int nFaceUpInNewPreview = -1;
        int nLeftOver = -1;
        int nClicksInNewPreview = -1;
        onFirstPreview = [&] {
            if (nRound == 1) {
                Queue(c.queued);
                return;
            }
            nClicksInNewPreview = game.m_clickQueue.GetCount();
            nFaceUpInNewPreview = board.GetFaceUpCount();
            nLeftOver = 0;
            for (int i = 0; i < board.GetCardCount(); ++i)
                nLeftOver += board.m_cards.GetAt(i)->GetText() == CString("stopped game") ? 1 : 0;
        };
        window.m_onInvalidate = [&, bHeld = false]() mutable {
            if (c.hold == AtTheDeal && !bHeld) {
                bHeld = true;
                hold.HoldUntilStopped(game.GetStopToken());
            }
        };
        onSleep = [&, bHeld = false](DWORD dwMs, std::stop_token token) mutable {
            const bool bHere = (c.hold == InThePreview && dwMs == 2000 && game.GetStatusText().IsEmpty()) ||
                               (c.hold == AfterATurn && dwMs == 500) ||
                               (c.hold == InTheVerdict && dwMs == 2000 && !game.GetStatusText().IsEmpty());
            if (bHere && !bHeld) {
                bHeld = true;
                hold.HoldUntilStopped(token);
            }
        };
        board.m_bInGame = TRUE;
        game.Start();
        ASSERT_TRUE(hold.WaitUntilHeld());

        {
            // Marked, so that the new preview shows whether any of them stayed.
            CSingleLock lock(board.GetCardTableLock(), TRUE);
            for (int i = 0; i < board.GetCardCount(); ++i)
                board.m_cards.GetAt(i)->SetText("stopped game");
        }
        board.m_bInGame = FALSE;  // the Stop button
        game.RequestStop();
        board.m_bInGame = TRUE;   // the Start button
        nRound = 2;
        game.Start();

        EXPECT_TRUE(game.GetStatusText().IsEmpty()) << "no old verdict once Start returns";
        EXPECT_TRUE(trace.WaitForText(c.oldTrace + " " + kPreview))
            << trace.Text() << "\nthe old round goes no further than its hold; the new one deals with no wait "
            << "before it and previews once";
        EXPECT_EQ(nClicksInNewPreview, 0) << "a click queued for the stopped round waited for the new one";
        EXPECT_EQ(nFaceUpInNewPreview, 10) << "a fresh deal, all face up";
        EXPECT_EQ(nLeftOver, 0) << "the stopped round's cards were removed before the deal";
        EXPECT_TRUE(board.m_bInGame) << "the stopped round does not send the new one to the title screen";
        EXPECT_EQ(game.m_clickQueue.GetCount(), 0);
        game.StopAndWait();
        window.m_onInvalidate = nullptr;
        onSleep = nullptr;
        std::lock_guard lock(game.m_mutexRuns);
        EXPECT_EQ(game.m_nMostActive, 1) << "never two rounds at once";
    }
    EXPECT_EQ(game.m_nRuns, 8);
}

TEST_F(GameThreadTest, ThePreviewChosen_KeepsTheCardsUpThatLongFromTheDeal)
{
    struct Case {
        DWORD dwPreviewMs;
        const char* pszPreview;
    } cases[] = {
        {CGameThread::kDefaultPreviewMs, "I S1000 I S2000 I"},
        {10000, "I S1000 I S9000 I"},
        {30000, "I S1000 I S29000 I"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszPreview);
        trace.Clear();
        game.m_dwPreviewMs = c.dwPreviewMs;
        board.m_bInGame = TRUE;
        game.Start();
        ASSERT_TRUE(trace.WaitForText(c.pszPreview)) << trace.Text();
        EXPECT_EQ(board.GetFaceUpCount(), 0);
        board.RemoveAllCards();
        game.WaitForEnd();
    }
    EXPECT_EQ(std::string(kPreview), cases[0].pszPreview) << "three seconds unless chosen otherwise";
}

TEST_F(GameThreadTest, AMiss_ReportsBothOfItsPairs)
{
    struct Case {
        const char* why;
        std::vector<Click> opening;
        std::vector<int> missedPairs;
    } cases[] = {
        {"no miss", {}, {}},
        {"one miss: both its pairs", {OnCard(4, 0), OnCard(2, 1)}, {2, 4}},
        {"two misses sharing a pair", {OnCard(1, 0), OnCard(5, 0), OnCard(5, 1), OnCard(3, 0)}, {1, 3, 5}},
        {"a card turned back is no miss", {OnCard(4, 0), OnCard(4, 0)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<Click> clicks = c.opening;
        for (const Click& click : PerfectRun())
            clicks.push_back(click);
        onFirstPreview = [&] { Queue(clicks); };

        Play();

        EXPECT_EQ(game.GetMissedPairs(), c.missedPairs);
    }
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
