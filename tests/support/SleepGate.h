// Sleeps of the game's code under a test's control: a scope that installs a sleep hook and always
// removes it, and a gate that holds every sleep while closed and tells the test when one has begun. A
// stop requested for a wait that a stop cuts short (CWorkerThread::Wait) lets that one go too.
#pragma once

#include "core/Thread.h"

#include <condition_variable>
#include <mutex>
#include <stop_token>

// Installs hook for its lifetime, so that no test leaves a hook behind for the next, even on failure.
class CSleepHookScope {
public:
    explicit CSleepHookScope(SleepHook hook);
    explicit CSleepHookScope(StoppableSleepHook hook);
    CSleepHookScope(const CSleepHookScope&) = delete;
    CSleepHookScope& operator=(const CSleepHookScope&) = delete;
    ~CSleepHookScope();
};

// Closed when made. Threads: any thread may sleep through the gate; the test opens and closes it.
class CSleepGate {
public:
    CSleepGate();
    CSleepGate(const CSleepGate&) = delete;
    CSleepGate& operator=(const CSleepGate&) = delete;
    // Opens first, so that no sleeper is left waiting on a gate that goes.
    ~CSleepGate();

    void Close();
    void Open();
    void WaitUntilSleeping();

private:
    void Enter(std::stop_token token);

    std::mutex m_mutex;
    std::condition_variable_any m_cv;
    bool m_bOpen = false;
    int m_nSleeping = 0;
    CSleepHookScope m_hook;
};
