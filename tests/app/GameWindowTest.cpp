// The real program on an X server of its own, played with real pointer and key events: hover, a whole
// game to its verdict with the mouse and with the keyboard alone, the focus ring, Stop, Read through
// the GTK file chooser, the menu keys, the About box, and every way the program ends: the player's
// closes, signals, the window destroyed by another client, the display lost.
// The program's test probe tells where the cards are and what the last paint showed.
#include "tests/support/DragDrop.h"
#include "tests/support/FileChooser.h"
#include "tests/support/ProbeReader.h"
#include "tests/support/RecentFiles.h"
#include "tests/support/ToolkitEnv.h"
#include "tests/support/XSession.h"

#include "core/DialogUnits.h"
#include "core/Rect.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

namespace {

using namespace std::chrono_literals;
using xsession::CChildProcess;
using xsession::CXServer;
using xsession::LoggedPaint;
using xsession::Probe;
using xsession::ProbeCard;
using xsession::ReadPaintLog;
using xsession::ReadProbe;
using xsession::WaitFor;
using Window = CXServer::XWindow;

// Generous: the sanitizer builds run the program several times slower.
constexpr auto kWait = 20s;

constexpr unsigned long kButtonColour = 0x262626;
constexpr unsigned long kHoverColour = 0xCC0000;
constexpr unsigned long kFaceUpColour = 0xFAFAFA;
constexpr unsigned long kFaceDownColour = 0x8C8C8C;

class GameWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (access(TWINFLIP_EXECUTABLE, X_OK) != 0)
            GTEST_SKIP() << "no program at " << TWINFLIP_EXECUTABLE;
        try {
            m_pServer = std::make_unique<CXServer>(ScreenSize());
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no X server for the program: " << e.what();
        }
        m_directory = std::filesystem::path(testing::TempDir()) /
                      ("twinflip-window-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_directory);
        m_probePath = m_directory / "probe";
        m_errorsPath = m_directory / "stderr";
        if (LaunchesAtSetUp()) {
            ASSERT_NO_FATAL_FAILURE(Launch({}));
        }
    }

    virtual bool LaunchesAtSetUp() const { return true; }

    // The program with these arguments, until its title screen shows. Its home and XDG folders are the
    // test's own: what it writes there (the state file, GTK's recent files) stays with the test.
    void Launch(const std::vector<std::string>& args)
    {
        const int nErrorsFd = open(m_errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(nErrorsFd, 0);
        std::vector<std::string> command{TWINFLIP_EXECUTABLE};
        command.insert(command.end(), args.begin(), args.end());
        const std::filesystem::path home = m_directory / "home";
        std::vector<std::string> env{"DISPLAY=" + m_pServer->GetName(), "TWINFLIP_TEST_PROBE=" + m_probePath.string(),
            "HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / ".config").string(),
            "XDG_DATA_HOME=" + (home / ".local/share").string(), "XDG_STATE_HOME=" + (home / ".local/state").string(),
            "XDG_CACHE_HOME=" + (home / ".cache").string()};
        for (const std::string& setting : DesktopEnv())
            env.push_back(setting);
        env.insert(env.end(), m_extraEnvironment.begin(), m_extraEnvironment.end());
        m_pGame = std::make_unique<CChildProcess>(command, xsession::ToolkitEnv(std::move(env)), nErrorsFd, -1, true);
        close(nErrorsFd);
        ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return probe.strScreen == "title"; }));
        ASSERT_TRUE(WaitFor([this] { return !m_pServer->ViewableWindows(m_pGame->GetPid()).empty(); }, kWait));
        m_mainWindow = *m_pServer->ViewableWindows(m_pGame->GetPid()).begin();
    }

    // Closes the program as the player would and waits for its clean end.
    void CloseProgram()
    {
        m_pServer->SendCloseBox(m_mainWindow);
        const std::optional<int> status = m_pGame->WaitForExit(kWait);
        ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << ProgramErrors();
        m_pGame.reset();
        std::filesystem::remove(m_probePath);
    }

    // Every test ends with the program closing cleanly, so that a sanitizer report on its way out
    // fails the test too.
    void TearDown() override
    {
        if (m_pGame && m_pServer && !m_pGame->WaitForExit(0ms))
            m_pServer->SendCloseBox(m_mainWindow);
        if (m_pGame && m_bExpectCleanEnd) {
            const std::optional<int> status = m_pGame->WaitForExit(kWait);
            EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
                << "the program did not end cleanly: " << (status ? *status : -1) << "\n"
                << ProgramErrors();
        }
        m_pGame.reset();
        m_pServer.reset();
        std::error_code error;
        std::filesystem::remove_all(m_directory, error);
    }

    // The desktop's settings the program starts with, and the X screen it starts on.
    virtual std::vector<std::string> DesktopEnv() const { return {}; }
    virtual std::string ScreenSize() const { return "1280x1024x24"; }

    // What the program wrote on stderr so far.
    std::string ProgramErrors() const
    {
        std::ifstream in(m_errorsPath);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The program ends by itself with status 1, and one line on stderr says why.
    void ExpectFailureSaidInOneLine(const std::string& why)
    {
        const std::optional<int> status = m_pGame->WaitForExit(kWait);
        ASSERT_TRUE(status.has_value()) << "still running: it did not notice";
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), 1);
        const std::string errors = ProgramErrors();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find(why), std::string::npos) << errors;
    }

    bool WaitForProbe(const std::function<bool(const Probe&)>& condition, std::chrono::milliseconds timeout = kWait)
    {
        return WaitFor([&] {
            m_probe = ReadProbe(m_probePath).value_or(Probe{});
            return m_probe.nPaint > 0 && condition(m_probe);
        }, timeout);
    }

    // The probe speaks GTK's logical pixels; the screen has m_nDeviceScale of its own for each.
    POINT ScreenPoint(POINT client) const
    {
        return POINT{(m_probe.origin.x + client.x) * m_nDeviceScale, (m_probe.origin.y + client.y) * m_nDeviceScale};
    }

    static POINT Centre(const RECT& rect) { return xsession::Centre(rect); }

    void MoveTo(POINT client)
    {
        const POINT screen = ScreenPoint(client);
        // xdotool's wait for a move that is no move lasts seconds (the pointer is often still where
        // a closed window left it).
        if (m_pServer->GetPointer() == std::make_pair(static_cast<int>(screen.x), static_cast<int>(screen.y)))
            return;
        // Back once the server has moved the pointer, so that what follows sees the move.
        ASSERT_TRUE(m_pServer->Xdotool({"mousemove", "--sync", std::to_string(screen.x), std::to_string(screen.y)}));
    }

    void ClickAt(POINT client, const std::string& button = "1")
    {
        MoveTo(client);
        ASSERT_TRUE(m_pServer->Xdotool({"click", button}));
    }

    void DoubleClickAt(POINT client)
    {
        MoveTo(client);
        ASSERT_TRUE(m_pServer->Xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
    }

    void PressKey(const std::string& key, Window focus)
    {
        // There is no window manager to give the focus, so the test gives it as one would.
        ASSERT_TRUE(m_pServer->Xdotool({"windowfocus", "--sync", std::to_string(focus)}));
        ASSERT_TRUE(m_pServer->Xdotool({"key", key}));
    }

    bool WaitForPixel(POINT client, unsigned long colour)
    {
        const POINT screen = ScreenPoint(client);
        return WaitFor([&] { return m_pServer->GetPixel(screen.x, screen.y) == colour; }, kWait);
    }

    // Start, then wait for the preview with every card face up.
    void StartGame()
    {
        ClickAt(Centre(m_probe.rects["start"]));
        ASSERT_TRUE(WaitForProbe([](const Probe& probe) {
            return probe.strScreen == "game" && probe.cards.size() == 10 &&
                   std::all_of(probe.cards.begin(), probe.cards.end(), [](const ProbeCard& card) { return card.bFaceUp; });
        }));
    }

    void WaitForCardsDown()
    {
        ASSERT_TRUE(WaitForProbe([](const Probe& probe) {
            return probe.cards.size() == 10 &&
                   std::none_of(probe.cards.begin(), probe.cards.end(), [](const ProbeCard& card) { return card.bFaceUp; });
        }));
    }

    void ReadTyping(const std::string& name);
    // Start, and the texts of the cards dealt.
    std::set<std::string> StartAndReadTheCards();

    using Pairs = std::map<int, std::vector<ProbeCard>>;

    Pairs PairsOnTheBoard() const
    {
        Pairs pairs;
        for (const ProbeCard& card : m_probe.cards)
            pairs[card.nPair].push_back(card);
        return pairs;
    }

    // Turns both cards of every pair, one pair after the other, until the board is empty.
    void TurnEveryPair(const Pairs& pairs)
    {
        for (const auto& [nPair, cards] : pairs) {
            for (const ProbeCard& card : cards)
                DoubleClickAt(Centre(card.rect));
            const int nGone = nPair;
            ASSERT_TRUE(WaitForProbe([nGone](const Probe& probe) {
                return std::none_of(probe.cards.begin(), probe.cards.end(), [nGone](const ProbeCard& card) { return card.nPair == nGone; });
            })) << "pair " << nPair << " stayed";
        }
    }

    // Through the system menu, whose last item is About; Up from no selection lands on it.
    void OpenAboutBox(Window* pAbout)
    {
        ClickAt(Centre(m_probe.rects["title"]), "3");
        ASSERT_TRUE(WaitFor([&] { return !OtherWindows().empty(); }, kWait)) << "no menu";
        ASSERT_TRUE(m_pServer->Xdotool({"key", "Up"}));
        ASSERT_TRUE(m_pServer->Xdotool({"key", "Return"}));
        *pAbout = 0;
        ASSERT_TRUE(WaitFor([&] {
            for (Window window : OtherWindows()) {
                if (m_pServer->GetTitle(window) == "Twinflipのﾊﾞｰｼﾞｮﾝ情報")
                    *pAbout = window;
            }
            return *pAbout != 0;
        }, kWait)) << "no About box";
    }

    void OpenFileChooser(Window* pChooser)
    {
        ClickAt(Centre(m_probe.rects["read"]));
        std::set<Window> chooser;
        ASSERT_TRUE(WaitFor([&] { return !(chooser = OtherWindows()).empty(); }, kWait)) << "no file chooser";
        *pChooser = *chooser.begin();
    }

    // A name typed into the chooser's location field, checked there, then Return.
    void TypeIntoChooser(Window chooser, const std::string& name)
    {
        const std::string failure = xsession::EnterFileChooserName(*m_pServer, chooser, name, 3 * kWait);
        ASSERT_TRUE(failure.empty()) << failure;
    }

    std::set<Window> OtherWindows()
    {
        std::set<Window> windows = m_pServer->ViewableWindows(0);
        windows.erase(m_mainWindow);
        return windows;
    }

    std::unique_ptr<CXServer> m_pServer;
    std::unique_ptr<CChildProcess> m_pGame;
    std::filesystem::path m_directory;
    std::filesystem::path m_probePath;
    std::filesystem::path m_errorsPath;
    // Cleared by a test that ends the program otherwise and checks that itself.
    bool m_bExpectCleanEnd = true;
    // Set by a test's constructor, for the program it starts.
    std::vector<std::string> m_extraEnvironment;
    Window m_mainWindow = 0;
    Probe m_probe;
    // GDK_SCALE: screen pixels to a logical one.
    int m_nDeviceScale = 1;
};

