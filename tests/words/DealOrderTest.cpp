// Which rows each Start deals: rows 0 to 4 by default; with every row in turn the missed rows first,
// then the pass through the list, over several games of a script.
#include "words/DealOrder.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Marks a pair that gets no row because the list has too few usable ones.
constexpr int kNone = CDealOrder::kNoRow;

// One Start and what the game that followed missed.
struct Game {
    // Rows count from 0 but missed pairs from 1, so pair n had the row at index n - 1. After a
    // deal of 0 to 4, the misses {4, 2} bring back rows 3 and 1, dealt in file order as 1, 3.
    std::vector<int> rows;
    std::vector<int> missedPairs;
};

// A list, the option and the games played on it in turn. One CDealOrder runs through the whole
// script, so each deal depends on the games before it.
struct Script {
    int nRows;
    std::set<int> emptyRows;
    bool bEveryRow;
    std::vector<Game> games;
    const char* pszWhy;
};

TEST(DealOrder, EachStart_DealsTheRowsOfItsTurn)
{
    const std::vector<int> kFirstFive{0, 1, 2, 3, 4};
    // In the 7-row script the first game misses rows 0 and 1. The second deals them first, goes on
    // with 5 and 6, wraps, passes over 0 and 1 as already dealt and takes 2. The third starts at
    // 3.
    const Script scripts[] = {
        {12, {}, false, {{kFirstFive, {1, 2}}, {kFirstFive, {}}, {kFirstFive, {}}}, "by default the first five, always"},
        {12, {}, true, {{kFirstFive, {}}, {{5, 6, 7, 8, 9}, {}}, {{10, 11, 0, 1, 2}, {}}, {{3, 4, 5, 6, 7}, {}}},
         "a 12-row list over four games, wrapping to row 0 in the third"},
        {12, {}, true, {{kFirstFive, {4, 2}}, {{1, 3, 5, 6, 7}, {}}, {{8, 9, 10, 11, 0}, {}}},
         "a miss brings both its pairs back first, in file order, and the pass goes on after them"},
        {12, {}, true, {{kFirstFive, {}}, {{5, 6, 7, 8, 9}, {}}, {{10, 11, 0, 1, 2}, {1, 4}}, {{1, 10, 3, 4, 5}, {}}},
         "missed rows of a wrapped deal come in file order"},
        {12, {}, true, {{kFirstFive, {1, 2, 3, 4, 5}}, {kFirstFive, {}}, {{5, 6, 7, 8, 9}, {}}},
         "every pair missed: the same five again, the pass waits"},
        {7, {}, true, {{kFirstFive, {1, 2}}, {{0, 1, 5, 6, 2}, {}}, {{3, 4, 5, 6, 0}, {}}},
         "a missed row is not dealt twice when the pass comes round to it"},
        {5, {}, true, {{kFirstFive, {1}}, {kFirstFive, {}}}, "five rows: as by default"},
        {6, {}, true, {{kFirstFive, {}}, {{5, 0, 1, 2, 3}, {}}, {{4, 5, 0, 1, 2}, {}}}, "six rows wrap at once"},
        {0, {}, true, {{kFirstFive, {}}, {kFirstFive, {}}}, "no rows: the pairs show their numbers, as by default"},
        {12, {1, 6, 7}, true, {{{0, 2, 3, 4, 5}, {}}, {{8, 9, 10, 11, 0}, {}}, {{2, 3, 4, 5, 8}, {}}},
         "rows with both texts empty are skipped"},
        {8, {0, 2, 4, 6}, true, {{{1, 3, 5, 7, kNone}, {}}, {{1, 3, 5, 7, kNone}, {}}},
         "fewer usable rows than pairs: each once, the last pair without a row"},
    };
    for (const Script& script : scripts) {
        SCOPED_TRACE(script.pszWhy);
        CDealOrder order;
        order.SetEveryRow(script.bEveryRow);
        order.SetList(script.nRows, [&](int nRow) { return script.emptyRows.contains(nRow); }, ListPlace{});
        for (std::size_t i = 0; i < script.games.size(); ++i) {
            SCOPED_TRACE("game " + std::to_string(i + 1));
            // Looking at the next deal must not use it up, so TakeNextDeal right after has to give
            // the same rows.
            EXPECT_EQ(order.GetNextDeal(), script.games[i].rows) << "what the title line tells";
            EXPECT_EQ(order.TakeNextDeal(), script.games[i].rows);
            // Pair numbers refer to the deal just taken, so this has to come before the next one
            // is asked for.
            order.EndGame(script.games[i].missedPairs);
        }
    }
}

