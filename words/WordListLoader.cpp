// A word file's load on a thread of its own, and its result handed back to the window's thread.
#include "words/WordListLoader.h"

#include "core/Thread.h"
#include "core/Translate.h"

#include <cerrno>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>

struct CWordListLoader::Slot {
    std::mutex mutex;
    std::condition_variable cvDone;
    CWnd* pOwner = nullptr;
    int nDoneID = 0;
    bool bDone = false;
    std::optional<CWordListContents> contents;
    std::exception_ptr error;
};

namespace {
struct LoadJob {
    std::shared_ptr<CWordListLoader::Slot> pSlot;
    CString strPath;
    int nRowLimit = 0;
    CWordListLoader::FileFactory makeFile;

    void Run()
    {
        std::optional<CWordListContents> contents;
        std::exception_ptr error;
        try {
            std::unique_ptr<CStdioFile> pFile = makeFile ? makeFile() : std::make_unique<CStdioFile>();
            contents = CWordList::ReadWordFile(*pFile, strPath, nRowLimit, CWordFileLimits{});
        } catch (...) {
            error = std::current_exception();
        }
        std::lock_guard lock(pSlot->mutex);
        pSlot->contents = std::move(contents);
        pSlot->error = error;
        pSlot->bDone = true;
        // Under the lock: the window may let the slot go as soon as it sees the load done.
        pSlot->cvDone.notify_all();
        if (pSlot->pOwner)
            pSlot->pOwner->PostMessage(WM_COMMAND, static_cast<WPARAM>(pSlot->nDoneID));
    }
};

UINT LoadProc(LPVOID pParam)
{
    std::unique_ptr<LoadJob> pJob(static_cast<LoadJob*>(pParam));
    pJob->Run();
    return 0;
}
} // namespace

CWordListLoader::CWordListLoader(FileFactory makeFile) : m_makeFile(std::move(makeFile)) {}

CWordListLoader::~CWordListLoader()
{
    if (!m_pSlot)
        return;
    std::lock_guard lock(m_pSlot->mutex);
    m_pSlot->pOwner = nullptr;
}

void CWordListLoader::Begin(const CString& strPath, int nRowLimit, CWnd* pOwner, int nDoneID)
{
    m_strPath = strPath;
    m_pSlot = std::make_shared<Slot>();
    m_pSlot->pOwner = pOwner;
    m_pSlot->nDoneID = nDoneID;
    auto pJob = std::make_unique<LoadJob>(LoadJob{m_pSlot, strPath, nRowLimit, m_makeFile});
    // The thread deletes itself when the load ends; nobody joins it.
    if (AfxBeginThread(LoadProc, pJob.get()))
        pJob.release();
    else
        pJob->Run();
}

BOOL CWordListLoader::WaitUntilDone(std::chrono::milliseconds timeout) const
{
    if (!m_pSlot)
        return FALSE;
    std::unique_lock lock(m_pSlot->mutex);
    return m_pSlot->cvDone.wait_for(lock, timeout, [this] { return m_pSlot->bDone; }) ? TRUE : FALSE;
}

CWordListContents CWordListLoader::TakeResult()
{
    const std::shared_ptr<Slot> pSlot = std::exchange(m_pSlot, nullptr);
    std::optional<CWordListContents> contents;
    std::exception_ptr error;
    if (pSlot) {
        std::lock_guard lock(pSlot->mutex);
        contents = std::move(pSlot->contents);
        error = pSlot->error;
    }
    if (error)
        std::rethrow_exception(error);
    // Asked with no load ended: a failure of ours, reported as a load's would be.
    if (!contents)
        throw CFileException(EINVAL, CString(), CString(AfxTranslate("no word list was read")));
    return std::move(*contents);
}