TEST_F(GameWindowTest, Hover_OverStart_ColoursOnlyThatButton)
{
    const RECT start = m_probe.rects["start"];
    const RECT exit = m_probe.rects["exit"];
    // Inside the outline, clear of the label.
    const POINT startFill{start.left + 3, start.top + 3};
    const POINT exitFill{exit.left + 3, exit.top + 3};
    MoveTo(Centre(m_probe.rects["title"]));
    EXPECT_TRUE(WaitForPixel(startFill, kButtonColour));
    const long nPaintsBefore = ReadProbe(m_probePath).value_or(Probe{}).nPaint;

    MoveTo(Centre(start));

    // Only a change of hover repaints: the frame after this one is the program's answer to the move.
    ASSERT_TRUE(WaitForProbe([nPaintsBefore](const Probe& probe) { return probe.nPaint > nPaintsBefore; }))
        << "the move onto Start painted nothing";
    EXPECT_TRUE(WaitForPixel(startFill, kHoverColour));
    EXPECT_TRUE(WaitForPixel(exitFill, kButtonColour));
}

struct GameCase {
    int nMisses;
    // Two quick double-clicks on one card first: four presses, which GTK reads as a double and a
    // triple click.
    bool bTurnOneCardUpAndDown;
    const char* pszVerdict;
    const char* pszName;
};

void PrintTo(const GameCase& game, std::ostream* pOut)
{
    *pOut << game.pszName;
}

class GameWindowGameTest : public GameWindowTest, public testing::WithParamInterface<GameCase> {};

TEST_P(GameWindowGameTest, PlayingEveryPair_ShowsTheVerdictThenTheTitle)
{
    StartGame();
    const ProbeCard first = m_probe.cards[0];
    EXPECT_TRUE(WaitForPixel(POINT{first.rect.left + 4, first.rect.top + 4}, kFaceUpColour));
    WaitForCardsDown();
    EXPECT_TRUE(WaitForPixel(POINT{first.rect.left + 4, first.rect.top + 4}, kFaceDownColour));

    const Pairs pairs = PairsOnTheBoard();
    ASSERT_EQ(pairs.size(), 5U);
    if (GetParam().bTurnOneCardUpAndDown) {
        const RECT rect = m_probe.cards[0].rect;
        MoveTo(Centre(rect));
        ASSERT_TRUE(m_pServer->Xdotool({"click", "--repeat", "4", "--delay", "60", "1"}));
        const auto faceUp = [rect](const Probe& probe) {
            return std::any_of(probe.cards.begin(), probe.cards.end(),
                [rect](const ProbeCard& card) { return card.rect == rect && card.bFaceUp; });
        };
        ASSERT_TRUE(WaitForProbe(faceUp)) << "the first double-click did not turn the card up";
        ASSERT_TRUE(WaitForProbe([&](const Probe& probe) { return !faceUp(probe); }))
            << "the second double-click did not turn it down";
    }
    for (int nMiss = 0; nMiss < GetParam().nMisses; ++nMiss) {
        // One card of the first pair and one of the second: judged a miss and turned back down.
        DoubleClickAt(Centre(pairs.begin()->second[0].rect));
        DoubleClickAt(Centre(std::next(pairs.begin())->second[0].rect));
        ASSERT_TRUE(WaitForProbe([](const Probe& probe) {
            return std::count_if(probe.cards.begin(), probe.cards.end(), [](const ProbeCard& card) { return card.bFaceUp; }) == 2;
        }));
        WaitForCardsDown();
    }
    ASSERT_NO_FATAL_FAILURE(TurnEveryPair(pairs));

    EXPECT_TRUE(WaitForProbe([](const Probe& probe) { return probe.strScreen == "game" && !probe.strStatus.empty(); }));
    EXPECT_EQ(m_probe.strStatus, GetParam().pszVerdict);
    EXPECT_TRUE(WaitForProbe([](const Probe& probe) { return probe.strScreen == "title"; }));
}

INSTANTIATE_TEST_SUITE_P(Verdicts, GameWindowGameTest,
    testing::Values(GameCase{0, false, "Perfect!!", "WithoutAMiss"}, GameCase{1, false, "Finish!!", "WithAMiss"},
        // Turning a card back down is no miss.
        GameCase{0, true, "Perfect!!", "WithACardTurnedUpAndDownAgain"}),
    [](const testing::TestParamInfo<GameCase>& test) { return test.param.pszName; });

// The window is shown with its 16 and 32 px pictures; the theme's larger ones follow its first frame.
TEST_F(GameWindowTest, WindowIcon_OffersTheSmallAndLargePicturesAndTheThemesLargerSizes)
{
    const std::vector<std::pair<long, long>> expected{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}};
    std::vector<std::pair<long, long>> sizes;
    EXPECT_TRUE(WaitFor([&] {
        sizes = m_pServer->GetIconSizes(m_mainWindow);
        std::sort(sizes.begin(), sizes.end());
        return sizes == expected;
    }, kWait));
    EXPECT_EQ(sizes, expected);
}

// The cards left on the board in reading order, as Tab goes over them.
std::vector<ProbeCard> InReadingOrder(std::vector<ProbeCard> cards)
{
    std::stable_sort(cards.begin(), cards.end(), [](const ProbeCard& a, const ProbeCard& b) {
        return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
    });
    return cards;
}

class GameWindowKeyboardTest : public GameWindowTest {
protected:
    void Key(const std::string& key) { PressKey(key, m_mainWindow); }

    bool WaitForRing(const RECT& rect)
    {
        return WaitForProbe([rect](const Probe& probe) {
            const auto ring = probe.rects.find("ring");
            return ring != probe.rects.end() && ring->second == rect;
        });
    }

