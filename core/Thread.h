// Threads, sleeps and the thread message queue of the class library, over the C++ standard library.
#pragma once

#include "core/Rect.h"
#include "core/Types.h"

#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

using AFX_THREADPROC = UINT (*)(LPVOID);

constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr DWORD CREATE_SUSPENDED = 0x4;

class CWinThread;

// Begins a thread that runs pfn(pParam) once. Priority and stack size are accepted and ignored: the
// game uses only the defaults. Null when the system cannot begin a thread.
CWinThread* AfxBeginThread(AFX_THREADPROC pfn, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
    UINT nStackSize = 0, DWORD dwCreateFlags = 0, void* pSecurity = nullptr);

// One thread begun by AfxBeginThread. By default it deletes itself when its procedure returns, so the
// pointer that AfxBeginThread gave is dangling from then on. An owner that wants to wait for the end
// begins it suspended, clears m_bAutoDelete, resumes it and later calls WaitForEnd or deletes it.
class CWinThread {
public:
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;
    // Waits for the thread to end; a thread never resumed ends without running its procedure.
    virtual ~CWinThread();

    // Lets a thread begun with CREATE_SUSPENDED run; returns the previous suspend count (1 or 0).
    DWORD ResumeThread();
    // Blocks until the procedure has returned and the thread has ended. Not for auto-deleting objects.
    void WaitForEnd();

    // Read once by the thread when its procedure returns; change it only before the thread runs.
    BOOL m_bAutoDelete = TRUE;

private:
    friend CWinThread* AfxBeginThread(AFX_THREADPROC, LPVOID, int, UINT, DWORD, void*);
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    void Main();

    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cvResume;
    bool m_bResumed = false;
    bool m_bCancelled = false;
};

// The thread object of the calling thread; null on a thread that AfxBeginThread did not begin.
CWinThread* AfxGetThread();
// How many threads begun by AfxBeginThread are still in their procedure, on any thread.
int AfxGetRunningThreadCount();

// Sleeps the calling thread. Returns at once, also from a sleep in progress, once the program is ending.
void Sleep(DWORD dwMilliseconds);
// Sleep that a stop requested on the token also cuts short; with the stop already requested it does
// not begin. FALSE when it did not last its whole time (a stop, or the program ending).
BOOL SleepUnlessStopped(DWORD dwMilliseconds, std::stop_token token);

// Test seam: while a hook is set, Sleep(ms) and SleepUnlessStopped(ms, token) call hook(ms, token)
// instead of sleeping (Sleep with a token that is never stopped); an empty hook restores real sleeping.
// May be set on one thread while another sleeps. Once the program is ending, both return at once
// without calling the hook.
using SleepHook = std::function<void(DWORD)>;
using StoppableSleepHook = std::function<void(DWORD, std::stop_token)>;
void AfxSetSleepHookForTesting(StoppableSleepHook hook);
void AfxSetSleepHookForTesting(SleepHook hook);
void AfxSetSleepHookForTesting(std::nullptr_t);

// Called by the window as it closes, so that a worker inside a long sleep does not hold the exit up.
void AfxSignalProgramEnding();
void AfxResetProgramEndingForTesting();

// The thread message queue. No thread of this program has a queue of its own (the windows run on
// the toolkit's loop), so PeekMessage always finds nothing.
struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt{};
};
using LPMSG = MSG*;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
BOOL TranslateMessage(const MSG* lpMsg);
LRESULT DispatchMessage(const MSG* lpMsg);
