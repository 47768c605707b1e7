// Every screen the player can meet, painted through the board's two surfaces and compared pixel for
// pixel with the frames recorded in tests/render/frames: any change to the drawing code must leave
// them as they are, and so must a keyboard focus that no key shows. TWINFLIP_RECORD_FRAMES=1 writes
// the references instead of comparing.
#include "tests/support/GameScene.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace {

constexpr COLORREF kWindow = RGB(240, 240, 240);

struct FrameCase {
    const char* pszName;
    std::function<void(CCardBoard&)> fnSetUp;
    const char* pszStatus;
};

void TurnDown(CCardBoard& board, std::initializer_list<int> indexes)
{
    for (int i : indexes)
        board.m_cards.GetAt(i)->m_bFaceUp = FALSE;
}

void TurnAllDown(CCardBoard& board)
{
    board.TurnAllDown();
}

// Two cards of pair 1 face up, which the worker then removes as a matched pair.
void RemoveAPair(CCardBoard& board)
{
    board.TurnAllDown();
    for (int i = 0; i < board.m_cards.GetCount(); ++i) {
        if (board.m_cards.GetAt(i)->m_nPair == 1)
            board.m_cards.GetAt(i)->m_bFaceUp = TRUE;
    }
    board.RemoveFaceUpCards();
}

void Title(CCardBoard& board)
{
    board.m_bInGame = FALSE;
}

const FrameCase kFrames[] = {
    {"title", Title, ""},
    {"title-hover-read", [](CCardBoard& b) { Title(b); b.m_bHoverRead = TRUE; }, ""},
    {"title-hover-start", [](CCardBoard& b) { Title(b); b.m_bHoverStart = TRUE; }, ""},
    {"title-hover-exit", [](CCardBoard& b) { Title(b); b.m_bHoverExit = TRUE; }, ""},
    // The Stop flag follows the mouse on the title screen too, with nothing to show for it.
    {"title", [](CCardBoard& b) { Title(b); b.m_bHoverStop = TRUE; }, ""},
    {"game-faces-up", [](CCardBoard&) {}, ""},
    {"game-faces-down", TurnAllDown, ""},
    {"game-two-up", [](CCardBoard& b) { TurnAllDown(b); b.m_cards.GetAt(2)->m_bFaceUp = TRUE; b.m_cards.GetAt(7)->m_bFaceUp = TRUE; }, ""},
    {"game-pair-removed", RemoveAPair, ""},
    {"game-hover-stop", [](CCardBoard& b) { TurnDown(b, {0, 1, 2, 3}); b.m_bHoverStop = TRUE; }, ""},
    {"verdict-perfect", [](CCardBoard& b) { b.RemoveAllCards(); }, "Perfect!!"},
    {"verdict-finish", [](CCardBoard& b) { b.RemoveAllCards(); }, "Finish!!"},
};

wxString FramePath(const char* pszName)
{
    return wxString::FromUTF8(TWINFLIP_FRAMES_DIR) + "/" + pszName + ".png";
}

wxImage PaintFrame(const FrameCase& frame)
{
    CCardBoard board;
    SetUpGameScene(board);
    frame.fnSetUp(board);
    CFrameSurface window(CBoardLayout::kClientWidth, CBoardLayout::kClientHeight, kWindow);
    board.Paint(window.GetDC(), frame.pszStatus);
    wxImage image = window.Snapshot();
    board.RemoveAllCards();
    return image;
}

