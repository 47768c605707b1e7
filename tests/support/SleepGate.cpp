// The sleep hook's scope and the gate built on it.
#include "tests/support/SleepGate.h"

#include <utility>

CSleepHookScope::CSleepHookScope(SleepHook hook)
{
    AfxSetSleepHookForTesting(std::move(hook));
}

CSleepHookScope::CSleepHookScope(StoppableSleepHook hook)
{
    AfxSetSleepHookForTesting(std::move(hook));
}

CSleepHookScope::~CSleepHookScope()
{
    AfxSetSleepHookForTesting(nullptr);
}

// The hook is the last member: installed once the gate's state exists, removed before it goes.
CSleepGate::CSleepGate() : m_hook(StoppableSleepHook([this](DWORD, std::stop_token token) { Enter(std::move(token)); })) {}

CSleepGate::~CSleepGate()
{
    Open();
}

void CSleepGate::Close()
{
    std::lock_guard lock(m_mutex);
    m_bOpen = false;
    m_nSleeping = 0;
}

void CSleepGate::Open()
{
    {
        std::lock_guard lock(m_mutex);
        m_bOpen = true;
    }
    m_cv.notify_all();
}

void CSleepGate::WaitUntilSleeping()
{
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [this] { return m_nSleeping > 0; });
}

void CSleepGate::Enter(std::stop_token token)
{
    std::unique_lock lock(m_mutex);
    ++m_nSleeping;
    m_cv.notify_all();
    m_cv.wait(lock, token, [this] { return m_bOpen; });
}
