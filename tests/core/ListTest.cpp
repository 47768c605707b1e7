// CList: insertion order, removal anywhere with the neighbours relinked, and lookup by index.
#include "core/List.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Walk(const CList<int, int>& list)
{
    std::vector<int> values;
    for (POSITION position = list.GetHeadPosition(); position;)
        values.push_back(list.GetNext(position));
    return values;
}

TEST(List, Removals_RelinkNeighboursAndKeepTheOrder)
{
    CList<int, int> list;
    for (int value : {1, 2, 3, 4, 5})
        list.AddTail(value);

    list.RemoveAt(list.FindIndex(2));
    EXPECT_EQ(Walk(list), (std::vector<int>{1, 2, 4, 5})) << "from the middle";
    EXPECT_EQ(list.RemoveHead(), 1);
    EXPECT_EQ(list.RemoveTail(), 5);
    EXPECT_EQ(Walk(list), (std::vector<int>{2, 4}));
    EXPECT_EQ(list.GetAt(list.GetTailPosition()), 4) << "the tail follows a removal at the end";

    list.AddTail(6);
    EXPECT_EQ(Walk(list), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.FindIndex(3), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);

    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
}

TEST(List, LongList_IsDestroyedWithoutUnwindingItsWholeLength)
{
    CList<int, int> list;
    for (int i = 0; i < 1'000'000; ++i)
        list.AddTail(i);
    EXPECT_EQ(list.GetCount(), 1'000'000);
}

} // namespace
