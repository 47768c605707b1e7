// The worker base: check points, status text, and the bookkeeping that keeps one thread at a time.
#include "worker/WorkerThread.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr DWORD kFlagPollMs = 10;

}  // namespace

CWorkerThread::CWorkerThread()
{
    Reset();
    m_pOwner = nullptr;
}

CWorkerThread::~CWorkerThread()
{
    StopAndWait();
}

void CWorkerThread::StopAndWait()
{
    RequestStop();
    WaitForEnd();
}

void CWorkerThread::DrainMessages()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void CWorkerThread::Abort()
{
    OnAbort();
    m_bStopRequest = 0;
    throw -1;
}

void CWorkerThread::CheckPoint()
{
    if (m_bPause) {
        do {
            DrainMessages();
            Sleep(kFlagPollMs);
            if (m_bStopRequest)
                Abort();
        } while (m_bPause);
    }
    while (m_bHalt) {
        DrainMessages();
        Sleep(kFlagPollMs);
        if (m_bStopRequest)
            Abort();
    }
    DrainMessages();
    if (m_bStopRequest)
        Abort();
}

void CWorkerThread::OnHalt() {}
void CWorkerThread::OnPause() {}
void CWorkerThread::OnResume() {}
void CWorkerThread::OnAbort() {}

void CWorkerThread::SetStatusText(UINT nID)
{
    CString text;
    text.LoadString(nID);
    SetStatusText(text);
}

void CWorkerThread::SetStatusText(CString text)
{
    CSingleLock lock(&m_csStatus, TRUE);
    m_strStatus = std::move(text);
    lock.Unlock();
}

CString CWorkerThread::GetStatusText()
{
    CSingleLock lock(&m_csStatus, TRUE);
    CString text = m_strStatus;
    lock.Unlock();
    return text;
}

void CWorkerThread::Halt(UINT nID)
{
    CString text;
    text.LoadString(nID);
    Halt(text);
}

void CWorkerThread::Halt(CString text)
{
    SetHaltText(std::move(text));
    m_bHalt = 1;
    OnHalt();
    CheckPoint();
}

void CWorkerThread::SetHaltText(CString text)
{
    CSingleLock lock(&m_csHalt, TRUE);
    m_strHalt = std::move(text);
    lock.Unlock();
}

// The texts are taken under their locks: with a Start while an earlier thread ends, this runs on the
// new worker thread while the window may be painting.
void CWorkerThread::ResetFlagsAndTexts()
{
    m_bPause = 0;
    m_bHalt = 0;
    {
        CSingleLock lock(&m_csStatus, TRUE);
        m_strStatus.Empty();
    }
    {
        CSingleLock lock(&m_csHalt, TRUE);
        m_strHalt.Empty();
    }
}

void CWorkerThread::Reset()
{
    m_pThread = nullptr;
    m_bRunning = 0;
    m_bStopRequest = 0;
    ResetFlagsAndTexts();
}

void CWorkerThread::Start()
{
    std::unique_lock lock(m_mutexThreads);
    // Only the last record can still be running: each thread waits for the one before it.
    const bool bBusy = !m_threads.empty() && !m_threads.back().bEnded;
    if (bBusy)
        m_pThread = nullptr;
    else
        Reset();
    CWinThread* pThread = AfxBeginThread(ThreadProc, this, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED, nullptr);
    if (!pThread)
        return;
    pThread->m_bAutoDelete = FALSE;
    CThreadRecord& record = m_threads.emplace_back();
    record.pThread.reset(pThread);
    record.bResetOnBegin = bBusy;
    record.nStopsAtStart = m_nStopRequests;
    m_pThread = pThread;
    pThread->ResumeThread();
}

void CWorkerThread::RequestStop()
{
    {
        std::lock_guard lockThreads(m_mutexThreads);
        ++m_nStopRequests;
        // Under the wake lock, so that a worker between its check and its wait cannot miss it.
        std::lock_guard lockWake(m_mutexWake);
        m_bStopRequest = 1;
    }
    m_cvWake.notify_all();
}

void CWorkerThread::BeginThread()
{
    CWinThread* pSelf = AfxGetThread();
    std::unique_lock lock(m_mutexThreads);
    auto self = std::find_if(m_threads.begin(), m_threads.end(),
        [pSelf](const CThreadRecord& record) { return record.pThread.get() == pSelf; });
    if (pSelf == nullptr || self == m_threads.end())
        return;  // called directly, not begun by Start
    m_cvThreads.wait(lock, [&] {
        return std::all_of(m_threads.begin(), self, [](const CThreadRecord& record) { return record.bEnded; });
    });
    std::vector<std::unique_ptr<CWinThread>> ended;
    for (auto it = m_threads.begin(); it != self; it = m_threads.erase(it))
        ended.push_back(std::move(it->pThread));
    if (self->bResetOnBegin) {
        ResetFlagsAndTexts();
        // A stop requested after this Start is meant for this thread; the earlier ones were not.
        m_bStopRequest = m_nStopRequests != self->nStopsAtStart ? 1 : 0;
    }
    lock.unlock();
    // Each has ended its procedure; deleting joins the system thread.
    ended.clear();
}

void CWorkerThread::EndThread()
{
    CWinThread* pSelf = AfxGetThread();
    {
        std::lock_guard lock(m_mutexThreads);
        for (CThreadRecord& record : m_threads)
            if (pSelf != nullptr && record.pThread.get() == pSelf)
                record.bEnded = true;
    }
    // The last touch of the object: whoever sees bEnded joins this thread before going on.
    m_cvThreads.notify_all();
}

UINT CWorkerThread::ThreadProc(LPVOID pParam)
{
    auto* pWorker = static_cast<CWorkerThread*>(pParam);
    pWorker->BeginThread();
    pWorker->m_bRunning = 1;
    try {
        pWorker->Run();
    } catch (...) {
        // The abort of CheckPoint and anything else Run lets out end the thread quietly.
    }
    pWorker->m_bRunning = 0;
    pWorker->EndThread();
    return 0;
}

void CWorkerThread::WaitForEnd()
{
    std::unique_lock lock(m_mutexThreads);
    m_cvThreads.wait(lock, [this] {
        return std::all_of(m_threads.begin(), m_threads.end(), [](const CThreadRecord& record) { return record.bEnded; });
    });
    std::list<CThreadRecord> ended;
    ended.swap(m_threads);
    m_pThread = nullptr;
    lock.unlock();
    ended.clear();
}

BOOL CWorkerThread::WaitForWork(DWORD dwTimeoutMs)
{
    std::unique_lock lock(m_mutexWake);
    const bool bWoken = m_cvWake.wait_for(lock, std::chrono::milliseconds(dwTimeoutMs),
        [this] { return m_bWakePending || m_bStopRequest != 0; });
    m_bWakePending = false;
    return bWoken ? TRUE : FALSE;
}

void CWorkerThread::WakeWorker()
{
    {
        std::lock_guard lock(m_mutexWake);
        m_bWakePending = true;
    }
    m_cvWake.notify_all();
}
