// Threads on std::thread; Sleep as an interruptible timed wait so that the program's end cuts it short.
#include "core/Thread.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <system_error>

namespace {

thread_local CWinThread* t_pCurrentThread = nullptr;
// Relaxed: a count for the program's end to look at, which orders nothing else.
std::atomic<int> g_nRunningThreads{0};

// The sleep hook and the program's end, shared by every sleeping thread.
std::mutex g_mutexSleep;
std::condition_variable_any g_cvSleep;
bool g_bProgramEnding = false;
std::shared_ptr<const StoppableSleepHook> g_pSleepHook;

}  // namespace

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam)
{
}

CWinThread::~CWinThread()
{
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        if (!m_bResumed) {
            m_bCancelled = true;
            m_bResumed = true;
        }
    }
    m_cvResume.notify_all();
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}

DWORD CWinThread::ResumeThread()
{
    // Notified under the lock: once it is released, an auto-deleting thread may run to its end and
    // delete this object, so nothing here may touch it afterwards.
    std::lock_guard lock(m_mutex);
    if (m_bResumed)
        return 0;
    m_bResumed = true;
    m_cvResume.notify_all();
    return 1;
}

void CWinThread::WaitForEnd()
{
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void CWinThread::Main()
{
    bool bCancelled = false;
    {
        std::unique_lock lock(m_mutex);
        m_cvResume.wait(lock, [this] { return m_bResumed; });
        bCancelled = m_bCancelled;
    }
    if (bCancelled)
        return;
    t_pCurrentThread = this;
    g_nRunningThreads.fetch_add(1, std::memory_order_relaxed);
    m_pfnThreadProc(m_pThreadParams);
    g_nRunningThreads.fetch_sub(1, std::memory_order_relaxed);
    t_pCurrentThread = nullptr;
    if (m_bAutoDelete) {
        // Nobody waits for a thread object that deletes itself.
        m_thread.detach();
        delete this;
    }
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfn, LPVOID pParam, int /*nPriority*/, UINT /*nStackSize*/,
    DWORD dwCreateFlags, void* /*pSecurity*/)
{
    std::unique_ptr<CWinThread> pThread(new CWinThread(pfn, pParam));
    try {
        // The thread waits for the resume, which also makes m_thread set before the thread can see it.
        pThread->m_thread = std::thread(&CWinThread::Main, pThread.get());
    } catch (const std::system_error&) {
        return nullptr;
    }
    CWinThread* p = pThread.release();
    if (!(dwCreateFlags & CREATE_SUSPENDED))
        p->ResumeThread();
    return p;
}

CWinThread* AfxGetThread()
{
    return t_pCurrentThread;
}

int AfxGetRunningThreadCount()
{
    return g_nRunningThreads.load(std::memory_order_relaxed);
}

void Sleep(DWORD dwMilliseconds)
{
    SleepUnlessStopped(dwMilliseconds, std::stop_token());
}

BOOL SleepUnlessStopped(DWORD dwMilliseconds, std::stop_token token)
{
    std::unique_lock lock(g_mutexSleep);
    if (g_bProgramEnding || token.stop_requested())
        return FALSE;
    if (std::shared_ptr<const StoppableSleepHook> pHook = g_pSleepHook) {
        lock.unlock();
        (*pHook)(dwMilliseconds, token);
        return token.stop_requested() ? FALSE : TRUE;
    }
    const bool bEnded = g_cvSleep.wait_for(lock, token, std::chrono::milliseconds(dwMilliseconds),
        [] { return g_bProgramEnding; });
    return bEnded || token.stop_requested() ? FALSE : TRUE;
}

void AfxSetSleepHookForTesting(StoppableSleepHook hook)
{
    std::lock_guard lock(g_mutexSleep);
    g_pSleepHook = hook ? std::make_shared<const StoppableSleepHook>(std::move(hook)) : nullptr;
}

void AfxSetSleepHookForTesting(SleepHook hook)
{
    if (!hook) {
        AfxSetSleepHookForTesting(nullptr);
        return;
    }
    AfxSetSleepHookForTesting(StoppableSleepHook([hook = std::move(hook)](DWORD ms, std::stop_token) { hook(ms); }));
}

void AfxSetSleepHookForTesting(std::nullptr_t)
{
    AfxSetSleepHookForTesting(StoppableSleepHook());
}

void AfxSignalProgramEnding()
{
    {
        std::lock_guard lock(g_mutexSleep);
        g_bProgramEnding = true;
    }
    g_cvSleep.notify_all();
}

void AfxResetProgramEndingForTesting()
{
    std::lock_guard lock(g_mutexSleep);
    g_bProgramEnding = false;
}

BOOL PeekMessage(LPMSG /*lpMsg*/, HWND /*hWnd*/, UINT /*wMsgFilterMin*/, UINT /*wMsgFilterMax*/,
    UINT /*wRemoveMsg*/)
{
    return FALSE;
}

BOOL TranslateMessage(const MSG* /*lpMsg*/)
{
    return FALSE;
}

LRESULT DispatchMessage(const MSG* /*lpMsg*/)
{
    return 0;
}
