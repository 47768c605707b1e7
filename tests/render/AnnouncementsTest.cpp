// What a screen reader is told of each thing the game did, word for word, and the bound on a name.
#include "render/Announcements.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Holds the announcement functions to literal texts, byte for byte in UTF-8. The two tables call
// or describe one case per row; in the first the text is already built when the row is
// initialised, so its loop only compares. Each loop puts the row's reason into the trace, so a
// failure names its row, and the checks let later rows run after one fails. The huge cell has a
// test of its own because its expected text is put together at run time.
struct Told {
    const char* pszWhy;
    CString strText;
    const char* pszExpected;
};

TEST(AnnouncementsTest, EachEvent_IsToldInItsOwnWords)
{
    const Told cases[] = {
        {"the deal, with the preview's length", DealAnnouncement(3), "Ten cards, face up for 3 seconds"},
        {"a longer preview says its own length", DealAnnouncement(10), "Ten cards, face up for 10 seconds"},
        {"the preview's end", FaceDownAnnouncement(), "Face down"},
        {"a match, its two faces in turning order and the pairs left",
            MatchAnnouncement("dog", "犬", 3), "Match: dog, 犬. 3 pairs left"},
        {"a match with one pair left says pair", MatchAnnouncement("cat", "猫", 1), "Match: cat, 猫. 1 pair left"},
        {"the last match", MatchAnnouncement("5", "5", 0), "Match: 5, 5. 0 pairs left"},
        {"a miss, its two faces", NoMatchAnnouncement("dog", "cat"), "No match: dog, cat"},
        {"a perfect verdict's count", MissesDescription(0), "no miss"},
        {"one miss", MissesDescription(1), "1 miss"},
        {"two misses", MissesDescription(2), "2 misses"},
        {"a list read: its file's name and rows", WordListAnnouncement("animals.csv", 18), "animals.csv, 18 rows"},
        {"a list of one row", WordListAnnouncement("one.csv", 1), "one.csv, 1 row"},
        {"a list of none", WordListAnnouncement("empty.csv", 0), "empty.csv, 0 rows"},
    };
    for (const Told& told : cases) {
        SCOPED_TRACE(told.pszWhy);
        EXPECT_EQ(told.strText.GetStdString(), told.pszExpected);
    }
}

// A card's text in an announcement is spoken whole: a huge cell gives its first hundred characters.
TEST(AnnouncementsTest, MatchOfAHugeCell_SaysItsBeginningOnly)
{
    // 1 << 20 is 1,048,576 one-byte characters; the hundred kept are followed by the mark, and the
    // second face, short enough, is said whole.
    const CString strHuge(std::string(1 << 20, 'w'));
    const std::string expected = "Match: " + std::string(100, 'w') + "…, x. 2 pairs left";
    EXPECT_EQ(MatchAnnouncement(strHuge, "x", 2).GetStdString(), expected);
}

// The texts are std::string, not literals, so that rows can build theirs by repeating a character.
struct Bounded {
    const char* pszWhy;
    std::string text;
    int nLimit;
    std::string expected;
};

TEST(AnnouncementsTest, BoundedText_CutsAtACharacterAndMarksTheCut)
{
    const std::string e = "é";
    // The bound counts characters, not bytes: three é are six bytes and still fit a bound of 3.
    const Bounded cases[] = {
        {"empty stays empty", "", 3, ""},
        {"shorter than the bound: whole", "ab", 3, "ab"},
        {"exactly the bound: whole, no mark", "abc", 3, "abc"},
        {"one over: the bound's characters and the mark", "abcd", 3, "abc…"},
        {"two-byte characters count once each", e + e + e, 3, e + e + e},
        {"a cut never splits a character", e + e + e + e, 3, e + e + e + "…"},
        {"four-byte characters too", "😀😀", 1, "😀…"},
        {"a million characters cost the bound", std::string(1'000'000, 'x'), kAccessibleNameLimit,
            std::string(1000, 'x') + "…"},
    };
    for (const Bounded& bounded : cases) {
        SCOPED_TRACE(bounded.pszWhy);
        // Comparing bytes also catches a cut inside a character, which would leave a stray lead
        // byte before the mark.
        EXPECT_EQ(BoundedText(CString(bounded.text), bounded.nLimit).GetStdString(), bounded.expected);
    }
}

} // namespace