    // Tab or Shift+Tab, whichever is shorter, one key at a time, each seen to land where it should.
    void TabTo(const RECT& target)
    {
        std::vector<RECT> order;
        const auto indexOf = [&order](const RECT& rect) {
            return static_cast<int>(std::find(order.begin(), order.end(), rect) - order.begin());
        };
        // A pair may leave between a frame's ring and the probe's list of cards; the next frame
        // has the ring on a card that is left.
        ASSERT_TRUE(WaitForProbe([&](const Probe& probe) {
            order.clear();
            for (const ProbeCard& card : InReadingOrder(probe.cards))
                order.push_back(card.rect);
            order.push_back(probe.rects.at("stop"));
            return indexOf(probe.rects.at("ring")) < static_cast<int>(order.size());
        })) << "the ring is on nothing that can be pressed";
        const int nCount = static_cast<int>(order.size());
        int nAt = indexOf(m_probe.rects["ring"]);
        const int nTarget = indexOf(target);
        ASSERT_LT(nTarget, nCount) << "no such card left";
        const int nForward = (nTarget - nAt + nCount) % nCount;
        const bool bBack = nForward > nCount / 2;
        while (nAt != nTarget) {
            Key(bBack ? "shift+Tab" : "Tab");
            nAt = (nAt + (bBack ? nCount - 1 : 1)) % nCount;
            ASSERT_TRUE(WaitForRing(order[static_cast<std::size_t>(nAt)])) << "Tab went elsewhere";
        }
    }

    bool WaitForPairGone(int nPair)
    {
        return WaitForProbe([nPair](const Probe& probe) {
            return std::none_of(probe.cards.begin(), probe.cards.end(),
                [nPair](const ProbeCard& card) { return card.nPair == nPair; });
        });
    }
};

TEST_F(GameWindowKeyboardTest, KeyboardAlone_PlaysAWholeGameToTheVerdictAndExits)
{
    // From here on only keys: the pointer never moves.
    Key("Tab");
    ASSERT_TRUE(WaitForRing(m_probe.rects["read"])) << "the first Tab goes to the top button";
    Key("shift+Tab");
    ASSERT_TRUE(WaitForRing(m_probe.rects["exit"])) << "Shift+Tab wraps round to the bottom one";
    Key("Up");
    ASSERT_TRUE(WaitForRing(m_probe.rects["start"]));

    Key("Return");
    ASSERT_TRUE(WaitForProbe([](const Probe& probe) {
        return probe.strScreen == "game" && probe.cards.size() == 10 &&
               std::all_of(probe.cards.begin(), probe.cards.end(), [](const ProbeCard& card) { return card.bFaceUp; });
    })) << "Return on Start did not start a game";
    const std::vector<ProbeCard> dealt = InReadingOrder(m_probe.cards);
    ASSERT_TRUE(WaitForRing(dealt[0].rect)) << "a game started from the keyboard focuses its first card";

    // A press during the preview waits, as a double-click does, and turns the card once it is over.
    Key("KP_Enter");
    // The arrows go by the grid, Home and End to the first and last card.
    const struct {
        const char* pszKey;
        std::size_t nCard;
    } moves[] = {{"Right", 1}, {"Down", 3}, {"Left", 2}, {"End", 9}, {"Home", 0}};
    for (const auto& move : moves) {
        Key(move.pszKey);
        ASSERT_TRUE(WaitForRing(dealt[move.nCard].rect)) << move.pszKey;
    }
    const ProbeCard first = dealt[0];
    ASSERT_TRUE(WaitForProbe([&first](const Probe& probe) {
        return std::count_if(probe.cards.begin(), probe.cards.end(), [](const ProbeCard& card) { return card.bFaceUp; }) == 1 &&
               std::any_of(probe.cards.begin(), probe.cards.end(),
                   [&first](const ProbeCard& card) { return card.rect == first.rect && card.bFaceUp; });
    })) << "the keypad's Enter during the preview did not turn the first card afterwards";
    for (const ProbeCard& card : dealt) {
        if (card.nPair == first.nPair && card.rect != first.rect)
            TabTo(card.rect);
    }
    Key("space");
    ASSERT_TRUE(WaitForPairGone(first.nPair)) << "Space did not turn the partner";

    for (;;) {
        const std::vector<ProbeCard> left = InReadingOrder(m_probe.cards);
        if (left.empty())
            break;
        const int nPair = left.back().nPair;
        for (const ProbeCard& card : left) {
            if (card.nPair != nPair)
                continue;
            TabTo(card.rect);
            Key("Return");
            ASSERT_TRUE(WaitForProbe([&card](const Probe& probe) {
                return std::none_of(probe.cards.begin(), probe.cards.end(),
                    [&card](const ProbeCard& other) { return other.rect == card.rect && !other.bFaceUp; });
            })) << "Return did not turn the card";
        }
        ASSERT_TRUE(WaitForPairGone(nPair)) << "pair " << nPair << " stayed";
    }

    ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return probe.strScreen == "game" && !probe.strStatus.empty(); }));
    EXPECT_EQ(m_probe.strStatus, "Perfect!!");
    EXPECT_EQ(m_probe.rects["ring"], m_probe.rects["stop"]) << "with the last pair gone, only Stop is left";
    ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return probe.strScreen == "title"; }));
    ASSERT_TRUE(WaitForRing(m_probe.rects["start"])) << "the game's end focuses Start";

    Key("Down");
    ASSERT_TRUE(WaitForRing(m_probe.rects["exit"]));
    Key("Return");
    const std::optional<int> status = m_pGame->WaitForExit(kWait);
    ASSERT_TRUE(status.has_value()) << "Return on Exit did not end the program";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

TEST_F(GameWindowKeyboardTest, Ring_ShowsAfterAKeyAndGoesWithTheNextMouseMove)
{
    constexpr unsigned long kRingColour = 0xE5D100;
    constexpr unsigned long kFrameColour = 0x8C8C8C;
    const RECT read = m_probe.rects["read"];
    MoveTo(Centre(m_probe.rects["title"]));
    ASSERT_TRUE(WaitForPixel(POINT{read.left, read.top}, kFrameColour));

    Key("Tab");

    EXPECT_TRUE(WaitForPixel(POINT{read.left, read.top}, kRingColour));
    EXPECT_TRUE(WaitForPixel(POINT{read.right - 2, read.bottom - 2}, kRingColour));

    MoveTo(POINT{Centre(m_probe.rects["title"]).x + 5, Centre(m_probe.rects["title"]).y});

    EXPECT_TRUE(WaitForPixel(POINT{read.left, read.top}, kFrameColour));
    EXPECT_TRUE(WaitForProbe([](const Probe& probe) { return IsRectEmpty(&probe.rects.at("ring")); }));
}

// A face-up card is drawn lifted up and left off its shadow: the ring goes round the face as drawn.
TEST_F(GameWindowKeyboardTest, Ring_OnAFaceUpCard_GoesRoundItsLiftedFace)
{
    constexpr unsigned long kRingColour = 0xE5D100;
    constexpr unsigned long kShadowColour = 0x8C8C8C;
    constexpr int kLift = 3;
    Key("Tab");
    ASSERT_TRUE(WaitForRing(m_probe.rects["read"]));
    Key("Tab");
    ASSERT_TRUE(WaitForRing(m_probe.rects["start"]));
    Key("Return");
    ASSERT_NO_FATAL_FAILURE(WaitForCardsDown());
    const RECT card = InReadingOrder(m_probe.cards)[0].rect;
    ASSERT_TRUE(WaitForRing(card)) << "a game started from the keyboard focuses its first card";
    // The one card up stays up until a second is turned.
    Key("Return");
    ASSERT_TRUE(WaitForProbe([&card](const Probe& probe) {
        return std::any_of(probe.cards.begin(), probe.cards.end(),
            [&card](const ProbeCard& shown) { return shown.rect == card && shown.bFaceUp; });
    })) << "Return did not turn the card";

    EXPECT_TRUE(WaitForPixel(POINT{card.left - kLift, card.top - kLift}, kRingColour)) << "the face's top left";
    EXPECT_TRUE(WaitForPixel(POINT{card.right - 1 - kLift, card.bottom - 1 - kLift}, kRingColour))
        << "the face's bottom right";
    EXPECT_TRUE(WaitForPixel(POINT{card.right - 1, card.bottom - 1}, kShadowColour))
        << "the shadow's corner, outside the face";
}

