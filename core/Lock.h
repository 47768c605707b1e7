// CCriticalSection and CSingleLock: mutual exclusion between the window's thread and the worker.
#pragma once

#include "core/Types.h"

#include <mutex>

// Re-entrant for the owning thread, as on the original platform, so that an operation holding the
// board's card-table lock may call other operations that take it too.
class CCriticalSection {
public:
    CCriticalSection() = default;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;
    virtual ~CCriticalSection() = default;

    BOOL Lock() { m_mutex.lock(); return TRUE; }
    BOOL Unlock() { m_mutex.unlock(); return TRUE; }

private:
    std::recursive_mutex m_mutex;
};

// Scoped lock: left at Unlock or, at the latest, at destruction (also when an exception unwinds).
class CSingleLock {
public:
    explicit CSingleLock(CCriticalSection* pObject, BOOL bInitialLock = FALSE) : m_pObject(pObject)
    {
        if (bInitialLock)
            Lock();
    }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;
    ~CSingleLock() { Unlock(); }

    BOOL Lock()
    {
        if (!m_bLocked) {
            m_pObject->Lock();
            m_bLocked = TRUE;
        }
        return TRUE;
    }
    BOOL Unlock()
    {
        if (m_bLocked) {
            m_bLocked = FALSE;
            m_pObject->Unlock();
        }
        return TRUE;
    }
    BOOL IsLocked() const { return m_bLocked; }

private:
    CCriticalSection* m_pObject;
    BOOL m_bLocked = FALSE;
};
