// CWorkerThread: the cooperative worker base; each Start runs the subclass's Run once on a new thread.
//
// Threads: the window's thread calls Start, RequestStop, WakeWorker, WaitForEnd, GetStatusText and
// reads m_bRunning; the worker thread runs Run and CheckPoint. Shared fields and their guards:
//   m_bStopRequest  window (RequestStop, Start); worker (abort clears it, a   atomic
//                   deferred reset sets it for a stop made meanwhile)
//   m_bRunning      worker (ThreadProc); window (Reset)                       atomic
//   m_bPause        Reset only (tests set it)                                 atomic
//   m_bHalt         worker (Halt); Reset                                      atomic
//   m_strStatus     worker (SetStatusText); Reset                             m_csStatus
//   m_strHalt       worker (Halt); Reset                                      m_csHalt
//   m_pOwner        window, once, before any Start                            written before the worker starts
//   m_pThread       window's thread only                                      none
//   thread records  Start, WaitForEnd and the threads themselves              m_mutexThreads
//   wake-up flag    WakeWorker, RequestStop; WaitForWork                      m_mutexWake
// Lock order: m_mutexThreads first (a reset under it takes the status and halt locks), then m_mutexWake.
#pragma once

#include "core/Lock.h"
#include "core/String.h"
#include "core/Thread.h"
#include "core/Types.h"
#include "core/Wnd.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>

class CWorkerThread {
public:
    CWorkerThread();
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;
    // Requests a stop and waits for the thread, so that no thread outlives the object. A subclass
    // whose Run uses its own members must do the same in its own destructor: by the time this one
    // runs, those members are gone.
    virtual ~CWorkerThread();

    // On the worker: holds it while paused or halted; throws the int -1 once a stop is requested.
    virtual void CheckPoint();
    virtual void Run() = 0;
    virtual void OnHalt();
    virtual void OnPause();
    virtual void OnResume();
    virtual void OnAbort();
    virtual void SetStatusText(UINT nID);
    virtual void SetStatusText(CString text);
    virtual void Halt(UINT nID);
    virtual void Halt(CString text);

    void Reset();
    // Never blocks. While an earlier thread is still ending, the new one waits for it, and the reset
    // of flags and texts is done by the new thread once the earlier one has ended.
    void Start();
    // Also wakes a worker inside WaitForWork.
    void RequestStop();
    static UINT ThreadProc(LPVOID pParam);
    CString GetStatusText();
    void SetHaltText(CString text);
    void SetOwner(CWnd* pOwner) { m_pOwner = pOwner; }
    CWnd* GetOwner() const { return m_pOwner; }

    // Blocks until no thread of this worker runs; from then on none touches the object. Not for the
    // worker thread itself.
    void WaitForEnd();
    // RequestStop, then WaitForEnd: what every destructor whose Run uses its own members does first.
    void StopAndWait();
    // On the worker: waits without spinning until WakeWorker, a stop request or the timeout. Returns at
    // once when a wake-up is already pending. TRUE when woken or stopped, FALSE on the timeout.
    BOOL WaitForWork(DWORD dwTimeoutMs);
    void WakeWorker();

    std::atomic<int> m_bPause{0};
    std::atomic<int> m_bStopRequest{0};
    CWinThread* m_pThread = nullptr;
    std::atomic<int> m_bRunning{0};
    std::atomic<int> m_bHalt{0};

protected:
    CCriticalSection m_csStatus;
    CString m_strStatus;
    CCriticalSection m_csHalt;
    CString m_strHalt;
    CWnd* m_pOwner = nullptr;

private:
    struct CThreadRecord {
        std::unique_ptr<CWinThread> pThread;
        bool bEnded = false;
        // Set when Start found an earlier thread still running: the new thread resets for itself.
        bool bResetOnBegin = false;
        std::uint64_t nStopsAtStart = 0;
    };

    void DrainMessages();
    void Abort();
    void ResetFlagsAndTexts();
    void BeginThread();
    void EndThread();

    std::mutex m_mutexThreads;
    std::condition_variable m_cvThreads;
    std::list<CThreadRecord> m_threads;  // in Start order; only the last may still be running
    std::uint64_t m_nStopRequests = 0;

    std::mutex m_mutexWake;
    std::condition_variable m_cvWake;
    bool m_bWakePending = false;
};
