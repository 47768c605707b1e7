// The learner's options in the real program on an X server of its own: every row in turn set through
// the window menu, three games of a 12-row list each dealing the next rows, the title line after each,
// a miss coming back first, the option and the place kept across a restart, and the preview's length.
// The list is named on the command line; the test probe tells what each frame showed.
#include "tests/support/GameLaunch.h"

#include "core/StateFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

using xsession::Probe;
using xsession::ProbeCard;

constexpr int kListRows = 12;

class LearnerWindowTest : public xsession::CProgramTest {
protected:
    void SetUp() override
    {
        CProgramTest::SetUp();
        // Row n reads "wn" and "tn": a card's text tells its row.
        std::string list;
        for (int nRow = 1; nRow <= kListRows; ++nRow) {
            const std::string n = std::to_string(nRow);
            list.append("w").append(n).append(",t").append(n).append("\n");
        }
        m_strList = m_dir.WriteFile("words.csv", list);
    }

    // The program with the list named, until its title line names the list.
    void Launch()
    {
        CProgramTest::Launch({m_strList}, {}, [](const Probe& probe) {
            return probe.strScreen == "title" && probe.strTitleLine.starts_with("words.csv · 12 rows");
        });
    }

    bool WaitForTitleLine(const std::string& line)
    {
        return WaitForProbe([&](const Probe& probe) { return probe.strScreen == "title" && probe.strTitleLine == line; });
    }

    void ClickAt(POINT client, const char* pszButton = "1", int nClicks = 1)
    {
        const POINT centre{m_probe.origin.x + client.x, m_probe.origin.y + client.y};
        ASSERT_TRUE(m_pServer->Xdotool({"mousemove", "--sync", std::to_string(centre.x), std::to_string(centre.y)}));
        ASSERT_TRUE(m_pServer->Xdotool({"click", "--repeat", std::to_string(nClicks), "--delay", "80", pszButton}));
    }

    // The window menu by a right click on the title; Up from no selection lands on About, the last,
    // and goes on upwards past the separators.
    void ChooseFromMenu(int nUpsFromTheBottom)
    {
        ClickAt(xsession::Centre(m_probe.rects["title"]), "3");
        ASSERT_TRUE(xsession::WaitFor([this] { return m_pServer->ViewableWindows(0).size() > 1; }, kWait)) << "no menu";
        for (int i = 0; i < nUpsFromTheBottom; ++i)
            ASSERT_TRUE(m_pServer->Xdotool({"key", "Up"}));
        ASSERT_TRUE(m_pServer->Xdotool({"key", "Return"}));
        ASSERT_TRUE(xsession::WaitFor([this] { return m_pServer->ViewableWindows(0).size() == 1; }, kWait)) << "the menu stayed";
    }
    void ChooseEveryRow() { ChooseFromMenu(5); }
    void ChoosePreview10() { ChooseFromMenu(3); }

    // Start, and the rows of the cards dealt, from 1, once the preview shows them all.
    std::set<int> StartAndReadTheRows()
    {
        ClickAt(xsession::Centre(m_probe.rects["start"]));
        const bool bDealt = WaitForProbe([](const Probe& probe) {
            return probe.strScreen == "game" && probe.cards.size() == 10 &&
                   std::all_of(probe.cards.begin(), probe.cards.end(), [](const ProbeCard& card) { return card.bFaceUp; });
        });
        EXPECT_TRUE(bDealt) << "no deal";
        std::set<int> rows;
        for (const ProbeCard& card : m_probe.cards)
            rows.insert(std::stoi(card.strText.substr(1)));
        return rows;
    }

    void Stop()
    {
        ClickAt(xsession::Centre(m_probe.rects["stop"]));
        ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return probe.strScreen == "title"; }));
    }

    std::string m_strList;
};

TEST_F(LearnerWindowTest, EveryRowInTurn_SetThroughTheMenu_DealsTheNextRowsAtEachStart)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    EXPECT_EQ(m_probe.strTitleLine, "words.csv · 12 rows") << "the option is off by default";
    EXPECT_EQ(StartAndReadTheRows(), (std::set<int>{1, 2, 3, 4, 5}));
    ASSERT_NO_FATAL_FAILURE(Stop());
    EXPECT_EQ(StartAndReadTheRows(), (std::set<int>{1, 2, 3, 4, 5})) << "by default always the first five";
    ASSERT_NO_FATAL_FAILURE(Stop());

    ASSERT_NO_FATAL_FAILURE(ChooseEveryRow());
    ASSERT_TRUE(WaitForTitleLine("words.csv · 12 rows · next: rows 1–5 of 12")) << m_probe.strTitleLine;
    EXPECT_TRUE(m_probe.bEveryRow);
    struct Game {
        std::set<int> rows;
        const char* pszLineAfter;
    };
    const Game games[] = {
        {{1, 2, 3, 4, 5}, "words.csv · 12 rows · next: rows 6–10 of 12"},
        {{6, 7, 8, 9, 10}, "words.csv · 12 rows · next: rows 11–12, 1–3 of 12"},
        {{11, 12, 1, 2, 3}, "words.csv · 12 rows · next: rows 4–8 of 12"},
    };
    for (const Game& game : games) {
        SCOPED_TRACE(game.pszLineAfter);
        EXPECT_EQ(StartAndReadTheRows(), game.rows);
        ASSERT_NO_FATAL_FAILURE(Stop());
        EXPECT_TRUE(WaitForTitleLine(game.pszLineAfter)) << m_probe.strTitleLine;
    }
}

