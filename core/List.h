// CList: the class library's doubly linked list, walked with opaque positions.
#pragma once

#include "core/Types.h"

#include <cassert>
#include <memory>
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
        auto node = std::make_unique<Node>(m_pTail, TYPE(newElement));
        Node* pNode = node.get();
        (m_pTail ? m_pTail->pNext : m_pHead) = std::move(node);
        m_pTail = pNode;
        ++m_nCount;
        return ToPosition(pNode);
    }

    // Precondition of the class library: the list is not empty.
    TYPE RemoveHead()
    {
        assert(m_pHead);
        TYPE value = std::move(m_pHead->data);
        Unlink(m_pHead.get());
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

    // From the tail, one node at a time, so that a long list never unwinds a deep chain of owners.
    void RemoveAll()
    {
        while (m_pTail)
            Unlink(m_pTail);
    }

    POSITION GetHeadPosition() const { return ToPosition(m_pHead.get()); }
    POSITION GetTailPosition() const { return ToPosition(m_pTail); }

    // Returns the element at position and moves position on to the next one (null after the tail).
    TYPE& GetNext(POSITION& position) const
    {
        Node* node = FromPosition(position);
        position = ToPosition(node->pNext.get());
        return node->data;
    }

    TYPE& GetAt(POSITION position) const { return FromPosition(position)->data; }

    // The position of the nIndex-th element from the head, or null when there is none.
    POSITION FindIndex(int nIndex) const
    {
        if (nIndex < 0 || nIndex >= m_nCount)
            return nullptr;
        Node* node = m_pHead.get();
        while (nIndex-- > 0)
            node = node->pNext.get();
        return ToPosition(node);
    }

private:
    // Each node owns the next one; the list owns the head.
    struct Node {
        Node(Node* pPrevNode, TYPE value) : pPrev(pPrevNode), data(std::move(value)) {}
        Node* pPrev;
        std::unique_ptr<Node> pNext;
        TYPE data;
    };

    static POSITION ToPosition(Node* node) { return reinterpret_cast<POSITION>(node); }
    static Node* FromPosition(POSITION position) { return reinterpret_cast<Node*>(position); }

    void Unlink(Node* node)
    {
        std::unique_ptr<Node>& owner = node->pPrev ? node->pPrev->pNext : m_pHead;
        std::unique_ptr<Node> removed = std::move(owner);
        owner = std::move(removed->pNext);
        (owner ? owner->pPrev : m_pTail) = removed->pPrev;
        --m_nCount;
    }

    std::unique_ptr<Node> m_pHead;
    Node* m_pTail = nullptr;
    int m_nCount = 0;
};
