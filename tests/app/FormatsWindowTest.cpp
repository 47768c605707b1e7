// The word files learners already have, in the real program on an X server of its own: a tab export
// whose texts hold commas, a flashcard program's export and a KVTML file, each dealt as its pairs,
// named on the command line and chosen in the file chooser under its "Word lists" filter.
#include "tests/support/GameLaunch.h"
#include "tests/support/ProbeReader.h"
#include "tests/support/ToolkitEnv.h"
#include "tests/support/XSession.h"

#include "core/StateFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using xsession::CChildProcess;
using xsession::CXServer;
using xsession::Probe;
using xsession::ProbeCard;
using xsession::ReadProbe;
using xsession::WaitFor;
using Window = CXServer::XWindow;

// Generous: the sanitizer builds run the program several times slower.
constexpr auto kWait = 20s;

using Cards = std::set<std::string>;

struct CFormat {
    const char* name;
    std::string text;
    Cards cards;
};

// Five pairs each, so that a deal shows every text of the file.
const std::vector<CFormat>& Formats()
{
    static const std::vector<CFormat> formats{
        {"french.tsv", "dog\tle chien, un chien\ncat\tle chat\nbird\tl'oiseau\nfish\tle poisson\nhorse\tle cheval\n",
            {"dog", "le chien, un chien", "cat", "le chat", "bird", "l'oiseau", "fish", "le poisson", "horse", "le cheval"}},
        {"export.txt",
            "#separator:tab\n#html:true\n#tags column:3\ndog\t<b>Hund</b>\tanimal\ncat\tKatze&nbsp;\tanimal\n"
            "\"to go, to walk\"\tgehen\tverb\nhouse\t<i>Haus</i>\tnoun\nbook\tBuch\tnoun\n",
            {"dog", "Hund", "cat", "Katze\xC2\xA0", "to go, to walk", "gehen", "house", "Haus", "book", "Buch"}},
        {"animals.kvtml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" "
            "\"http://edu.kde.org/kvtml/kvtml2.dtd\">\n<kvtml version=\"2.0\">\n <identifiers>\n"
            "  <identifier id=\"0\"><name>English</name></identifier>\n"
            "  <identifier id=\"1\"><name>Japanese</name></identifier>\n </identifiers>\n <entries>\n"
            "  <entry id=\"0\"><translation id=\"0\"><text>dog</text></translation>"
            "<translation id=\"1\"><text>犬</text></translation></entry>\n"
            "  <entry id=\"1\"><translation id=\"0\"><text>cat</text></translation>"
            "<translation id=\"1\"><text>猫</text></translation></entry>\n"
            "  <entry id=\"2\"><translation id=\"0\"><text>bird</text></translation>"
            "<translation id=\"1\"><text>鳥</text></translation></entry>\n"
            "  <entry id=\"3\"><translation id=\"0\"><text>fish</text></translation>"
            "<translation id=\"1\"><text>魚</text></translation></entry>\n"
            "  <entry id=\"4\"><translation id=\"0\"><text>horse</text></translation>"
            "<translation id=\"1\"><text>馬</text></translation></entry>\n </entries>\n</kvtml>\n",
            {"dog", "犬", "cat", "猫", "bird", "鳥", "fish", "魚", "horse", "馬"}},
    };
    return formats;
}

class FormatsWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (access(TWINFLIP_EXECUTABLE, X_OK) != 0)
            GTEST_SKIP() << "no program at " << TWINFLIP_EXECUTABLE;
        try {
            m_pServer = std::make_unique<CXServer>("1280x1024x24");
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no X server for the program: " << e.what();
        }
        m_directory = std::filesystem::path(testing::TempDir()) / ("twinflip-formats-" + std::to_string(getpid()));
        m_lists = m_directory / "lists";
        std::filesystem::create_directories(m_lists);
        for (const CFormat& format : Formats())
            std::ofstream(m_lists / format.name, std::ios::binary) << format.text;
    }

    void TearDown() override
    {
        if (m_pGame)
            CloseProgram();
        m_pServer.reset();
        std::error_code error;
        std::filesystem::remove_all(m_directory, error);
    }

    // The program with these arguments, its home the test's own, until its title screen shows.
    void Launch(const std::vector<std::string>& args)
    {
        const std::filesystem::path errors = m_directory / "stderr";
        const int nErrorsFd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(nErrorsFd, 0);
        std::vector<std::string> command{TWINFLIP_EXECUTABLE};
        command.insert(command.end(), args.begin(), args.end());
        m_pGame = std::make_unique<CChildProcess>(command,
            xsession::ToolkitEnv(xsession::GameEnv(m_pServer->GetName(), ProbePath(), m_directory / "home")), nErrorsFd,
            -1, true);
        close(nErrorsFd);
        ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return probe.strScreen == "title"; }));
        ASSERT_TRUE(WaitFor([this] { return !m_pServer->ViewableWindows(m_pGame->GetPid()).empty(); }, kWait));
        m_mainWindow = *m_pServer->ViewableWindows(m_pGame->GetPid()).begin();
    }

    void CloseProgram()
    {
        m_pServer->SendCloseBox(m_mainWindow);
        const std::optional<int> status = m_pGame->WaitForExit(kWait);
        EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "the program did not end cleanly";
        m_pGame.reset();
        std::filesystem::remove(ProbePath());
    }

    std::filesystem::path ProbePath() const { return m_directory / "probe"; }

    bool WaitForProbe(const std::function<bool(const Probe&)>& condition)
    {
        return WaitFor([&] {
            m_probe = ReadProbe(ProbePath()).value_or(Probe{});
            return m_probe.nPaint > 0 && condition(m_probe);
        }, kWait);
    }

    void ClickAt(POINT screen)
    {
        ASSERT_TRUE(m_pServer->Xdotool({"mousemove", "--sync", std::to_string(screen.x), std::to_string(screen.y)}));
        ASSERT_TRUE(m_pServer->Xdotool({"click", "1"}));
    }

    POINT OnScreen(const RECT& client) const
    {
        const POINT centre = xsession::Centre(client);
        return POINT{m_probe.origin.x + centre.x, m_probe.origin.y + centre.y};
    }

    // Start, and the texts of the cards dealt.
    Cards StartAndReadTheCards()
    {
        ClickAt(OnScreen(m_probe.rects["start"]));
        EXPECT_TRUE(WaitForProbe([](const Probe& probe) { return probe.strScreen == "game" && probe.cards.size() == 10; }));
        Cards shown;
        for (const ProbeCard& card : m_probe.cards)
            shown.insert(card.strText);
        return shown;
    }

    std::set<Window> OtherWindows()
    {
        std::set<Window> windows = m_pServer->ViewableWindows(0);
        windows.erase(m_mainWindow);
        return windows;
    }

    std::vector<unsigned long> Pixels(Window window) const { return xsession::WindowPixels(*m_pServer, window); }

    bool WaitUntilSettled(Window window) { return xsession::WaitUntilSettled(*m_pServer, window, kWait); }

    std::unique_ptr<CXServer> m_pServer;
    std::unique_ptr<CChildProcess> m_pGame;
    std::filesystem::path m_directory;
    std::filesystem::path m_lists;
    Window m_mainWindow = 0;
    Probe m_probe;
};

