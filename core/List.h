// CList: the class library's doubly linked list, walked with opaque positions.
#pragma once

#include "core/Types.h"

#include <cassert>
#include <utility>

struct __POSITION;
using POSITION = __POSITION*;

template <typename TYPE, typename ARG_TYPE = const TYPE&>
class CList {
public:
    CList() = default;
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    virtual ~CList() { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    POSITION AddTail(ARG_TYPE newElement)
    {
        Node* node = new Node{m_pTail, nullptr, TYPE(newElement)};
        if (m_pTail)
            m_pTail->pNext = node;
        else
            m_pHead = node;
        m_pTail = node;
        ++m_nCount;
        return ToPosition(node);
    }

    // Precondition of the class library: the list is not empty.
    TYPE RemoveHead()
    {
        assert(m_pHead);
        TYPE value = std::move(m_pHead->data);
        Unlink(m_pHead);
        return value;
    }

    TYPE RemoveTail()
    {
        assert(m_pTail);
        TYPE value = std::move(m_pTail->data);
        Unlink(m_pTail);
        return value;
    }

    void RemoveAt(POSITION position) { Unlink(FromPosition(position)); }

    void RemoveAll()
    {
        while (m_pTail)
            Unlink(m_pTail);
    }

    POSITION GetHeadPosition() const { return ToPosition(m_pHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pTail); }

    // Returns the element at position and moves position on to the next one (null after the tail).
    TYPE& GetNext(POSITION& position) const
    {
        Node* node = FromPosition(position);
        position = ToPosition(node->pNext);
        return node->data;
    }

    TYPE& GetAt(POSITION position) const { return FromPosition(position)->data; }

    // The position of the nIndex-th element from the head, or null when there is none.
    POSITION FindIndex(int nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        Node* node = m_pHead;
        while (nIndex-- > 0)
            node = node->pNext;
        return ToPosition(node);
    }

private:
    struct Node {
        Node* pPrev;
        Node* pNext;
        TYPE data;
    };

    static POSITION ToPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
    static Node* FromPosition(POSITION position) { return reinterpret_cast<Node*>(position); }

    void Unlink(Node* node)
    {
        (node->pPrev ? node->pPrev->pNext : m_pHead) = node->pNext;
        (node->pNext ? node->pNext->pPrev : m_pTail) = node->pPrev;
        delete node;
        --m_nCount;
    }

    Node* m_pHead = nullptr;
    Node* m_pTail = nullptr;
    int m_nCount = 0;
};
