// The worker base: stopping at check points, pause and halt, restarts, and the waits a stop cuts short.
#include "worker/WorkerThread.h"

#include "tests/support/SleepGate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace {

// A worker whose Run is given by the test. Like every subclass, it stops its thread before its own
// members go.
class CScriptedWorker : public CWorkerThread {
public:
    ~CScriptedWorker() override
    {
        StopAndWait();
    }
    void Run() override { m_run(*this); }
    void OnAbort() override { ++m_nAborts; }
    void OnHalt() override { ++m_nHalts; }

    std::function<void(CScriptedWorker&)> m_run = [](CScriptedWorker&) {};
    std::atomic<int> m_nAborts{0};
    std::atomic<int> m_nHalts{0};
};

TEST(WorkerThread, StopRequest_TakesEffectAtTheNextCheckPointOnly)
{
    struct Case {
        bool bWaitForSleep;
        const char* why;
    } cases[] = {
        {true, "requested while Run sleeps"},
        {false, "requested before the new thread's first step"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CSleepGate gate;
        CScriptedWorker worker;
        worker.m_run = [](CScriptedWorker& w) {
            w.SetStatusText("before the sleep");
            Sleep(2000);
            w.SetStatusText("after the sleep");
            w.CheckPoint();
            w.SetStatusText("after the check point");
        };
        worker.Start();
        if (c.bWaitForSleep) {
            gate.WaitUntilSleeping();
            EXPECT_EQ(worker.m_bRunning, 1);
        }
        worker.RequestStop();
        gate.Open();
        worker.WaitForEnd();

        EXPECT_EQ(worker.GetStatusText(), CString("after the sleep")) << "the worker carries on until its check point";
        EXPECT_EQ(worker.m_nAborts, 1);
        EXPECT_EQ(worker.m_bStopRequest, 0) << "the abort clears the request";
        EXPECT_EQ(worker.m_bRunning, 0);
    }
}

// CheckPoint called directly, with the sleeps scripted: each row says when the test clears the pause
// flag or requests a stop, and which wait each 10 ms sleep belonged to.
TEST(WorkerThread, CheckPoint_PausesThenHaltsAndAbortsOnlyOnAStop)
{
    struct Case {
        bool bPause;
        bool bHalt;
        bool bStopFirst;
        bool bCallHalt;      // Halt("...") instead of CheckPoint
        int nClearPauseAt;   // at this sleep, 0: never
        int nStopAt;         // at this sleep, 0: never
        std::string sleeps;  // P: pause wait, H: halt wait
        bool bAborts;
        const char* why;
    } cases[] = {
        {false, false, false, false, 0, 0, "", false, "common path: no sleep"},
        {false, false, true, false, 0, 0, "", true, "stop already requested: aborts without sleeping"},
        {true, false, false, false, 2, 0, "PP", false, "pause wait ends when the flag clears"},
        {true, false, false, false, 0, 2, "PP", true, "stop looked at after each pause sleep"},
        {false, true, false, false, 0, 3, "HHH", true, "halt wait lasts until a stop"},
        {true, true, false, false, 2, 4, "PPHH", true, "pause wait first, then the halt wait"},
        {false, false, true, true, 0, 0, "H", true, "Halt with a stop requested: one halt pass"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CScriptedWorker worker;
        std::string sleeps;
        bool bOtherLength = false;
        std::optional<CSleepHookScope> sleepHook(std::in_place, [&](DWORD ms) {
            bOtherLength = bOtherLength || ms != 10;
            sleeps += worker.m_bPause ? 'P' : worker.m_bHalt ? 'H' : '-';
            const int n = static_cast<int>(sleeps.size());
            if (n == c.nClearPauseAt)
                worker.m_bPause = 0;
            if (n == c.nStopAt)
                worker.RequestStop();
            ASSERT_LT(n, 20) << "the wait does not end";
        });
        worker.m_bPause = c.bPause ? 1 : 0;
        worker.m_bHalt = c.bHalt ? 1 : 0;
        if (c.bStopFirst)
            worker.RequestStop();

        bool bAborted = false;
        try {
            if (c.bCallHalt)
                worker.Halt(CString("halted"));
            else
                worker.CheckPoint();
        } catch (int n) {
            EXPECT_EQ(n, -1);
            bAborted = true;
        }
        sleepHook.reset();

        EXPECT_EQ(sleeps, c.sleeps);
        EXPECT_FALSE(bOtherLength) << "the waits poll every 10 ms";
        EXPECT_EQ(bAborted, c.bAborts);
        EXPECT_EQ(worker.m_nAborts, c.bAborts ? 1 : 0);
        EXPECT_EQ(worker.m_nHalts, c.bCallHalt ? 1 : 0);
        EXPECT_EQ(worker.m_bStopRequest, 0);
    }
}

TEST(WorkerThread, Start_ClearsAStaleStopRequestAndTheOldStatusText)
{
    CSleepGate gate;
    CScriptedWorker worker;
    worker.m_run = [](CScriptedWorker& w) {
        w.CheckPoint();
        Sleep(2000);
        w.SetStatusText("Finish!!");
    };
    worker.Start();
    gate.WaitUntilSleeping();
    worker.RequestStop();  // after the last check point: no effect on this thread
    gate.Open();
    worker.WaitForEnd();
    EXPECT_EQ(worker.GetStatusText(), CString("Finish!!"));
    EXPECT_EQ(worker.m_nAborts, 0);
    EXPECT_EQ(worker.m_bStopRequest, 1) << "the request stays until the next Start";

    gate.Close();
    worker.m_run = [](CScriptedWorker& w) {
        Sleep(500);
        w.CheckPoint();
        w.SetStatusText("second game");
    };
    worker.Start();
    EXPECT_EQ(worker.GetStatusText(), CString()) << "cleared before the new thread begins";
    EXPECT_EQ(worker.m_bStopRequest, 0);
    gate.Open();
    worker.WaitForEnd();
    EXPECT_EQ(worker.m_nAborts, 0) << "the stale request did not stop the new game";
    EXPECT_EQ(worker.GetStatusText(), CString("second game"));
}

// Start while the earlier thread is inside a wait: that thread ends at the wait, and only then does
// the new one begin.
TEST(WorkerThread, StartWhileTheEarlierThreadWaits_EndsItThereThenRunsTheNewOne)
{
    struct Case {
        bool bStopFirst;
        bool bStopAgain;
        const char* why;
    } cases[] = {
        {true, false, "Stop, then Start: the new game runs"},
        {true, true, "a stop after the second Start is meant for the new game"},
        {false, false, "Start alone stops the earlier game rather than wait for its end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CSleepGate gate;
        CScriptedWorker worker;
        std::mutex mutex;
        int nActive = 0;
        int nMostActive = 0;
        std::vector<std::string> seenStatus;
        std::vector<std::string> events;  // each thread's "begin", then "aborted" or "passed"
        worker.m_run = [&](CScriptedWorker& w) {
            {
                std::lock_guard lock(mutex);
                nMostActive = std::max(nMostActive, ++nActive);
                seenStatus.push_back(w.GetStatusText().GetStdString());
                events.push_back("begin");
            }
            w.SetStatusText("game " + std::to_string(seenStatus.size()));
            try {
                w.Wait(2000);
            } catch (...) {
                std::lock_guard lock(mutex);
                --nActive;
                events.push_back("aborted");
                throw;
            }
            std::lock_guard lock(mutex);
            events.push_back("passed");
            --nActive;
        };
        worker.Start();
        gate.WaitUntilSleeping();
        if (c.bStopFirst)
            worker.RequestStop();
        worker.Start();  // the gate stays closed: only the stop ends the first thread's wait
        {
            std::lock_guard lock(mutex);
            ASSERT_GE(events.size(), 2u);
            EXPECT_EQ(events[1], "aborted") << "the first thread has ended before Start returns";
        }
        EXPECT_EQ(worker.m_bStopRequest, 0) << "the new thread begins without the old request";
        if (c.bStopAgain)
            worker.RequestStop();
        else
            gate.Open();
        worker.WaitForEnd();

        EXPECT_EQ(events, (std::vector<std::string>{"begin", "aborted", "begin", c.bStopAgain ? "aborted" : "passed"}))
            << "the second Start is not lost";
        EXPECT_EQ(nMostActive, 1) << "never two threads at once";
        ASSERT_EQ(seenStatus.size(), 2u);
        EXPECT_EQ(seenStatus[1], "") << "the new thread begins with the old status text cleared";
        EXPECT_EQ(worker.m_bRunning, 0);
    }
}

TEST(WorkerThread, AnythingThrownOutOfRun_EndsTheThreadQuietly)
{
    struct Case {
        std::function<void()> leave;
        const char* why;
    } cases[] = {
        {[] { throw std::runtime_error("boom"); }, "a standard exception"},
        {[] { throw 7; }, "an int other than the abort"},
        {[] { throw CString("text"); }, "a class of the game"},
        {[] {}, "a normal return"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CScriptedWorker worker;
        worker.m_run = [&c](CScriptedWorker& w) {
            w.SetStatusText("set before leaving");
            c.leave();
        };
        worker.Start();
        worker.WaitForEnd();
        EXPECT_EQ(worker.m_bRunning, 0);
        EXPECT_EQ(worker.GetStatusText(), CString("set before leaving"));

        worker.m_run = [](CScriptedWorker& w) { w.SetStatusText("again"); };
        worker.Start();
        worker.WaitForEnd();
        EXPECT_EQ(worker.GetStatusText(), CString("again")) << "the worker can start again";
    }
}

TEST(WorkerThread, WaitForWork_ReturnsOnAWakeOrStopAndKeepsNoWakeLost)
{
    // Reached only when a wake-up is lost; well inside the time limit, so that it fails rather than hangs.
    constexpr DWORD kForever = 20u * 1000;
    struct Case {
        // What happens around the wait; a thread it returns is joined after the wait.
        std::function<std::thread(CScriptedWorker&)> before;
        const char* why;
    } cases[] = {
        {[](CScriptedWorker& w) { w.WakeWorker(); return std::thread(); }, "woken before the wait"},
        {[](CScriptedWorker& w) { return std::thread([&w] { w.WakeWorker(); }); }, "woken from another thread"},
        {[](CScriptedWorker& w) { w.RequestStop(); return std::thread(); }, "a stop request wakes it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CScriptedWorker worker;
        std::thread waker = c.before(worker);
        EXPECT_TRUE(worker.WaitForWork(kForever));
        if (waker.joinable())
            waker.join();
    }
    CScriptedWorker worker;
    worker.WakeWorker();
    worker.WakeWorker();
    EXPECT_TRUE(worker.WaitForWork(kForever));
    EXPECT_FALSE(worker.WaitForWork(1)) << "one wait takes every wake-up made before it";
}

TEST(WorkerThread, WaitForWork_OnTheWorker_EndsWhenTheWindowStopsIt)
{
    CScriptedWorker worker;
    std::atomic<bool> bWaiting{false};
    worker.m_run = [&](CScriptedWorker& w) {
        for (;;) {
            w.CheckPoint();
            bWaiting = true;
            bWaiting.notify_all();
            w.WaitForWork(10u * 60 * 1000);
        }
    };
    worker.Start();
    bWaiting.wait(false);
    worker.RequestStop();
    worker.WaitForEnd();
    EXPECT_EQ(worker.m_nAborts, 1);
    EXPECT_EQ(worker.m_bRunning, 0);
}

}  // namespace
