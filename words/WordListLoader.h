// CWordListLoader: a word file read and decoded on a thread of its own, so that the window never
// waits on a file (a slow disk, a hung network mount); the result comes back to the window's thread
// as a posted command, as the worker's repaints do, and replaces the list there, whole or not at all.
//
// Threads: the window's thread calls Begin, IsLoading, TakeResult and the destructor; each load's
// thread reads into a slot of its own, which both hold through a shared_ptr, so that a thread left
// in the kernel never touches what the window frees:
//   slot's contents, error  the load's thread, once; the window after the command   slot's mutex
//   slot's pOwner           the window (Begin; the destructor clears it)             slot's mutex
//   slot's bDone            the load's thread; the window (waits on slot's cv)       slot's mutex
//   m_pSlot, m_strPath      the window's thread only                                 none
// The load posts under the slot's mutex, so the owner cannot go while it posts; the owner's
// PostMessage takes the window's own lock inside that one, never the other way round. Nobody waits
// for a load's thread: one stuck in the kernel is left behind when the program ends.
#pragma once

#include "core/File.h"
#include "core/String.h"
#include "core/Wnd.h"
#include "words/WordList.h"

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

class CWordListLoader {
public:
    // Makes the file object each load reads through; a plain CStdioFile without one.
    using FileFactory = std::function<std::unique_ptr<CStdioFile>()>;

    explicit CWordListLoader(FileFactory makeFile = {});
    CWordListLoader(const CWordListLoader&) = delete;
    CWordListLoader& operator=(const CWordListLoader&) = delete;
    // Abandons a load still running: its command is never posted and its result never read.
    ~CWordListLoader();

    // While no load runs.
    void SetFileFactory(FileFactory makeFile) { m_makeFile = std::move(makeFile); }
    // While no load runs: reads strPath as CWordList::LoadFromFile would, within the default limits,
    // and then posts WM_COMMAND nDoneID to pOwner. With no thread to be had, it reads here.
    void Begin(const CString& strPath, int nRowLimit, CWnd* pOwner, int nDoneID);
    // From Begin until TakeResult.
    BOOL IsLoading() const { return m_pSlot != nullptr; }
    // Whether the load running has read its file: at once, or within the time given.
    BOOL IsDone() const { return WaitUntilDone(std::chrono::milliseconds(0)); }
    BOOL WaitUntilDone(std::chrono::milliseconds timeout) const;
    // The file of the load running now, or of the one last begun.
    const CString& GetPath() const { return m_strPath; }
    // Once the command came: the contents read, or the load's failure thrown as LoadFromFile throws
    // it. No load runs afterwards.
    CWordListContents TakeResult();

    struct Slot;

private:
    FileFactory m_makeFile;
    std::shared_ptr<Slot> m_pSlot;
    CString m_strPath;
};