TEST(DealOrder, APlaceKept_GoesOnWhereItWasLeft)
{
    CDealOrder order;
    order.SetEveryRow(true);
    // The place says that the pass stands at row 10 and rows 3 and 7 are still owed. They come
    // first, then 10 and 11, then row 0 after the wrap, which leaves the pass at row 1 with
    // nothing owed.
    order.SetList(12, nullptr, ListPlace{10, {3, 7}});
    EXPECT_EQ(order.TakeNextDeal(), (std::vector<int>{3, 7, 10, 11, 0}));
    EXPECT_EQ(order.GetPlace(), (ListPlace{1, {}}));
    // Pair 5 had row 0 and pair 1 had row 3, kept in file order as {0, 3}.
    order.EndGame({5, 1});
    EXPECT_EQ(order.GetPlace(), (ListPlace{1, {0, 3}}));

    // Games dealt by default leave the learner's place alone.
    order.SetEveryRow(false);
    EXPECT_EQ(order.TakeNextDeal(), (std::vector<int>{0, 1, 2, 3, 4}));
    order.EndGame({2});
    EXPECT_EQ(order.GetPlace(), (ListPlace{1, {0, 3}}));
    order.SetEveryRow(true);

    // Kept for a longer list that was cut since: what no longer exists is passed over.
    order.SetList(6, nullptr, ListPlace{9, {2, 8}});
    EXPECT_EQ(order.TakeNextDeal(), (std::vector<int>{2, 0, 1, 3, 4}));
}

TEST(DealOrder, TheLine_NamesTheListAndWhereTheNextDealStarts)
{
    struct Case {
        const char* pszName;
        int nRows;
        bool bEveryRow;
        ListPlace place;
        const char* pszLine;
        const char* pszWhy;
    };
    // The line counts rows from 1, and neighbours are joined into ranges: a place at 10 of 12
    // deals 10, 11, 0, 1, 2 and reads "11–12, 1–3". A name of up to 24 characters stays whole; a
    // longer one keeps 23 and ends in an ellipsis.
    const Case cases[] = {
        {"animals.csv", 18, false, {}, "animals.csv · 18 rows", "the option off: the list alone"},
        {"animals.csv", 18, true, {5, {}}, "animals.csv · 18 rows · next: rows 6–10 of 18", "the next five"},
        {"w.csv", 12, true, {10, {}}, "w.csv · 12 rows · next: rows 11–12, 1–3 of 12", "round the end"},
        {"w.csv", 12, true, {8, {2, 5}}, "w.csv · 12 rows · next: rows 3, 6, 9–11 of 12", "missed rows first"},
        {"one.csv", 1, true, {}, "one.csv · 1 row · next: row 1 of 1", "one row"},
        {"empty.csv", 0, true, {}, "empty.csv · 0 rows", "no rows: nothing comes next"},
        {"単語帳.csv", 3, true, {}, "単語帳.csv · 3 rows · next: rows 1–3 of 3", "a short list as by default"},
        {"a-very-long-name-of-a-word-list.csv", 6, false, {}, "a-very-long-name-of-a-w… · 6 rows",
         "a long name is cut to fit the strip"},
        {"ああああああああああああああああああああ.csv", 6, false, {}, "ああああああああああああああああああああ.csv · 6 rows",
         "24 characters fit"},
        {"ああああああああああああああああああああああああああ.csv", 6, false, {},
         "あああああああああああああああああああああああ… · 6 rows", "counted in characters, not bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        CDealOrder order;
        order.SetEveryRow(c.bEveryRow);
        order.SetList(c.nRows, nullptr, c.place);
        // The line is asked for without any deal taken, so it describes the deal still to come.
        EXPECT_EQ(order.DescribeList(c.pszName).GetStdString(), c.pszLine);
    }
}

} // namespace
