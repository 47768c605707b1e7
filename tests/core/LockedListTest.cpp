// The locked list: lookups, order, who destroys what, and use from two threads at once.
#include "core/LockedList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Logs its id when destroyed, so that a test sees which elements a list destroyed and in what order.
struct CTracked {
    CTracked() = default;
    CTracked(std::vector<int>* pLog, int nId) : m_pLog(pLog), m_nId(nId) {}
    virtual ~CTracked()
    {
        if (m_pLog)
            m_pLog->push_back(m_nId);
    }
    std::vector<int>* m_pLog = nullptr;
    int m_nId = 0;
};

class LockedListTest : public ::testing::Test {
protected:
    // Appends elements with the given ids; the list owns them.
    void Fill(CLockedList<CTracked>& list, std::initializer_list<int> ids)
    {
        for (int nId : ids)
            list.Add(std::make_unique<CTracked>(&m_destroyed, nId).release());
    }
    static std::vector<int> Ids(CLockedList<CTracked>& list)
    {
        std::vector<int> ids;
        for (int i = 0; i < list.GetCount(); ++i)
            ids.push_back(list.GetAt(i)->m_nId);
        return ids;
    }

    std::vector<int> m_destroyed;
};

TEST_F(LockedListTest, GetAt_OutsideTheList_GivesNull)
{
    CLockedList<CTracked> empty;
    CLockedList<CTracked> three;
    Fill(three, {1, 2, 3});
    struct Case {
        CLockedList<CTracked>* pList;
        int nIndex;
        int nExpectedId;  // 0: null
        const char* why;
    } cases[] = {
        {&empty, 0, 0, "empty list"},
        {&empty, -1, 0, "empty list, negative"},
        {&three, -1, 0, "before the head"},
        {&three, 3, 0, "the count itself"},
        {&three, INT_MIN, 0, "most negative index"},
        {&three, INT_MAX, 0, "largest index"},
        {&three, 0, 1, "head"},
        {&three, 2, 3, "tail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        CTracked* p = c.pList->GetAt(c.nIndex);
        if (c.nExpectedId == 0) {
            EXPECT_EQ(p, nullptr);
        } else {
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->m_nId, c.nExpectedId);
        }
    }
    three.RemoveAll();
}

TEST_F(LockedListTest, AddNewAndAdd_AppendAtTheTailInOrder)
{
    CLockedList<CTracked> list;
    Fill(list, {1});
    CTracked* pNew = list.AddNew();
    EXPECT_EQ(list.GetAt(list.GetCount() - 1), pNew) << "AddNew returns the element it appended";
    pNew->m_nId = 2;
    Fill(list, {3});
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));
    list.RemoveAll();
}

TEST_F(LockedListTest, Detach_HandsElementsOverInOrderAndOutOfRangeDoesNothing)
{
    CLockedList<CTracked> list;
    Fill(list, {1, 2, 3, 4});

    std::unique_ptr<CTracked> pSecond(list.DetachAt(1));
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(pSecond->m_nId, 2);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 3, 4}));

    EXPECT_EQ(list.DetachAt(-1), nullptr);
    EXPECT_EQ(list.DetachAt(3), nullptr);
    list.RemoveAt(3);
    list.RemoveAt(-1);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 3, 4})) << "out-of-range detach and remove leave the list alone";
    EXPECT_TRUE(m_destroyed.empty());

    std::vector<int> fromHead;
    while (CTracked* p = list.DetachHead()) {
        fromHead.push_back(p->m_nId);
        delete p;
    }
    EXPECT_EQ(fromHead, (std::vector<int>{1, 3, 4})) << "the head comes out first";
    EXPECT_EQ(list.DetachHead(), nullptr) << "an empty list gives null";
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(LockedListTest, DetachAllHandsOverAndRemoveAllDestroysTailFirst)
{
    CLockedList<CTracked> source;
    Fill(source, {1, 2, 3});
    std::vector<CTracked*> held{source.GetAt(0), source.GetAt(1), source.GetAt(2)};
    source.DetachAll();
    source.DetachAll();
    EXPECT_EQ(source.GetCount(), 0);
    EXPECT_TRUE(m_destroyed.empty()) << "DetachAll destroys nothing";

    CLockedList<CTracked> target;
    for (CTracked* p : held)
        target.Add(p);
    EXPECT_EQ(Ids(target), (std::vector<int>{1, 2, 3})) << "detached elements live on in another list";

    target.RemoveAt(1);
    EXPECT_EQ(m_destroyed, (std::vector<int>{2}));
    Fill(target, {4});
    target.RemoveAll();
    EXPECT_EQ(m_destroyed, (std::vector<int>{2, 4, 3, 1})) << "RemoveAll destroys from the tail";
    target.RemoveAll();
    EXPECT_EQ(target.GetCount(), 0);
}

TEST_F(LockedListTest, ListLeftHoldingElements_DoesNotDestroyThem)
{
    auto pList = std::make_unique<CLockedList<CTracked>>();
    Fill(*pList, {1, 2});
    std::unique_ptr<CTracked> pFirst(pList->GetAt(0));
    std::unique_ptr<CTracked> pSecond(pList->GetAt(1));
    pList.reset();
    EXPECT_TRUE(m_destroyed.empty());
    EXPECT_EQ(pSecond->m_nId, 2) << "still alive after its list went";
}

// One thread appends while another takes from the head and a third looks up by index: every element
// arrives once and in order, and a lookup gives null or a live element.
TEST(LockedListThreads, AppendDetachAndLookUpAtOnce_LoseAndReorderNothing)
{
    constexpr int kCount = 20000;
    CLockedList<int> list;
    std::atomic<bool> bDone{false};

    std::thread producer([&] {
        for (int i = 0; i < kCount; ++i)
            list.Add(std::make_unique<int>(i).release());
    });
    std::thread reader([&] {
        while (!bDone) {
            int nCount = list.GetCount();
            for (int i = 0; i < nCount; ++i) {
                if (int* p = list.GetAt(i)) {
                    ASSERT_GE(*p, 0);
                }
            }
        }
    });
    // Kept alive to the end: the reader may still hold a pointer that GetAt gave it.
    std::vector<std::unique_ptr<int>> received;
    while (static_cast<int>(received.size()) < kCount) {
        if (list.GetCount() == 0) {
            std::this_thread::yield();
            continue;
        }
        std::unique_ptr<int> p(list.DetachHead());
        ASSERT_NE(p, nullptr) << "the only taker saw a count above zero";
        received.push_back(std::move(p));
    }
    bDone = true;
    producer.join();
    reader.join();

    ASSERT_EQ(received.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(*received[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(list.GetCount(), 0);
}

}  // namespace
