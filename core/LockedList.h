// CLockedList<T>: an ordered list of owned T* in which every operation holds the list's own lock.
// Kept in a deque so that lookup by index takes constant time.
#pragma once

#include "core/Lock.h"

#include <atomic>
#include <deque>
#include <memory>

template <typename T>
class CLockedList {
public:
    CLockedList() = default;
    CLockedList(const CLockedList&) = delete;
    CLockedList& operator=(const CLockedList&) = delete;
    // Destroys no element: every owner empties its lists first.
    virtual ~CLockedList() = default;

    T* AddNew()
    {
        CSingleLock lock(&m_cs, TRUE);
        std::unique_ptr<T> p(new T());
        Append(p.get());
        return p.release();
    }

    void Add(T* p)
    {
        CSingleLock lock(&m_cs, TRUE);
        Append(p);
    }

    T* GetAt(int nIndex)
    {
        CSingleLock lock(&m_cs, TRUE);
        return IsValid(nIndex) ? m_items[static_cast<std::size_t>(nIndex)] : nullptr;
    }

    // Out of range does nothing.
    void RemoveAt(int nIndex) { delete DetachAt(nIndex); }

    // Out of range does nothing and returns null.
    T* DetachAt(int nIndex)
    {
        CSingleLock lock(&m_cs, TRUE);
        if (!IsValid(nIndex))
            return nullptr;
        T* p = m_items[static_cast<std::size_t>(nIndex)];
        m_items.erase(m_items.begin() + nIndex);
        m_nCount.store(static_cast<int>(m_items.size()), std::memory_order_relaxed);
        return p;
    }

    // Tail first: the element appended last is destroyed first.
    void RemoveAll()
    {
        CSingleLock lock(&m_cs, TRUE);
        while (!m_items.empty()) {
            T* p = m_items.back();
            m_items.pop_back();
            m_nCount.store(static_cast<int>(m_items.size()), std::memory_order_relaxed);
            delete p;
        }
    }

    void DetachAll()
    {
        CSingleLock lock(&m_cs, TRUE);
        m_items.clear();
        m_nCount.store(0, std::memory_order_relaxed);
    }

    // An empty list gives null.
    T* DetachHead()
    {
        CSingleLock lock(&m_cs, TRUE);
        if (m_items.empty())
            return nullptr;
        T* p = m_items.front();
        m_items.pop_front();
        m_nCount.store(static_cast<int>(m_items.size()), std::memory_order_relaxed);
        return p;
    }

    // Read without the lock: a bound that may already be stale.
    int GetCount() const { return m_nCount.load(std::memory_order_relaxed); }

private:
    bool IsValid(int nIndex) const { return nIndex >= 0 && static_cast<std::size_t>(nIndex) < m_items.size(); }

    void Append(T* p)
    {
        m_items.push_back(p);
        m_nCount.store(static_cast<int>(m_items.size()), std::memory_order_relaxed);
    }

    CCriticalSection m_cs;
    std::deque<T*> m_items;
    std::atomic<int> m_nCount{0};
};