TEST_F(GameWindowTest, MenuKeys_OpenTheSystemMenu)
{
    for (const char* pszKey : {"shift+F10", "Menu"}) {
        SCOPED_TRACE(pszKey);
        PressKey(pszKey, m_mainWindow);
        ASSERT_TRUE(WaitFor([&] { return !OtherWindows().empty(); }, kWait)) << "no menu";
        ASSERT_TRUE(m_pServer->Xdotool({"key", "Escape"}));
        ASSERT_TRUE(WaitFor([&] { return OtherWindows().empty(); }, kWait)) << "the menu stayed";
        EXPECT_FALSE(m_pGame->WaitForExit(0ms).has_value()) << "the Escape that closed the menu closed the game";
    }
}

TEST_F(GameWindowTest, Stop_DuringAGame_ReturnsToTheTitle)
{
    StartGame();
    const RECT stop = m_probe.rects["stop"];

    ClickAt(Centre(stop));

    EXPECT_TRUE(WaitForProbe([](const Probe& probe) { return probe.strScreen == "title"; }));
    // The erase clears the Stop button's place back to the window's background.
    const unsigned long background = m_pServer->GetPixel(m_probe.origin.x + 1, m_probe.origin.y + stop.bottom);
    EXPECT_TRUE(WaitForPixel(POINT{stop.left + 3, stop.top + 3}, background));
}

// Read, then the name typed into the chooser and Return.
void GameWindowTest::ReadTyping(const std::string& name)
{
    Window chooser = 0;
    ASSERT_NO_FATAL_FAILURE(OpenFileChooser(&chooser));
    ASSERT_NO_FATAL_FAILURE(TypeIntoChooser(chooser, name));
    ASSERT_TRUE(WaitFor([&] { return OtherWindows().empty(); }, kWait)) << "the chooser stayed";
}

std::set<std::string> GameWindowTest::StartAndReadTheCards()
{
    StartGame();
    std::set<std::string> shown;
    for (const ProbeCard& card : m_probe.cards)
        shown.insert(card.strText);
    return shown;
}

TEST_F(GameWindowTest, StopInThePreviewThenStart_ShowsAFreshDealAtOnceAndTurnsItDownThreeSecondsLater)
{
    StartGame();
    ClickAt(Centre(m_probe.rects["stop"]));
    ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return probe.strScreen == "title"; }));
    const long nPaintsBefore = m_probe.nPaint;

    const auto now = [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(xsession::Clock::now().time_since_epoch());
    };
    MoveTo(Centre(m_probe.rects["start"]));
    // Before the click is on its way, and once it is with the server: the program deals in between.
    const auto pressing = now();
    ASSERT_TRUE(m_pServer->Xdotool({"click", "1"}));
    const auto delivered = now();
    WaitForCardsDown();

    std::vector<LoggedPaint> paints = ReadPaintLog(m_probePath);
    // From the first frame of the game screen; the pointer's way to Start repaints the title before it.
    std::erase_if(paints, [&](const LoggedPaint& paint) { return paint.nPaint <= nPaintsBefore; });
    paints.erase(paints.begin(), std::find_if(paints.begin(), paints.end(),
        [](const LoggedPaint& paint) { return paint.strScreen == "game"; }));
    const auto down = std::find_if(paints.begin(), paints.end(),
        [](const LoggedPaint& paint) { return paint.nCards == 10 && paint.nFaceUp == 0; });
    ASSERT_NE(down, paints.end());
    // Before the deal the window may paint once with the old cards gone: the board empty.
    const auto dealt = std::find_if(paints.begin(), down, [](const LoggedPaint& paint) { return paint.nCards != 0; });
    ASSERT_NE(dealt, down) << "no frame of the preview";
    EXPECT_LE(dealt - paints.begin(), 1) << "the new deal waited for more than one paint";
    for (auto paint = paints.begin(); paint != down; ++paint) {
        SCOPED_TRACE("paint " + std::to_string(paint->nPaint));
        EXPECT_EQ(paint->strScreen, "game");
        EXPECT_EQ(paint->strStatus, "");
        if (paint >= dealt) {
            EXPECT_EQ(paint->nFaceUp, 10) << "a turn-down before the preview's end";
            EXPECT_EQ(paint->strLayout, dealt->strLayout) << "a second deal: the stopped game's preview ran on";
        }
    }
    // Each bound from the side a loaded machine cannot move against it: the press starts before the
    // deal, and the click was with the server before the program answered it.
    EXPECT_GE(std::chrono::duration<double>(down->time - pressing).count(), 2.9) << "the preview was cut short";
    // Generous: a loaded machine's delay in answering the click and painting comes on top of the
    // three seconds. A new game that waited for the stopped one's wait would come seconds later.
    EXPECT_LE(std::chrono::duration<double>(down->time - delivered).count(), 4.5)
        << "the new game waited for the stopped one";
}

// The frames of a game painted after the one given that show a card turned or gone: all but an
// empty board, the ten cards of the preview and the ten turned down.
std::vector<LoggedPaint> FramesWithACardTurnedAfter(const std::filesystem::path& probe, long nPaint)
{
    std::vector<LoggedPaint> paints = ReadPaintLog(probe);
    std::erase_if(paints, [nPaint](const LoggedPaint& paint) {
        return paint.nPaint <= nPaint || paint.strScreen != "game" || paint.nCards == 0 ||
               (paint.nCards == 10 && (paint.nFaceUp == 0 || paint.nFaceUp == 10));
    });
    return paints;
}

// Long enough for a queued click to turn a card: the round takes one at once once the cards are down.
constexpr auto kNothingTurns = 1500ms;

class GameWindowNoClickOfItsOwnTest : public GameWindowTest {
protected:
    // From a Start delivered after paint nPaint, through the preview and a while of play with no
    // click of the player's: no card turned.
    void ExpectNoCardTurnsByItself(long nPaint)
    {
        // Waited for in the probe, whose last frame may already show a card turned.
        ASSERT_TRUE(WaitForProbe([](const Probe& probe) {
            return probe.strScreen == "game" && !probe.cards.empty() &&
                   !(probe.cards.size() == 10 &&
                       std::all_of(probe.cards.begin(), probe.cards.end(), [](const ProbeCard& card) { return card.bFaceUp; }));
        })) << "the preview did not end";
        std::this_thread::sleep_for(kNothingTurns);
        for (const LoggedPaint& paint : FramesWithACardTurnedAfter(m_probePath, nPaint))
            ADD_FAILURE() << "paint " << paint.nPaint << ": " << paint.nCards << " cards, " << paint.nFaceUp
                          << " face up: a card turned by itself";
    }
};

TEST_F(GameWindowNoClickOfItsOwnTest, ClicksOfAStoppedGame_TurnNoCardOfTheNext)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(WaitForCardsDown());
    // Quicker than the round takes them: the first turns a card and rests, the others wait.
    for (std::size_t nCard : {std::size_t{0}, std::size_t{3}, std::size_t{6}})
        DoubleClickAt(Centre(m_probe.cards[nCard].rect));
    ClickAt(Centre(m_probe.rects["stop"]));
    ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return probe.strScreen == "title"; }));
    const long nTitle = m_probe.nPaint;

    ClickAt(Centre(m_probe.rects["start"]));

    ExpectNoCardTurnsByItself(nTitle);
}

TEST_F(GameWindowNoClickOfItsOwnTest, DoubleClickOnStart_TurnsNoCardAtTheEndOfThePreview)
{
    MoveTo(Centre(m_probe.rects["start"]));
    const long nTitle = ReadProbe(m_probePath).value_or(Probe{}).nPaint;

    // An ordinary double-click: its second press comes once the game it starts runs.
    ASSERT_TRUE(m_pServer->Xdotool({"click", "--repeat", "2", "--delay", "150", "1"}));

    ExpectNoCardTurnsByItself(nTitle);
}

TEST_F(GameWindowTest, Read_AWordFile_PutsItsWordsOnTheNextGame)
{
    const std::filesystem::path file = m_directory / "words.csv";
    std::ofstream(file) << "apple,ringo\nbook,hon\ncat,neko\ndog,inu\negg,tamago\nfish,sakana\n";
    const std::set<std::string> expected{"apple", "ringo", "book", "hon", "cat", "neko", "dog", "inu", "egg", "tamago"};

    ReadTyping(file.string());

    EXPECT_EQ(StartAndReadTheCards(), expected);
}

