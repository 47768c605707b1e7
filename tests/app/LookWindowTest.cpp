// The real program in the look the desktop asks for: under GTK_THEME=HighContrast its frames, the
// title, a hovered button, a game with the keyboard's ring on a face-down card and the verdict, as
// recorded in tests/app/frames (TWINFLIP_RECORD_FRAMES=1 writes them); and GNOME's high-contrast key
// switched while the game runs, which repaints it in the other look and back.
#include "tests/support/GameLaunch.h"
#include "tests/support/WindowGrab.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using xsession::Probe;
using xsession::ProbeCard;
using xsession::WaitFor;

// The title box's frame: grey in the game's own look, white in the high-contrast one.
constexpr unsigned long kFrameColour = 0x8C8C8C;
constexpr unsigned long kHighContrastFrameColour = 0xFFFFFF;

class LookWindowTest : public xsession::CProgramTest {
protected:
    void SetUp() override
    {
        CProgramTest::SetUp();
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler());
    }

    unsigned long PixelAt(POINT client) const
    {
        return m_pServer->GetPixel(m_probe.origin.x + client.x, m_probe.origin.y + client.y);
    }

    void MoveTo(POINT client)
    {
        ASSERT_TRUE(m_pServer->Xdotool({"mousemove", "--sync", std::to_string(m_probe.origin.x + client.x),
            std::to_string(m_probe.origin.y + client.y)}));
    }

    void Key(const std::string& key)
    {
        // No window manager gives the focus: the test gives it, as one would.
        ASSERT_TRUE(m_pServer->Xdotool({"windowfocus", "--sync", std::to_string(m_mainWindow)}));
        ASSERT_TRUE(m_pServer->Xdotool({"key", key}));
    }

    wxImage Grab() const { return xsession::GrabClientArea(*m_pServer, m_probe.origin, m_probe.client); }

    static bool SameFrame(const wxImage& expected, const wxImage& actual)
    {
        const std::size_t nBytes = static_cast<std::size_t>(expected.GetWidth()) *
                                   static_cast<std::size_t>(expected.GetHeight()) * 3;
        return expected.GetSize() == actual.GetSize() && std::equal(expected.GetData(), expected.GetData() + nBytes, actual.GetData());
    }

    // The paint may still be on its way: the window has a few seconds to show the frame.
    void ExpectFrame(const std::string& name)
    {
        const wxString path = wxString::FromUTF8(TWINFLIP_WINDOW_FRAMES_DIR) + "/" + wxString::FromUTF8(name) + ".png";
        if (std::getenv("TWINFLIP_RECORD_FRAMES")) {
            std::this_thread::sleep_for(500ms);
            ASSERT_TRUE(Grab().SaveFile(path, wxBITMAP_TYPE_PNG));
            return;
        }
        wxImage expected;
        ASSERT_TRUE(expected.LoadFile(path, wxBITMAP_TYPE_PNG)) << path;
        wxImage actual;
        if (!WaitFor([&] { return SameFrame(expected, actual = Grab()); }, 5s)) {
            const std::string saved = testing::TempDir() + "twinflip-look-" + name + ".png";
            actual.SaveFile(wxString::FromUTF8(saved), wxBITMAP_TYPE_PNG);
            ADD_FAILURE() << name << " differs from its recording; the window showed " << saved;
        }
    }

    void WriteHighContrastKey(bool bOn)
    {
        const std::filesystem::path folder = Home() / ".config/glib-2.0/settings";
        std::filesystem::create_directories(folder);
        {
            std::ofstream out(folder / "keyfile.new");
            out << "[org/gnome/desktop/a11y/interface]\nhigh-contrast=" << (bOn ? "true" : "false") << "\n";
        }
        std::filesystem::rename(folder / "keyfile.new", folder / "keyfile");
    }

};