// How many pixels differ, and where the first one is.
std::string Differences(const wxImage& expected, const wxImage& actual)
{
    if (expected.GetSize() != actual.GetSize())
        return "size " + std::to_string(actual.GetWidth()) + "x" + std::to_string(actual.GetHeight()) +
               " instead of " + std::to_string(expected.GetWidth()) + "x" + std::to_string(expected.GetHeight());
    long nDiffering = 0;
    std::string first;
    for (int y = 0; y < expected.GetHeight(); ++y) {
        for (int x = 0; x < expected.GetWidth(); ++x) {
            if (PixelAt(expected, x, y) == PixelAt(actual, x, y))
                continue;
            if (nDiffering++ == 0)
                first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    return nDiffering == 0 ? std::string() : std::to_string(nDiffering) + " pixels differ," + first;
}

void ExpectAsRecorded(const FrameCase& frame, const wxImage& actual)
{
    if (std::getenv("TWINFLIP_RECORD_FRAMES")) {
        ASSERT_TRUE(actual.SaveFile(FramePath(frame.pszName), wxBITMAP_TYPE_PNG));
        return;
    }
    wxImage expected;
    ASSERT_TRUE(expected.LoadFile(FramePath(frame.pszName), wxBITMAP_TYPE_PNG)) << FramePath(frame.pszName);
    const std::string differences = Differences(expected, actual);
    if (!differences.empty()) {
        const wxString saved = wxFileName::GetTempDir() + "/twinflip-frame-" + frame.pszName + ".png";
        actual.SaveFile(saved, wxBITMAP_TYPE_PNG);
        ADD_FAILURE() << differences << "; the frame painted is in " << saved;
    }
}

class Frames : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler());
    }
};

TEST_F(Frames, EveryScreen_IsPaintedExactlyAsRecorded)
{
    for (const FrameCase& frame : kFrames) {
        SCOPED_TRACE(frame.pszName);
        ExpectAsRecorded(frame, PaintFrame(frame));
    }
}

// Keys moved the focus about, then the mouse hid its ring: the frames are those recorded before the
// game had a keyboard focus.
TEST_F(Frames, WithAFocusNoKeyShows_AreEachAsRecorded)
{
    if (std::getenv("TWINFLIP_RECORD_FRAMES"))
        GTEST_SKIP() << "recording";
    const std::initializer_list<FocusKey> histories[] = {
        {FocusKey::Next, FocusKey::Down, FocusKey::Right},
        {FocusKey::Previous},
        {},
    };
    for (const FrameCase& frame : kFrames) {
        for (const std::initializer_list<FocusKey>& keys : histories) {
            SCOPED_TRACE(std::string(frame.pszName) + ", after " + std::to_string(keys.size()) + " keys");
            CCardBoard board;
            SetUpGameScene(board);
            frame.fnSetUp(board);
            for (FocusKey key : keys)
                board.m_focus.Move(key, board.GetFocusLayout());
            board.m_focus.MouseMovedTo(POINT{100, 100});
            CFrameSurface window(CBoardLayout::kClientWidth, CBoardLayout::kClientHeight, kWindow);
            board.Paint(window.GetDC(), frame.pszStatus);
            ExpectAsRecorded(frame, window.Snapshot());
            board.RemoveAllCards();
        }
    }
}

// As the window paints: one board and the same two surfaces for frame after frame, the window erased
// between them. Nothing kept from one paint may show in the next.
TEST_F(Frames, OneAfterAnotherOnTheSameSurfaces_AreEachAsRecorded)
{
    if (std::getenv("TWINFLIP_RECORD_FRAMES"))
        GTEST_SKIP() << "recording";
    CCardBoard board;
    SetUpGameScene(board);
    CFrameSurface window(CBoardLayout::kClientWidth, CBoardLayout::kClientHeight, kWindow);
    for (int nRound = 0; nRound < 2; ++nRound) {
        for (const FrameCase& frame : kFrames) {
            SCOPED_TRACE(frame.pszName);
            board.RemoveAllCards();
            board.Deal(5);
            board.LayOut(2, 5);
            board.m_bInGame = TRUE;
            board.m_bHoverStart = board.m_bHoverStop = board.m_bHoverExit = board.m_bHoverRead = FALSE;
            frame.fnSetUp(board);
            window.Clear(kWindow);
            board.Paint(window.GetDC(), frame.pszStatus);
            ExpectAsRecorded(frame, window.Snapshot());
        }
    }
    board.RemoveAllCards();
}

} // namespace