TEST_F(LearnerWindowTest, TheOptionAndThePlace_SurviveARestart_AndAMissComesBackFirst)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_NO_FATAL_FAILURE(ChooseEveryRow());
    ASSERT_TRUE(WaitForTitleLine("words.csv · 12 rows · next: rows 1–5 of 12"));
    ASSERT_EQ(StartAndReadTheRows(), (std::set<int>{1, 2, 3, 4, 5}));
    // Once the cards are down, row 1's word and row 3's counterpart: a miss.
    const std::vector<ProbeCard> cards = m_probe.cards;
    const auto cardOf = [&](const char* pszText) {
        return std::find_if(cards.begin(), cards.end(), [&](const ProbeCard& card) { return card.strText == pszText; });
    };
    ASSERT_TRUE(cardOf("w1") != cards.end() && cardOf("t3") != cards.end());
    ASSERT_TRUE(WaitForProbe([](const Probe& probe) {
        return std::none_of(probe.cards.begin(), probe.cards.end(), [](const ProbeCard& card) { return card.bFaceUp; });
    }));
    const auto faceUp = [](int nCount) {
        return [nCount](const Probe& probe) {
            return probe.cards.size() == 10 && std::count_if(probe.cards.begin(), probe.cards.end(),
                                                    [](const ProbeCard& card) { return card.bFaceUp; }) == nCount;
        };
    };
    ClickAt(xsession::Centre(cardOf("w1")->rect), "1", 2);
    ASSERT_TRUE(WaitForProbe(faceUp(1)));
    ClickAt(xsession::Centre(cardOf("t3")->rect), "1", 2);
    ASSERT_TRUE(WaitForProbe(faceUp(2)));
    ASSERT_TRUE(WaitForProbe(faceUp(0))) << "the two turned back: a miss";
    ASSERT_NO_FATAL_FAILURE(Stop());
    const std::string line = "words.csv · 12 rows · next: rows 1, 3, 6–8 of 12";
    ASSERT_TRUE(WaitForTitleLine(line)) << m_probe.strTitleLine;
    ASSERT_NO_FATAL_FAILURE(Close());

    const std::filesystem::path state = Home() / ".local/state/twinflip";
    std::ifstream in(state / "state");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(GetStateValue(text, "every-row"), "1") << text;
    ASSERT_TRUE(std::filesystem::exists(state / "lists"));

    ASSERT_NO_FATAL_FAILURE(Launch());
    EXPECT_TRUE(m_probe.bEveryRow) << "the option kept";
    EXPECT_TRUE(WaitForTitleLine(line)) << "the place kept: " << m_probe.strTitleLine;
    EXPECT_EQ(StartAndReadTheRows(), (std::set<int>{1, 3, 6, 7, 8})) << "the missed pairs first";
    ASSERT_NO_FATAL_FAILURE(Stop());
    EXPECT_TRUE(WaitForTitleLine("words.csv · 12 rows · next: rows 9–12, 1 of 12")) << m_probe.strTitleLine;
}

TEST_F(LearnerWindowTest, ThePreview_LastsThreeSecondsUnlessTenAreChosen)
{
    ASSERT_NO_FATAL_FAILURE(Launch());
    EXPECT_EQ(m_probe.nPreviewSeconds, 3);
    StartAndReadTheRows();
    EXPECT_EQ(m_probe.nPreviewMs, 3000) << "the round was given three seconds";
    ASSERT_NO_FATAL_FAILURE(Stop());

    ASSERT_NO_FATAL_FAILURE(ChoosePreview10());
    ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return probe.nPreviewSeconds == 10; }));
    StartAndReadTheRows();
    EXPECT_EQ(m_probe.nPreviewMs, 10000) << "and now ten";
    // Cut short by Stop, as any preview: the length chosen does not hold the player.
    ASSERT_NO_FATAL_FAILURE(Stop());
    ASSERT_NO_FATAL_FAILURE(Close());
    ASSERT_NO_FATAL_FAILURE(Launch());
    EXPECT_EQ(m_probe.nPreviewSeconds, 10) << "kept for the next run";
}

} // namespace
