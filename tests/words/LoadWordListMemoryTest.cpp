// A load that runs out of memory at any one of its allocations leaves the word list exactly as it was.
#include "words/WordList.h"

#include "tests/support/FailingNew.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {
// While above 0, counts allocations down; the one that brings it to 0 fails.
std::atomic<long> g_nAllocationsUntilFailure{0};
std::atomic<bool> g_bFailed{false};
} // namespace

bool ShouldFailAllocation(std::size_t) noexcept
{
    if (g_nAllocationsUntilFailure.load(std::memory_order_relaxed) > 0 && --g_nAllocationsUntilFailure == 0) {
        g_bFailed = true;
        return true;
    }
    return false;
}

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs ReadPairs(CWordList& list)
{
    Pairs pairs;
    for (int i = 0; list.GetAt(i); ++i)
        pairs.emplace_back(list.GetAt(i)->GetText2().GetStdString(), list.GetAt(i)->GetText1().GetStdString());
    return pairs;
}

TEST(LoadWordListMemoryTest, EveryAllocationFailingInTurn_LeavesTheListAsItWas)
{
    CTempDir dir;
    struct Case {
        const char* reason;
        std::string text;
        Pairs loaded;
    };
    const Case cases[] = {
        {"UTF-8, the file's bytes kept as they are", "dog,\xE7\x8A\xAC\ncat,\xE7\x8C\xAB\n",
            {{"dog", "\xE7\x8A\xAC"}, {"cat", "\xE7\x8C\xAB"}}},
        {"Shift-JIS, decoded into a second buffer", "dog,\x8C\xA2\ncat,\x94\x4C\n",
            {{"dog", "\xE7\x8A\xAC"}, {"cat", "\xE7\x8C\xAB"}}},
        {"UTF-16, decoded into a second buffer", std::string("\xFF\xFE" "d\0o\0g\0,\0\xAC\x72\n\0", 14),
            {{"dog", "\xE7\x8A\xAC"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        const std::string strPath = dir.WriteFile("words-" + std::to_string(c.loaded.size()) + ".csv", c.text);
        CWordList list;
        list.AddEntry("old-b0", "old-a0", "", "", "");
        list.AddEntry("old-b1", "old-a1", "", "", "");
        list.AddEntry("old-b2", "old-a2", "", "", "");
        list.m_strPath = "/old/words.csv";
        const Pairs old = ReadPairs(list);
        // The k-th allocation of the load fails, for k = 1, 2, ... until the load needs no more.
        for (long k = 1;; ++k) {
            SCOPED_TRACE(k);
            g_bFailed = false;
            g_nAllocationsUntilFailure = k;
            bool bThrew = false;
            try {
                list.LoadWordList(CString(strPath), 0);
            } catch (const std::exception&) {
                bThrew = true;
            }
            g_nAllocationsUntilFailure = 0;
            if (!g_bFailed) {
                EXPECT_FALSE(bThrew);
                EXPECT_EQ(ReadPairs(list), c.loaded);
                EXPECT_EQ(list.m_strPath, CString(strPath));
                EXPECT_GT(k, 3) << "the load allocates more than this";
                break;
            }
            EXPECT_TRUE(bThrew);
            ASSERT_EQ(ReadPairs(list), old);
            ASSERT_EQ(list.m_strPath, CString("/old/words.csv"));
        }
    }
}

} // namespace