TEST_F(GameWindowTest, ReadAgain_OpensTheChooserInTheFolderOfTheFileLoadedLast)
{
    struct Case {
        const char* pszFolder;
        bool bInTheNextRun;
        const char* pszWhy;
    };
    const Case cases[] = {
        {"lists", false, "in the same run"},
        {"other lists", true, "in the next run, from the state file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        // Away from the folder the program runs in, so that a bare name is found only where the last file was.
        const std::filesystem::path folder = m_directory / c.pszFolder;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "first.csv") << "a,b\n";
        // No dot: the chooser's first filter is CSV files, and a name typed in is taken whatever it shows.
        std::ofstream(folder / "second") << "c1,c2\nd1,d2\ne1,e2\nf1,f2\ng1,g2\n";
        ReadTyping((folder / "first.csv").string());
        if (c.bInTheNextRun) {
            ASSERT_NO_FATAL_FAILURE(CloseProgram());
            EXPECT_TRUE(std::filesystem::exists(m_directory / "home/.local/state/twinflip/state"));
            ASSERT_NO_FATAL_FAILURE(Launch({}));
        }

        // Relative to the folder the chooser shows.
        ReadTyping("./second");

        EXPECT_EQ(StartAndReadTheCards(),
            (std::set<std::string>{"c1", "c2", "d1", "d2", "e1", "e2", "f1", "f2", "g1", "g2"}));
        ClickAt(Centre(m_probe.rects["stop"]));
        ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return probe.strScreen == "title"; }));
    }
}

// The window carries the desktop id as its WM_CLASS, both names, and as GTK's program name, which
// GTK gives a Wayland window as its app id: the desktop matches either to the installed menu entry,
// whose id and StartupWMClass are that id (the install test checks the entry).
TEST_F(GameWindowTest, Window_CarriesTheMenuEntrysIdAsItsClassAndAppId)
{
    const std::string id = TWINFLIP_APP_ID;
    EXPECT_EQ(m_pServer->GetClass(m_mainWindow), std::make_pair(id, id));
    EXPECT_EQ(m_pServer->GetClientLeaderName(m_mainWindow), TWINFLIP_APP_ID);
}

// GTK adds each file chosen to the desktop's recent files, with a command to open it again; that
// command, as a desktop reads it, starts the game on the list.
TEST_F(GameWindowTest, RecentFilesEntry_StartsTheGameOnTheListChosen)
{
    const std::filesystem::path file = m_directory / "recent words.csv";
    std::ofstream(file) << "sun,taiyo\nmoon,tsuki\nstar,hoshi\nsky,sora\nsea,umi\n";
    ReadTyping(file.string());
    const std::string xbel = (m_directory / "home/.local/share/recently-used.xbel").string();
    gchar* pszUri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
    const std::string uri = pszUri;
    g_free(pszUri);
    std::vector<std::string> command;
    // GTK writes its entry a moment after the choice, and the program corrects the command after that.
    const bool bFound = WaitFor([&] {
        command = xsession::RecentFilesCommand(xbel, uri, TWINFLIP_EXECUTABLE);
        return command.size() == 2;
    }, kWait);
    ASSERT_TRUE(bFound) << "no entry of the program's own for " << uri << " in " << xbel;
    ASSERT_NO_FATAL_FAILURE(CloseProgram());

    ASSERT_NO_FATAL_FAILURE(Launch({command[1]}));

    EXPECT_EQ(StartAndReadTheCards(),
        (std::set<std::string>{"sun", "taiyo", "moon", "tsuki", "star", "hoshi", "sky", "sora", "sea", "umi"}));
}

// The program started with a word list, as the menu entry's %f and a shell start it.
class GameWindowNamedListTest : public GameWindowTest {
protected:
    bool LaunchesAtSetUp() const override { return false; }
};

TEST_F(GameWindowNamedListTest, NamedList_IsReadAsReadReadsIt)
{
    const std::filesystem::path words = m_directory / "words.csv";
    std::ofstream(words) << "apple,ringo\nbook,hon\ncat,neko\ndog,inu\negg,tamago\n";
    const std::filesystem::path binary = m_directory / "binary.csv";
    std::ofstream(binary, std::ios::binary) << std::string("a,b\0c\n", 6);
    const std::set<std::string> kWords{"apple", "ringo", "book", "hon", "cat", "neko", "dog", "inu", "egg", "tamago"};
    // Cards without a text show their pair numbers.
    const std::set<std::string> kNumbers{""};
    struct Case {
        std::string strArgument;
        bool bBox;
        std::set<std::string> cards;
        const char* pszWhy;
    };
    const Case cases[] = {
        {words.string(), false, kWords, "a good list deals its words"},
        {binary.string(), true, kNumbers, "a refused file: its box over the title, then the numbers"},
        {(m_directory / "gone.csv").string(), true, kNumbers, "a missing file: a box says so"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        ASSERT_NO_FATAL_FAILURE(Launch({c.strArgument}));
        if (c.bBox) {
            Window box = 0;
            ASSERT_TRUE(WaitFor([&] {
                for (Window window : OtherWindows()) {
                    if (m_pServer->GetTitle(window) == "Twinflip")
                        box = window;
                }
                return box != 0;
            }, kWait)) << "no message box";
            EXPECT_EQ(m_probe.strScreen, "title");
            PressKey("Return", box);
            ASSERT_TRUE(WaitFor([&] { return OtherWindows().empty(); }, kWait)) << "the box stayed";
        }
        EXPECT_EQ(StartAndReadTheCards(), c.cards);
        ASSERT_NO_FATAL_FAILURE(CloseProgram());
    }
}

// Files dragged from a file manager (GTK's own XDND source) and dropped on the window.
TEST_F(GameWindowTest, Drop_OnTheTitleReadsTheFirstFile_DuringAGameNothing)
{
    const std::filesystem::path first = m_directory / "first.csv";
    std::ofstream(first) << "red,aka\nblue,ao\nwhite,shiro\nblack,kuro\ngreen,midori\n";
    const std::filesystem::path second = m_directory / "second.csv";
    std::ofstream(second) << "x1,x2\n";
    const auto uri = [](const std::filesystem::path& path) {
        gchar* pszUri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
        const std::string text = pszUri;
        g_free(pszUri);
        return text;
    };
    const std::set<std::string> kNumbers{""};
    struct Case {
        std::vector<std::string> uris;
        bool bDuringAGame;
        std::set<std::string> cards;
        const char* pszWhy;
    };
    // In this order: each row's cards differ from what the rows before left.
    const Case cases[] = {
        {{uri(first)}, true, kNumbers, "during a game: refused, no load meets a deal"},
        {{"http://example.org/words.csv"}, false, kNumbers, "not a local file: nothing"},
        {{uri(first), uri(second)}, false,
            {"red", "aka", "blue", "ao", "white", "shiro", "black", "kuro", "green", "midori"}, "several files: the first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        if (c.bDuringAGame) {
            ASSERT_NO_FATAL_FAILURE(StartGame());
        }
        const xsession::DragOutcome drag = xsession::DragAndDrop(
            *m_pServer, TWINFLIP_DRAG_SOURCE, c.uris, m_mainWindow, ScreenPoint(Centre(m_probe.rects["board"])), kWait);
        ASSERT_EQ(drag.strError, "");
        if (c.cards != kNumbers) {
            ASSERT_TRUE(drag.bAccepted) << "the drop was refused";
            ASSERT_TRUE(WaitForProbe([](const Probe& probe) {
                return !probe.bLoading && probe.strTitleLine.starts_with("first.csv \u00b7 ");
            })) << "the words never came; the title line says '" << m_probe.strTitleLine << "'";
        }
        // A refusal's box would be there by now, titled as all the program's boxes are. (GTK keeps an
        // invisible window of its own for drops.)
        for (Window window : OtherWindows())
            EXPECT_NE(m_pServer->GetTitle(window), "Twinflip") << "a message box";
        if (c.bDuringAGame) {
            ClickAt(Centre(m_probe.rects["stop"]));
            ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return probe.strScreen == "title"; }));
        }
        EXPECT_EQ(StartAndReadTheCards(), c.cards);
        ClickAt(Centre(m_probe.rects["stop"]));
        ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return probe.strScreen == "title"; }));
    }
}

enum class CloseBy { ExitButton, Escape, CloseBox, DestroyedFromOutside, Sigterm, Sigint, Sighup };

// What the program is doing when it is told to end.
enum class Moment { Title, Preview, MidGame, Verdict, SystemMenuOpen, AboutBoxOpen, FileChooserOpen, MessageBoxOpen };

struct CloseCase {
    CloseBy how;
    Moment when;
    const char* pszName;
};

void PrintTo(const CloseCase& close, std::ostream* pOut)
{
    *pOut << close.pszName;
}