TEST_F(FormatsWindowTest, NamedOnTheCommandLine_EachFormatIsDealtAsItsPairs)
{
    for (const CFormat& format : Formats()) {
        SCOPED_TRACE(format.name);
        ASSERT_NO_FATAL_FAILURE(Launch({(m_lists / format.name).string()}));
        EXPECT_EQ(StartAndReadTheCards(), format.cards);
        ASSERT_NO_FATAL_FAILURE(CloseProgram());
    }
}

// The chooser opens on the folder of the lists, under its first filter, CSV files, which shows none
// of them; under "Word lists" the KVTML file is the first of the folder, and a double-click opens it.
TEST_F(FormatsWindowTest, ChosenUnderTheWordListsFilter_AKvtmlFileIsDealtAsItsPairs)
{
    const std::filesystem::path state = m_directory / "home/.local/state/twinflip/state";
    std::filesystem::create_directories(state.parent_path());
    // The state folder is used only as a folder of the player's alone.
    std::filesystem::permissions(state.parent_path(), std::filesystem::perms::owner_all);
    std::ofstream(state) << FormatLastFolder(m_lists.string());
    ASSERT_NO_FATAL_FAILURE(Launch({}));

    ClickAt(OnScreen(m_probe.rects["read"]));
    std::set<Window> windows;
    ASSERT_TRUE(WaitFor([&] { return !(windows = OtherWindows()).empty(); }, kWait)) << "no file chooser";
    const Window chooser = *windows.begin();
    ASSERT_TRUE(m_pServer->Xdotool({"windowfocus", "--sync", std::to_string(chooser)}));
    ASSERT_TRUE(WaitUntilSettled(chooser)) << "the chooser never settled";
    const std::vector<unsigned long> underCsvFiles = Pixels(chooser);

    // GTK's chooser has its filter box at its bottom right, above the Cancel and Open buttons; a
    // scroll down over it chooses the next filter, "Word lists", in one event. (Its menu, opened by a
    // click, did not always settle as a window of its own on a loaded machine.) The hover is let
    // settle first, so that only the scroll changes what shows next.
    const RECT rc = m_pServer->GetScreenRect(chooser);
    ASSERT_TRUE(m_pServer->Xdotool({"mousemove", "--sync", std::to_string(rc.right - 140), std::to_string(rc.bottom - 70)}));
    ASSERT_TRUE(WaitUntilSettled(chooser));
    const std::vector<unsigned long> hovered = Pixels(chooser);
    ASSERT_TRUE(m_pServer->Xdotool({"click", "5"}));
    ASSERT_TRUE(WaitFor([&] { return Pixels(chooser) != hovered; }, kWait)) << "the filter never changed";
    ASSERT_TRUE(WaitUntilSettled(chooser));
    ASSERT_NE(Pixels(chooser), underCsvFiles) << "the list did not change with the filter";

    // The first row of the list, below the path bar and the column titles, right of the places:
    // selected by a click, then opened by Return. (A double-click's two clicks may reach a loaded
    // chooser too far apart to make one.)
    const std::vector<unsigned long> underWordLists = Pixels(chooser);
    ClickAt(POINT{rc.left + 230, rc.top + 83});
    ASSERT_TRUE(WaitFor([&] { return Pixels(chooser) != underWordLists; }, kWait)) << "the row was not selected";
    ASSERT_TRUE(WaitUntilSettled(chooser));
    ASSERT_TRUE(m_pServer->Xdotool({"key", "Return"}));
    ASSERT_TRUE(WaitFor([&] { return OtherWindows().empty(); }, kWait)) << "the chooser stayed";
    EXPECT_EQ(StartAndReadTheCards(), Formats()[2].cards);
}

} // namespace
