// Threads, the sleep seam and the program's end.
#include "core/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace {

class ThreadTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        AfxSetSleepHookForTesting(nullptr);
        AfxResetProgramEndingForTesting();
    }
};

struct CProcRecord {
    std::atomic<int> nCalls{0};
    std::atomic<CWinThread*> pSeenThread{nullptr};
    std::atomic<bool> bDone{false};
};

UINT RecordProc(LPVOID pParam)
{
    auto* pRecord = static_cast<CProcRecord*>(pParam);
    pRecord->pSeenThread = AfxGetThread();
    ++pRecord->nCalls;
    pRecord->bDone = true;
    pRecord->bDone.notify_all();
    return 0;
}

TEST_F(ThreadTest, AfxBeginThread_RunsTheProcedureOnceAndFreesItsObject)
{
    CProcRecord record;
    CWinThread* pThread = AfxBeginThread(RecordProc, &record);
    ASSERT_NE(pThread, nullptr);
    record.bDone.wait(false);
    EXPECT_EQ(record.nCalls, 1);
    EXPECT_NE(record.pSeenThread.load(), nullptr) << "the procedure's thread knows its thread object";
    EXPECT_EQ(AfxGetThread(), nullptr) << "a thread not begun by AfxBeginThread has none";
    // The object frees itself; the leak checker of the asan build fails the test if it does not.
}

// The thread may end and delete its object the moment it is resumed; nothing may touch the object
// after that. Run many times under the sanitizers, this catches a resume that does.
TEST_F(ThreadTest, AutoDeletingThread_ResumedFromSuspended_IsNeverTouchedAfterItEnds)
{
    for (int i = 0; i < 200; ++i) {
        CProcRecord record;
        CWinThread* pThread = AfxBeginThread(RecordProc, &record, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
        ASSERT_NE(pThread, nullptr);
        pThread->ResumeThread();
        record.bDone.wait(false);
        EXPECT_EQ(record.nCalls, 1);
    }
}

TEST_F(ThreadTest, SuspendedThread_RunsOnlyWhenResumedAndCanBeWaitedFor)
{
    CProcRecord resumed;
    CWinThread* pThread = AfxBeginThread(RecordProc, &resumed, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(pThread, nullptr);
    pThread->m_bAutoDelete = FALSE;
    EXPECT_EQ(pThread->ResumeThread(), 1u);
    EXPECT_EQ(pThread->ResumeThread(), 0u) << "already running";
    pThread->WaitForEnd();
    EXPECT_EQ(resumed.nCalls, 1);
    EXPECT_EQ(resumed.pSeenThread.load(), pThread);
    delete pThread;

    CProcRecord never;
    pThread = AfxBeginThread(RecordProc, &never, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(pThread, nullptr);
    pThread->m_bAutoDelete = FALSE;
    delete pThread;
    EXPECT_EQ(never.nCalls, 0) << "a thread deleted before it was resumed never runs its procedure";
}

TEST_F(ThreadTest, SleepHook_TakesEverySleepOfEveryThreadUntilCleared)
{
    std::mutex mutex;
    std::vector<std::pair<std::thread::id, DWORD>> sleeps;
    AfxSetSleepHookForTesting([&](DWORD ms) {
        std::lock_guard lock(mutex);
        sleeps.emplace_back(std::this_thread::get_id(), ms);
    });
    Sleep(3000);
    std::thread other([] { Sleep(2000); });
    const std::thread::id otherId = other.get_id();
    other.join();
    AfxSetSleepHookForTesting(nullptr);
    Sleep(1);

    ASSERT_EQ(sleeps.size(), 2u) << "the real sleep after clearing does not reach the hook";
    EXPECT_EQ(sleeps[0], std::make_pair(std::this_thread::get_id(), DWORD{3000}));
    EXPECT_EQ(sleeps[1], std::make_pair(otherId, DWORD{2000}));
}

TEST_F(ThreadTest, ProgramEnding_EndsSleepsInProgressAndLaterOnes)
{
    std::atomic<bool> bSleeping{false};
    // Far beyond the test's time limit: only the program's end brings it back.
    std::thread sleeper([&] {
        bSleeping = true;
        Sleep(24u * 60 * 60 * 1000);
    });
    while (!bSleeping)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let it reach the wait
    AfxSignalProgramEnding();
    sleeper.join();

    std::atomic<int> nHookCalls{0};
    AfxSetSleepHookForTesting([&](DWORD) { ++nHookCalls; });
    Sleep(24u * 60 * 60 * 1000);
    EXPECT_EQ(nHookCalls, 0) << "once the program ends, Sleep returns before the hook";

    AfxResetProgramEndingForTesting();
    Sleep(5);
    EXPECT_EQ(nHookCalls, 1) << "reset restores the sleeps";
}

// A sleep that a stop cuts short, on real time: each row says when the stop comes.
TEST_F(ThreadTest, SleepUnlessStopped_EndsOnAStopOnlyAndSaysWhether)
{
    struct Case {
        DWORD dwMs;
        bool bStopBefore;
        bool bStopDuring;
        BOOL bWhole;
        const char* why;
    } cases[] = {
        {1, false, false, TRUE, "no stop: the whole time"},
        // Far beyond the test's time limit: only the stop brings them back.
        {24u * 60 * 60 * 1000, true, false, FALSE, "stopped before: does not begin"},
        {24u * 60 * 60 * 1000, false, true, FALSE, "stopped while it sleeps: returns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::stop_source source;
        if (c.bStopBefore)
            source.request_stop();
        std::atomic<BOOL> bWhole{-1};
        std::thread sleeper([&] { bWhole = SleepUnlessStopped(c.dwMs, source.get_token()); });
        if (c.bStopDuring) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // let it reach the wait
            source.request_stop();
        }
        sleeper.join();
        EXPECT_EQ(bWhole, c.bWhole);
    }
}

TEST_F(ThreadTest, SleepHook_GetsTheTokenOfAStoppableSleepAndNoneForAStopRequestedBefore)
{
    std::vector<std::string> calls;
    std::stop_source source;
    AfxSetSleepHookForTesting([&](DWORD ms, std::stop_token token) {
        calls.push_back(std::to_string(ms) + (token.stop_possible() ? " stoppable" : " plain"));
        if (ms == 500)
            source.request_stop();  // as a stop requested while the worker sleeps
    });
    EXPECT_EQ(SleepUnlessStopped(1000, source.get_token()), TRUE);
    Sleep(10);
    EXPECT_EQ(SleepUnlessStopped(500, source.get_token()), FALSE) << "a stop during the hook cuts it short";
    EXPECT_EQ(SleepUnlessStopped(2000, source.get_token()), FALSE);
    EXPECT_EQ(calls, (std::vector<std::string>{"1000 stoppable", "10 plain", "500 stoppable"}))
        << "a sleep whose stop came before it does not reach the hook";
}

}  // namespace