// Generous beside the half second a player may wait, so that only a hang or a wait for the worker's
// sleeps fails: those are 2 s and more, and the Release build is where that is caught. Under the
// sanitizers the exit itself is slow and loaded machines make it slower: ThreadSanitizer sleeps a
// second of its own at every exit, and LeakSanitizer walks the heap with full stacks.
#if defined(__SANITIZE_THREAD__)
constexpr auto kExitBound = 4000ms;
#elif defined(__SANITIZE_ADDRESS__)
constexpr auto kExitBound = 3000ms;
#else
constexpr auto kExitBound = 1500ms;
#endif

class GameWindowCloseTest : public GameWindowTest, public testing::WithParamInterface<CloseCase> {
protected:
    void Reach(Moment when)
    {
        Window other = 0;
        switch (when) {
        case Moment::Title:
            break;
        case Moment::Preview:
            ASSERT_NO_FATAL_FAILURE(StartGame());
            break;
        case Moment::MidGame:
            // One card up: the worker is in its half-second wait or polling for the next click.
            ASSERT_NO_FATAL_FAILURE(StartGame());
            ASSERT_NO_FATAL_FAILURE(WaitForCardsDown());
            DoubleClickAt(Centre(m_probe.cards[0].rect));
            ASSERT_TRUE(WaitForProbe([](const Probe& probe) {
                return std::any_of(probe.cards.begin(), probe.cards.end(), [](const ProbeCard& card) { return card.bFaceUp; });
            }));
            break;
        case Moment::Verdict:
            ASSERT_NO_FATAL_FAILURE(StartGame());
            ASSERT_NO_FATAL_FAILURE(WaitForCardsDown());
            ASSERT_NO_FATAL_FAILURE(TurnEveryPair(PairsOnTheBoard()));
            ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return !probe.strStatus.empty(); }));
            break;
        case Moment::SystemMenuOpen:
            ClickAt(Centre(m_probe.rects["title"]), "3");
            ASSERT_TRUE(WaitFor([&] { return !OtherWindows().empty(); }, kWait)) << "no menu";
            break;
        case Moment::AboutBoxOpen:
            ASSERT_NO_FATAL_FAILURE(OpenAboutBox(&other));
            break;
        case Moment::FileChooserOpen:
            ASSERT_NO_FATAL_FAILURE(OpenFileChooser(&other));
            break;
        case Moment::MessageBoxOpen:
        {
            // A file that is not text: its refusal is shown in GTK's message box.
            const std::filesystem::path binary = m_directory / "binary.csv";
            std::ofstream(binary, std::ios::binary) << std::string("a,b\0c\n", 6);
            ASSERT_NO_FATAL_FAILURE(OpenFileChooser(&other));
            ASSERT_NO_FATAL_FAILURE(TypeIntoChooser(other, binary.string()));
            ASSERT_TRUE(WaitFor([&] {
                for (Window window : OtherWindows()) {
                    if (m_pServer->GetTitle(window) == "Twinflip")
                        return true;
                }
                return false;
            }, kWait)) << "no message box";
            break;
        }
        }
    }

    void Close(CloseBy how)
    {
        switch (how) {
        case CloseBy::ExitButton:
            ClickAt(Centre(m_probe.rects["exit"]));
            break;
        case CloseBy::Escape:
            MoveTo(Centre(m_probe.rects["title"]));
            PressKey("Escape", m_mainWindow);
            break;
        case CloseBy::CloseBox:
            m_pServer->SendCloseBox(m_mainWindow);
            break;
        case CloseBy::DestroyedFromOutside:
            // As a session manager or a crashed window manager can do.
            ASSERT_TRUE(m_pServer->Xdotool({"windowclose", std::to_string(m_mainWindow)}));
            break;
        case CloseBy::Sigterm:
            kill(m_pGame->GetPid(), SIGTERM);
            break;
        case CloseBy::Sigint:
            kill(m_pGame->GetPid(), SIGINT);
            break;
        case CloseBy::Sighup:
            kill(m_pGame->GetPid(), SIGHUP);
            break;
        }
    }
};

// The signal a close sends, which the program dies of once it has ended the orderly way; 0 for none.
int SignalOf(CloseBy how)
{
    switch (how) {
    case CloseBy::Sigterm:
        return SIGTERM;
    case CloseBy::Sigint:
        return SIGINT;
    case CloseBy::Sighup:
        return SIGHUP;
    default:
        return 0;
    }
}

TEST_P(GameWindowCloseTest, Closing_EndsTheProgramAtOnceWithStatusZeroOrByTheSignalSent)
{
    ASSERT_NO_FATAL_FAILURE(Reach(GetParam().when));
    const int nSignal = SignalOf(GetParam().how);
    m_bExpectCleanEnd = nSignal == 0;
    ASSERT_NO_FATAL_FAILURE(Close(GetParam().how));
    // From the moment the action was delivered: xdotool's own start is no part of the program's end.
    const auto start = xsession::Clock::now();

    const std::optional<int> status = m_pGame->WaitForExit(kWait);
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(xsession::Clock::now() - start);
    ASSERT_TRUE(status.has_value()) << "still running";
    if (nSignal != 0) {
        // A shell then sees 128 + the signal, and a loop around the program stops.
        ASSERT_TRUE(WIFSIGNALED(*status)) << "exited with status " << WEXITSTATUS(*status) << "\n" << ProgramErrors();
        EXPECT_EQ(WTERMSIG(*status), nSignal) << ProgramErrors();
    } else {
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), 0) << ProgramErrors();
    }
    EXPECT_LT(elapsed, kExitBound);
    // GDK's own note that the window went is all it may say: no warnings or criticals of the toolkit.
    std::istringstream errors(ProgramErrors());
    for (std::string line; std::getline(errors, line);) {
        if (!line.empty() && line.find("unexpectedly destroyed") == std::string::npos)
            ADD_FAILURE() << "on stderr: " << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, GameWindowCloseTest,
    testing::Values(CloseCase{CloseBy::ExitButton, Moment::Title, "ExitButton"},
        CloseCase{CloseBy::Escape, Moment::Title, "Escape"}, CloseCase{CloseBy::CloseBox, Moment::Title, "CloseBox"},
        CloseCase{CloseBy::Escape, Moment::Preview, "EscapeDuringPreview"},
        CloseCase{CloseBy::CloseBox, Moment::Preview, "CloseBoxDuringPreview"},
        CloseCase{CloseBy::DestroyedFromOutside, Moment::Preview, "DestroyedDuringPreview"},
        CloseCase{CloseBy::DestroyedFromOutside, Moment::MidGame, "DestroyedMidGame"},
        CloseCase{CloseBy::Sigterm, Moment::Preview, "SigtermDuringPreview"},
        CloseCase{CloseBy::Sigterm, Moment::Verdict, "SigtermDuringVerdict"},
        CloseCase{CloseBy::Sigint, Moment::MidGame, "SigintMidGame"},
        CloseCase{CloseBy::Sighup, Moment::Title, "SighupOnTitle"},
        // A nested loop: the menu or box goes first, then the main window.
        CloseCase{CloseBy::Sigterm, Moment::SystemMenuOpen, "SigtermWithSystemMenuOpen"},
        CloseCase{CloseBy::Sigterm, Moment::AboutBoxOpen, "SigtermWithAboutBoxOpen"},
        CloseCase{CloseBy::Sigterm, Moment::FileChooserOpen, "SigtermWithFileChooserOpen"},
        CloseCase{CloseBy::Sigterm, Moment::MessageBoxOpen, "SigtermWithMessageBoxOpen"},
        CloseCase{CloseBy::DestroyedFromOutside, Moment::AboutBoxOpen, "DestroyedWithAboutBoxOpen"}),
    [](const testing::TestParamInfo<CloseCase>& test) { return test.param.pszName; });

TEST_F(GameWindowTest, LosingTheDisplay_SaysSoInOneLineAndFails)
{
    ASSERT_NO_FATAL_FAILURE(StartGame());
    m_bExpectCleanEnd = false;

    m_pServer.reset();

    ExpectFailureSaidInOneLine("lost the connection to the display");
}

// The program asks the X server for something it refuses, and no window of its was destroyed from
// outside to explain it (tests/support/TestProbe.cpp makes the request as the game begins).
class GameWindowRefusedRequestTest : public GameWindowTest {
protected:
    GameWindowRefusedRequestTest() { m_extraEnvironment = {"TWINFLIP_TEST_BAD_X_REQUEST=1"}; }
};