TEST_F(LookWindowTest, UnderTheHighContrastTheme_TitleHoverRingAndVerdict_ShowAsRecorded)
{
    ASSERT_NO_FATAL_FAILURE(Launch({}, {"GTK_THEME=HighContrast"}));
    const RECT board = m_probe.rects["board"];
    // A spot of the board that is no button.
    const POINT idle{board.left + 5, board.top + 5};
    MoveTo(idle);
    ExpectFrame("high-contrast-title");
    MoveTo(xsession::Centre(m_probe.rects["start"]));
    ExpectFrame("high-contrast-title-hover-start");
    MoveTo(idle);

    // From the keyboard, so that the ring shows on the first card once the preview is over.
    Key("Tab");
    Key("Tab");
    ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return probe.rects.at("ring") == probe.rects.at("start"); }));
    Key("Return");
    ASSERT_TRUE(WaitForProbe([](const Probe& probe) {
        return probe.cards.size() == 10 &&
               std::none_of(probe.cards.begin(), probe.cards.end(), [](const ProbeCard& card) { return card.bFaceUp; }) &&
               !IsRectEmpty(&probe.rects.at("ring"));
    })) << "no game with its cards down and the ring on one";
    ExpectFrame("high-contrast-game-ring-on-a-back");

    // Every pair in turn, by the keyboard's press on each card's centre: a double-click there.
    std::map<int, std::vector<RECT>> pairs;
    for (const ProbeCard& card : m_probe.cards)
        pairs[card.nPair].push_back(card.rect);
    for (const auto& [nPair, rects] : pairs) {
        for (const RECT& rect : rects) {
            MoveTo(xsession::Centre(rect));
            ASSERT_TRUE(m_pServer->Xdotool({"click", "--repeat", "2", "--delay", "80", "1"}));
        }
        const int nGone = nPair;
        ASSERT_TRUE(WaitForProbe([nGone](const Probe& probe) {
            return std::none_of(probe.cards.begin(), probe.cards.end(), [nGone](const ProbeCard& card) { return card.nPair == nGone; });
        })) << "pair " << nPair << " stayed";
    }
    MoveTo(idle);
    ASSERT_TRUE(WaitForProbe([](const Probe& probe) { return probe.strStatus == "Perfect!!"; }));
    ExpectFrame("high-contrast-verdict-perfect");
}

// The desktop switches while the game runs: GNOME's key, as its settings store (a key file here)
// changes under the program, or the GTK theme, as the probe sets it on SIGUSR1 the way a settings
// daemon would.
TEST_F(LookWindowTest, DesktopSwitchedWhileRunning_RepaintsInTheOtherLookAndBack)
{
    struct Switch {
        const char* pszWhy;
        std::vector<std::string> desktop;
        std::function<void(bool)> fnSwitch;
    } switches[] = {
        {"GNOME's high-contrast key", {"GSETTINGS_BACKEND=keyfile"},
            [this](bool bOn) { WriteHighContrastKey(bOn); }},
        {"the GTK theme", {"TWINFLIP_TEST_THEME_ON_SIGUSR1=HighContrast"},
            [this](bool) { kill(m_pGame->GetPid(), SIGUSR1); }},
    };
    for (const Switch& change : switches) {
        SCOPED_TRACE(change.pszWhy);
        WriteHighContrastKey(false);
        ASSERT_NO_FATAL_FAILURE(Launch({}, change.desktop));
        const RECT title = m_probe.rects["title"];
        const POINT frame{title.left, title.top};
        ASSERT_TRUE(WaitFor([&] { return PixelAt(frame) == kFrameColour; }, kWait)) << "not the game's own look at start";

        change.fnSwitch(true);
        EXPECT_TRUE(WaitFor([&] { return PixelAt(frame) == kHighContrastFrameColour; }, kWait))
            << "the switch to high contrast did not repaint";

        change.fnSwitch(false);
        EXPECT_TRUE(WaitFor([&] { return PixelAt(frame) == kFrameColour; }, kWait))
            << "the switch back did not repaint in the game's own look";
        ASSERT_NO_FATAL_FAILURE(Close());
    }
}

} // namespace
