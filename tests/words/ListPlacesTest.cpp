// The learner's place per list: kept and read back, a changed file starting again, damaged and
// oversized files, and the bound of a hundred lists. Every test's state folder is its own.
#include "words/ListPlaces.h"

#include "core/StateFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The time has more digits than a double can hold exactly, so it survives the round trip only as a
// 64-bit integer; the negative time of the second file must be kept as well.
const ListFile kAnimals{"/lists/animals.csv", 180, 1'700'000'000'123'456'789};
const ListFile kVerbs{"/lists/verbs.csv", 4000, -5};

TEST(ListPlaces, Kept_AreReadBackForTheSameFileOnly)
{
    CListPlaces places;
    places.Put(kAnimals, ListPlace{5, {1, 3}});
    places.Put(kVerbs, ListPlace{0, {}});
    places.Put(ListFile{"/odd\\name\nwith a line break.csv", 1, 2}, ListPlace{7, {0, 1, 2, 3, 4}});
    // Going through the text form tests writing and reading together. The odd path holds a
    // backslash followed by an n: were the backslash itself not escaped, it would come back as a
    // line break.
    const CListPlaces read = CListPlaces::Parse(places.Format());

    struct Case {
        ListFile file;
        ListPlace place;
        const char* pszWhy;
    };
    // One byte more (181 for 180) or one nanosecond later is enough to make it another file;
    // nothing near counts as equal.
    ListFile grown = kAnimals;
    grown.nSize += 1;
    ListFile touched = kAnimals;
    touched.nModifiedNs += 1;
    const Case cases[] = {
        {kAnimals, {5, {1, 3}}, "the place and the missed rows"},
        {kVerbs, {0, {}}, "a place with nothing missed"},
        {{"/odd\\name\nwith a line break.csv", 1, 2}, {7, {0, 1, 2, 3, 4}}, "a path escaped as the folder is"},
        {grown, {}, "a file that grew starts again"},
        {touched, {}, "so does one modified since"},
        {{"/lists/other.csv", 180, 1'700'000'000'123'456'789}, {}, "a list never kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        // Find answers a file it does not know with a default ListPlace, which is what the last
        // three cases expect.
        EXPECT_EQ(read.Find(c.file), c.place);
    }
}

TEST(ListPlaces, ADamagedEntry_StartsThatListAgainAndKeepsTheOthers)
{
    // A sound entry follows the damaged one, so the parser has to find its way again at the next
    // "list=" line.
    const std::string verbs = "list=/lists/verbs.csv\nsize=4000\nmodified=-5\nnext=9\nmissed=2\n";
    struct Case {
        std::string entry;
        const char* pszWhy;
    };
    // Each case has one defect. Six missed rows are one too many, as the five of the test above
    // are accepted, and 99999999999 does not fit a 32-bit row number.
    const Case cases[] = {
        {"list=/lists/animals.csv\nsize=180\nmodified=x\nnext=5\nmissed=\n", "a number that is none"},
        {"list=/lists/animals.csv\nsize=180\nnext=5\nmissed=\n", "a field missing"},
        {"list=/lists/animals.csv\nsize=180\nmodified=1\nnext=5\nnext=6\nmissed=\n", "a field twice"},
        {"list=/lists/animals.csv\nsize=180\nmodified=1\nnext=-1\nmissed=\n", "a row below 0"},
        {"list=/lists/animals.csv\nsize=180\nmodified=1\nnext=5\nmissed=1,,2\n", "an empty missed row"},
        {"list=/lists/animals.csv\nsize=180\nmodified=1\nnext=5\nmissed=0,1,2,3,4,5\n", "more missed than pairs"},
        {"list=/lists/animals.csv\nsize=180\nmodified=1\nnext=99999999999\nmissed=\n", "too far for a row"},
        {"list=/lists/animals.csv\nsize=180\nmodified=1\ngarbage\nnext=5\nmissed=\n", "a damaged line inside"},
        {"list=lists/animals.csv\nsize=180\nmodified=1\nnext=5\nmissed=\n", "a relative path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        const CListPlaces read = CListPlaces::Parse(c.entry + verbs);
        // The count shows that the damaged entry is gone altogether, also where the lookup below
        // would miss it anyway, as with "modified=x" or the relative path.
        EXPECT_EQ(read.GetCount(), 1U);
        EXPECT_EQ(read.Find(ListFile{"/lists/animals.csv", 180, 1}), ListPlace{});
        EXPECT_EQ(read.Find(kVerbs), (ListPlace{9, {2}})) << "the entry after it";
    }
    // A later version's field is passed over, the entry kept.
    const CListPlaces read = CListPlaces::Parse("list=/a.csv\nsize=1\nmodified=2\nstreak=4\nnext=3\nmissed=\n");
    // An unknown name with a value is skipped, unlike the bare word "garbage" above, which spoils
    // the entry it stands in.
    EXPECT_EQ(read.Find(ListFile{"/a.csv", 1, 2}), (ListPlace{3, {}}));
}

TEST(ListPlaces, TheHundredAndFirstList_DropsTheOneUsedLongestAgo)
{
    CListPlaces places;
    const auto file = [](int i) { return ListFile{"/lists/" + std::to_string(i) + ".csv", 1, 1}; };
    // This puts 101 lists, one more than are kept, so file 0 drops out. Places start at 1, so a
    // list still held differs from the default place that a dropped one gives.
    for (int i = 0; i <= 100; ++i)
        places.Put(file(i), ListPlace{i + 1, {}});
    // Used again, it is the newest and outlives the next one.
    places.Put(file(1), ListPlace{42, {}});
    // File 1 was just moved to the newest end and its place 2 replaced by 42, so the oldest is now
    // file 2, and that one makes room.
    places.Put(file(101), ListPlace{102, {}});

    const CListPlaces read = CListPlaces::Parse(places.Format());
    EXPECT_EQ(read.GetCount(), CListPlaces::kMaxLists);
    EXPECT_EQ(read.Find(file(0)), ListPlace{}) << "the first one went with the 101st";
    EXPECT_EQ(read.Find(file(2)), ListPlace{}) << "the oldest at the 102nd";
    EXPECT_EQ(read.Find(file(1)), (ListPlace{42, {}}));
    // File 3 is now the oldest of the hundred and still has its first place, 3 + 1 = 4.
    EXPECT_EQ(read.Find(file(3)), (ListPlace{4, {}}));
    EXPECT_EQ(read.Find(file(101)), (ListPlace{102, {}}));
}

class ListPlacesFileTest : public testing::Test {
protected:
    // The variable is set for the whole process, so each test sets its own folder before asking
    // for a path. The folder "state" does not exist yet: writing has to create it.
    void SetUp() override { setenv("XDG_STATE_HOME", (m_dir.Path() + "/state").c_str(), 1); }

    CTempDir m_dir;
};

TEST_F(ListPlacesFileTest, Written_BesideTheStateFileAndReadBack)
{
    const std::filesystem::path file = CListPlaces::PathFromEnvironment();
    EXPECT_EQ(file, std::filesystem::path(m_dir.Path()) / "state" / "twinflip" / "lists");
    // A missing file reads as no places, not as an error.
    EXPECT_EQ(CListPlaces::Read(file).GetCount(), 0U) << "none yet";
    CListPlaces places;
    places.Put(kAnimals, ListPlace{5, {1}});
    ASSERT_TRUE(places.Write(file));
    ASSERT_TRUE(WriteLastFolder(StateFilePathFromEnvironment(), "/lists"));

    EXPECT_EQ(CListPlaces::Read(file).Find(kAnimals), (ListPlace{5, {1}}));
    // A temporary file left behind by either write would make the count 3.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 2)
        << "the state file and the lists, no temporary left";
}

TEST_F(ListPlacesFileTest, AFileTooLargeOrNotOurs_KeepsNoPlaceAndStopsNothing)
{
    const std::filesystem::path file = CListPlaces::PathFromEnvironment();
    std::filesystem::create_directories(file.parent_path());
    // The state folder is used only as a folder of the player's alone.
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all);
    const std::string entry = "list=/lists/animals.csv\nsize=180\nmodified=1\nnext=5\nmissed=\n";
    struct Case {
        std::string text;
        const char* pszWhy;
    };
    // The first text starts with a sound entry, yet its size alone makes the file refused whole.
    // The eight bytes before the second entry end in a line feed, so "list=" starts a line of its
    // own and the junk above belongs to no entry.
    const Case cases[] = {
        {entry + std::string(kMaxStateTextBytes, '#') + "\n", "larger than any we write"},
        {std::string("\x89PNG\r\n\x1a\n", 8) + entry, "not text at all"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        m_dir.WriteFile("lists-text", c.text);
        // The rename puts the text at the real path and replaces the file of the case before.
        std::filesystem::rename(m_dir.Path() + "/lists-text", file);
        const CListPlaces read = CListPlaces::Read(file);
        EXPECT_EQ(read.Find(ListFile{"/lists/animals.csv", 180, 1}), c.text.size() > kMaxStateTextBytes
                ? ListPlace{} : (ListPlace{5, {}})) << "a line that is not ours is passed over";
    }
    // Long paths by the hundred: the file stays within what is read back, the lists used last kept.
    CListPlaces places;
    // A hundred paths of over 4000 characters come to more than 400,000 bytes, so the size bound
    // is met well before the bound on the number of lists.
    const std::string longName(4000, 'x');
    for (int i = 0; i < 100; ++i)
        places.Put(ListFile{"/" + longName + std::to_string(i), 1, 1}, ListPlace{i, {}});
    ASSERT_TRUE(places.Write(file));
    EXPECT_LE(std::filesystem::file_size(file), kMaxStateTextBytes);
    const CListPlaces read = CListPlaces::Read(file);
    // The list put last is the newest and must be among those written.
    EXPECT_EQ(read.Find(ListFile{"/" + longName + "99", 1, 1}), (ListPlace{99, {}}));
    EXPECT_EQ(read.Find(ListFile{"/" + longName + "0", 1, 1}), ListPlace{});
}

TEST_F(ListPlacesFileTest, AFileOnDisk_IsKnownByItsAbsolutePathSizeAndTime)
{
    const std::string path = m_dir.WriteFile("animals.csv", "cat,ねこ\n");
    const std::optional<ListFile> before = ListFileOf(path);
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->path, path);
    // "cat," is 4 bytes, the two kana 3 bytes each in UTF-8 and the line feed 1: 4 + 6 + 1 = 11.
    EXPECT_EQ(before->nSize, 11U);
    const std::filesystem::path working = std::filesystem::current_path();
    std::filesystem::current_path(m_dir.Path());
    // The folder "sub" is not created, so opening the path as written would fail; "sub/.." has to
    // be taken out by the path's text.
    EXPECT_EQ(ListFileOf("./sub/../animals.csv"), before) << "a relative path is made absolute";
    // The working folder belongs to the process, so it is put back for the tests that follow.
    std::filesystem::current_path(working);

    // Rewritten with the same size: only its time tells.
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) - std::chrono::seconds(10));
    // The time was moved ten seconds back, not forward: a file counts as changed when its time
    // differs, not just when it is newer.
    EXPECT_NE(ListFileOf(path), before);
    EXPECT_FALSE(ListFileOf(m_dir.Path() + "/gone.csv").has_value());
}

} // namespace