TEST_F(GameWindowRefusedRequestTest, ARefusedRequest_SaysSoInOneLineAndFails)
{
    m_bExpectCleanEnd = false;

    ClickAt(Centre(m_probe.rects["start"]));

    ExpectFailureSaidInOneLine("the X server refused a request");
}

TEST(GameProgramTest, WithoutADisplay_SaysSoInOneLineAndFails)
{
    struct Case {
        const char* pszDisplay;
        const char* pszWhy;
    };
    const Case cases[] = {
        {"", "no display named"},
        {":65000", "a display nobody serves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        const std::optional<xsession::ToolResult> result = xsession::RunProgram(
            {TWINFLIP_EXECUTABLE}, {std::string("DISPLAY=") + c.pszDisplay, "WAYLAND_DISPLAY="}, true);
        ASSERT_TRUE(result.has_value());
        EXPECT_TRUE(WIFEXITED(result->status) && WEXITSTATUS(result->status) != 0);
        EXPECT_EQ(std::count(result->output.begin(), result->output.end(), '\n'), 1) << result->output;
        EXPECT_NE(result->output.find("display"), std::string::npos) << result->output;
    }
}

TEST_F(GameWindowTest, RightClick_OpensTheSystemMenuWhoseAboutItemOpensTheAboutBox)
{
    Window about = 0;
    ASSERT_NO_FATAL_FAILURE(OpenAboutBox(&about));
    // Its OK button has the focus.
    PressKey("Return", about);
    EXPECT_TRUE(WaitFor([&] { return OtherWindows().empty(); }, kWait)) << "the About box stayed";
    EXPECT_FALSE(m_pGame->WaitForExit(0ms).has_value());
}

// The client area of the real window, as the screen shows it, against the frames recorded in
// tests/app/frames (TWINFLIP_RECORD_FRAMES=1 writes them): the window's own background and paint
// path included, which no off-screen test sees.
class GameWindowFramesTest : public GameWindowTest {
protected:
    static wxString FramePath(const std::string& name)
    {
        return wxString::FromUTF8(TWINFLIP_WINDOW_FRAMES_DIR) + "/" + wxString::FromUTF8(name) + ".png";
    }

    wxImage Grab()
    {
        const POINT size = m_probe.client;
        const std::vector<unsigned long> pixels =
            m_pServer->GetPixels(m_probe.origin.x, m_probe.origin.y, size.x, size.y);
        wxImage image(size.x, size.y);
        if (pixels.size() != static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y))
            return image;
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                const unsigned long pixel = pixels[static_cast<std::size_t>(y * size.x + x)];
                image.SetRGB(x, y, static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                    static_cast<unsigned char>(pixel));
            }
        }
        return image;
    }

    static long CountDifferences(const wxImage& expected, const wxImage& actual)
    {
        if (expected.GetSize() != actual.GetSize())
            return -1;
        const std::size_t nBytes = static_cast<std::size_t>(expected.GetWidth()) *
                                   static_cast<std::size_t>(expected.GetHeight()) * 3;
        long nDiffering = 0;
        for (std::size_t i = 0; i < nBytes; i += 3)
            nDiffering += std::equal(expected.GetData() + i, expected.GetData() + i + 3, actual.GetData() + i) ? 0 : 1;
        return nDiffering;
    }

    // The paint may still be on its way: the window has a few seconds to show the frame.
    void ExpectFrame(const std::string& name)
    {
        if (std::getenv("TWINFLIP_RECORD_FRAMES")) {
            std::this_thread::sleep_for(1s);
            ASSERT_TRUE(Grab().SaveFile(FramePath(name), wxBITMAP_TYPE_PNG));
            return;
        }
        wxImage expected;
        ASSERT_TRUE(expected.LoadFile(FramePath(name), wxBITMAP_TYPE_PNG)) << FramePath(name);
        wxImage actual;
        const bool bSame = WaitFor([&] { return CountDifferences(expected, actual = Grab()) == 0; }, 5s);
        if (!bSame) {
            const std::string saved = testing::TempDir() + "twinflip-window-" + name + ".png";
            actual.SaveFile(wxString::FromUTF8(saved), wxBITMAP_TYPE_PNG);
            ADD_FAILURE() << name << ": " << CountDifferences(expected, actual)
                          << " pixels differ (-1: another size); the window showed " << saved;
        }
    }
};

TEST_F(GameWindowFramesTest, TitleHoverAndTheReturnFromAGame_ShowAsRecorded)
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler());
    const RECT board = m_probe.rects["board"];
    // A spot of the board that is no button.
    const POINT idle{board.left + 5, board.top + 5};
    MoveTo(idle);
    ExpectFrame("title");
    for (const char* pszButton : {"read", "start", "exit"}) {
        SCOPED_TRACE(pszButton);
        MoveTo(Centre(m_probe.rects[pszButton]));
        ExpectFrame(std::string("title-hover-") + pszButton);
        MoveTo(idle);
        ExpectFrame("title");
    }
    // Outside the window no move reaches it, so the last hover stays.
    MoveTo(Centre(m_probe.rects["start"]));
    ExpectFrame("title-hover-start");
    MoveTo(POINT{m_probe.client.x + 50, m_probe.client.y / 2});
    ExpectFrame("title-hover-start");

    StartGame();
    ClickAt(Centre(m_probe.rects["stop"]));
    ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return probe.strScreen == "title"; }));
    // The Stop button's place is the window's background again; the pointer rests on it.
    ExpectFrame("title");
}

// The desktop asks for larger text: GTK's text scaling (GDK_DPI_SCALE), its pixel scaling (GDK_SCALE),
// or both. The whole window grows by their product, and every label keeps its place in its box.
struct ScaleCase {
    const char* pszDpiScale;
    int nDeviceScale;
    const char* pszScreen;
    const char* pszName;
};

void PrintTo(const ScaleCase& scale, std::ostream* pOut)
{
    *pOut << scale.pszName;
}

// Where a label's ink sits in its box, in screen pixels: its centre's offset from the box's centre,
// and its size.
struct Ink {
    double dx = 0;
    double dy = 0;
    int nWidth = 0;
    int nHeight = 0;
};

std::ostream& operator<<(std::ostream& out, const Ink& ink)
{
    return out << "offset (" << ink.dx << ", " << ink.dy << "), " << ink.nWidth << " x " << ink.nHeight;
}

// Each label at 96 dpi, as the font's metrics place it: the title's ink sits 2.5 pixels below its
// box's centre. The row at 1.0 checks these against the window itself.
const std::map<std::string, Ink>& InkAt96Dpi()
{
    static const std::map<std::string, Ink> ink{
        {"title", {-1.0, 2.5, 211, 45}},
        {"read", {-1.0, -0.5, 53, 21}},
        {"start", {-1.5, -0.5, 66, 21}},
        {"exit", {-1.5, -1.0, 52, 20}},
        {"stop", {0.0, 1.0, 54, 24}},
        {"card", {-1.5, -1.0, 6, 20}},
        {"verdict", {-2.5, -1.0, 120, 22}},
        // Its size only: it has no box of its own on the screen.
        {"about", {0, 0, 120, 11}},
    };
    return ink;
}

// The window's client area at 96 dpi.
constexpr POINT k96DpiClient{523, 528};

class GameWindowScaleTest : public GameWindowTest, public testing::WithParamInterface<ScaleCase> {
protected:
    GameWindowScaleTest() { m_nDeviceScale = GetParam().nDeviceScale; }

    std::vector<std::string> DesktopEnv() const override
    {
        return {std::string("GDK_DPI_SCALE=") + GetParam().pszDpiScale, "GDK_SCALE=" + std::to_string(GetParam().nDeviceScale)};
    }
    std::string ScreenSize() const override { return GetParam().pszScreen; }

    double Factor() const { return std::stod(GetParam().pszDpiScale) * GetParam().nDeviceScale; }

    // The ink inside a box of the window (client pixels, its outline left out): every pixel that is
    // not the box's own colour.
    std::optional<Ink> InkIn(const RECT& box, unsigned long background) const
    {
        const int nScale = m_nDeviceScale;
        const RECT inner{(m_probe.origin.x + box.left + 1) * nScale, (m_probe.origin.y + box.top + 1) * nScale,
            (m_probe.origin.x + box.right - 1) * nScale, (m_probe.origin.y + box.bottom - 1) * nScale};
        return InkOnScreen(inner, [background](unsigned long pixel) { return pixel != background; },
            POINT{(m_probe.origin.x * 2 + box.left + box.right) * nScale, (m_probe.origin.y * 2 + box.top + box.bottom) * nScale});
    }

    // The probe is written as the frame is drawn; the screen shows it a moment later: once the box
    // is there in its colour, with ink in it.
    std::optional<Ink> WaitForInkIn(const RECT& box, unsigned long background) const
    {
        const POINT corner = ScreenPoint(POINT{box.left + 2, box.top + 2});
        std::optional<Ink> ink;
        WaitFor([&] {
            return m_pServer->GetPixel(corner.x, corner.y) == background && (ink = InkIn(box, background)).has_value();
        }, kWait);
        return ink;
    }

    // centreTimesTwo: the box's centre in screen pixels, doubled to stay whole.
    template <typename IsInk>
    std::optional<Ink> InkOnScreen(const RECT& area, IsInk isInk, POINT centreTimesTwo) const
    {
        const int nWidth = area.right - area.left;
        const int nHeight = area.bottom - area.top;
        const std::vector<unsigned long> pixels = m_pServer->GetPixels(area.left, area.top, nWidth, nHeight);
        if (pixels.size() != static_cast<std::size_t>(nWidth) * static_cast<std::size_t>(nHeight))
            return std::nullopt;
        RECT ink{nWidth, nHeight, 0, 0};
        for (int y = 0; y < nHeight; ++y) {
            for (int x = 0; x < nWidth; ++x) {
                if (!isInk(pixels[static_cast<std::size_t>(y * nWidth + x)]))
                    continue;
                ink = RECT{std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y), std::max<LONG>(ink.right, x + 1),
                    std::max<LONG>(ink.bottom, y + 1)};
            }
        }
        if (ink.right <= ink.left)
            return std::nullopt;
        return Ink{(area.left * 2 + ink.left + ink.right - centreTimesTwo.x) / 2.0,
            (area.top * 2 + ink.top + ink.bottom - centreTimesTwo.y) / 2.0, static_cast<int>(ink.right - ink.left),
            static_cast<int>(ink.bottom - ink.top)};
    }

    // The label's ink where it sits at 96 dpi, scaled: its offset within 2 of GTK's pixels, its size
    // as its font's (whole pixels, so 27 becomes 33 at 1.25) within 5% and 2 pixels of hinting.
    void ExpectScaled(const std::string& name, const std::optional<Ink>& ink, int nFontTenths, bool bInABox = true)
    {
        SCOPED_TRACE(name);
        ASSERT_TRUE(ink.has_value()) << "no ink";
        const Ink& at96 = InkAt96Dpi().at(name);
        const double dFactor = Factor();
        const int nTextPixelsPerInch = static_cast<int>(std::lround(96 * std::stod(GetParam().pszDpiScale)));
        const double dFontFactor = static_cast<double>(PointSizeToPixels(nFontTenths, nTextPixelsPerInch)) /
                                   PointSizeToPixels(nFontTenths, 96) * m_nDeviceScale;
        if (bInABox) {
            EXPECT_NEAR(ink->dx, at96.dx * dFactor, 2.0 * m_nDeviceScale) << *ink;
            EXPECT_NEAR(ink->dy, at96.dy * dFactor, 2.0 * m_nDeviceScale) << *ink;
        }
        EXPECT_NEAR(ink->nWidth, at96.nWidth * dFontFactor, 2.0 + 0.05 * at96.nWidth * dFontFactor) << *ink;
        EXPECT_NEAR(ink->nHeight, at96.nHeight * dFontFactor, 2.0 + 0.05 * at96.nHeight * dFontFactor) << *ink;
    }
};

TEST_P(GameWindowScaleTest, LargerText_GrowsTheWindowAndKeepsEveryLabelInItsPlace)
{
    const double dFactor = Factor();
    const int nScale = m_nDeviceScale;
    // The base units are whole pixels: half a pixel of their width, a pixel of the font's height.
    EXPECT_NEAR(m_probe.client.x * nScale, k96DpiClient.x * dFactor, 299.0 / 8 * nScale + 1);
    EXPECT_NEAR(m_probe.client.y * nScale, k96DpiClient.y * dFactor, 325.0 / 8 * nScale + 1);

    // The pointer on a spot of the board that is no button.
    const RECT board = m_probe.rects["board"];
    MoveTo(POINT{board.left + 5, board.top + 5});
    ASSERT_TRUE(WaitForPixel(POINT{m_probe.rects["start"].left + 3, m_probe.rects["start"].top + 3}, kButtonColour));
    ExpectScaled("title", WaitForInkIn(m_probe.rects["title"], kButtonColour), 400);
    for (const char* pszButton : {"read", "start", "exit"})
        ExpectScaled(pszButton, WaitForInkIn(m_probe.rects[pszButton], kButtonColour), 200);

    // The hover follows the drawn rectangle, to its last pixel inside.
    const RECT start = m_probe.rects["start"];
    MoveTo(POINT{start.right - 1, start.bottom - 1});
    EXPECT_TRUE(WaitForPixel(POINT{start.left + 3, start.top + 3}, kHoverColour)) << "no hover at the last pixel inside Start";
    EXPECT_TRUE(WaitForPixel(POINT{m_probe.rects["exit"].left + 3, m_probe.rects["exit"].top + 3}, kButtonColour));

    StartGame();
    ExpectScaled("stop", WaitForInkIn(m_probe.rects["stop"], kButtonColour), 200);
    // The face of a card lies lifted off its shadow; without a word list the first pair shows "1".
    RECT face = std::find_if(m_probe.cards.begin(), m_probe.cards.end(), [](const ProbeCard& card) {
        return card.nPair == 1;
    })->rect;
    OffsetRect(&face, -3, -3);
    ExpectScaled("card", WaitForInkIn(face, kFaceUpColour), 200);
    WaitForCardsDown();

    // A double-click at a card's centre turns that card, then its partner, and the pair leaves.
    Pairs pairs = PairsOnTheBoard();
    const std::vector<ProbeCard> first = pairs.begin()->second;
    DoubleClickAt(Centre(first[0].rect));
    ASSERT_TRUE(WaitForProbe([&first](const Probe& probe) {
        return std::any_of(probe.cards.begin(), probe.cards.end(),
            [&first](const ProbeCard& card) { return card.rect == first[0].rect && card.bFaceUp; });
    })) << "the card under the double-click did not turn";
    DoubleClickAt(Centre(first[1].rect));
    pairs.erase(pairs.begin());
    ASSERT_NO_FATAL_FAILURE(TurnEveryPair(pairs));
    ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return probe.cards.empty() && !probe.strStatus.empty(); }));
    ExpectScaled("verdict", WaitForInkIn(board, 0x000000), 200);
    ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return probe.strScreen == "title"; }));

    // The About box's text, between its icon and its OK button, shows whole.
    Window about = 0;
    ASSERT_NO_FATAL_FAILURE(OpenAboutBox(&about));
    const RECT window = m_pServer->GetScreenRect(about);
    const double dUnitX = m_probe.client.x * nScale / 299.0;
    const RECT text{window.left + static_cast<LONG>(34 * dUnitX), window.top, window.left + static_cast<LONG>(174 * dUnitX),
        window.bottom};
    const auto isDark = [](unsigned long pixel) {
        return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 128;
    };
    const POINT textCentreTimesTwo{text.left + text.right, text.top + text.bottom};
    std::optional<Ink> aboutInk;
    // Dark all over until it is first painted.
    EXPECT_TRUE(WaitFor([&] {
        aboutInk = InkOnScreen(text, isDark, textCentreTimesTwo);
        return aboutInk && aboutInk->nHeight < (window.bottom - window.top) / 2;
    }, kWait));
    ExpectScaled("about", aboutInk, 90, false);
    PressKey("Return", about);
    EXPECT_TRUE(WaitFor([&] { return OtherWindows().empty(); }, kWait)) << "the About box stayed";
}

INSTANTIATE_TEST_SUITE_P(TextSizes, GameWindowScaleTest,
    testing::Values(ScaleCase{"1", 1, "1280x1024x24", "AsDrawn"}, ScaleCase{"1.25", 1, "1280x1024x24", "Text125"},
        ScaleCase{"1.5", 1, "1280x1024x24", "Text150"}, ScaleCase{"2", 1, "1280x1024x24", "Text200"},
        // Twice the pixels need twice the screen.
        ScaleCase{"1", 2, "2560x2200x24", "Pixels200"}, ScaleCase{"1.25", 2, "2560x2200x24", "Pixels200Text125"}),
    [](const testing::TestParamInfo<ScaleCase>& test) { return test.param.pszName; });

} // namespace
