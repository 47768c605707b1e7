// Every screen the player can meet, painted through the board's two surfaces and compared pixel for
// pixel with the frames recorded in tests/render/frames, in the game's own look and in the
// high-contrast one: any change to the drawing code must leave them as they are, and so must a
// keyboard focus that no key shows. They are painted at the window's own layout, measured as the
// window measures it, so that a change to that layout shows in them too.
// TWINFLIP_RECORD_FRAMES=1 writes the references instead of comparing.
#include "tests/support/GameScene.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <string_view>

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

// The keyboard's ring on each kind of ground: a button, a face-up card lifted off its shadow, a back,
// Stop through its own surface, and a hovered button.
const FrameCase kRingFrames[] = {
    {"ring-read", [](CCardBoard& b) { Title(b); ASSERT_TRUE(FocusOn(b, FocusKind::Read)); }, ""},
    {"ring-hover-start", [](CCardBoard& b) { Title(b); b.m_bHoverStart = TRUE; ASSERT_TRUE(FocusOn(b, FocusKind::Start)); }, ""},
    {"ring-card-up", [](CCardBoard& b) { TurnDown(b, {1, 2, 3, 4, 5, 6, 7, 8, 9}); ASSERT_TRUE(FocusOn(b, FocusKind::Card, 0)); }, ""},
    {"ring-card-down", [](CCardBoard& b) { TurnAllDown(b); ASSERT_TRUE(FocusOn(b, FocusKind::Card, 3)); }, ""},
    {"ring-stop", [](CCardBoard& b) { TurnAllDown(b); ASSERT_TRUE(FocusOn(b, FocusKind::Stop)); }, ""},
};

// A text of nChars characters that never repeats in a way that would hide a shift: letters and digits
// for Latin, common kanji and kana for CJK.
std::string VariedText(bool bCjk, int nChars)
{
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static constexpr std::string_view kKanji =
        "日一国会人年大十二本中長出三同時政事自行社見月分議後前民生連五発間対上部東者党地合市業内相方四定今"
        "回新場金員九入選立開手米力学問高代明実円関決子動京全目表戦経通外最言氏現理調体化田当八六約主題下首"
        "意法不来作性的要用制治度務強気小七成期公持野協取都和統以機平総加山思家話世受区領多県続進正安設保改"
        "あいうえおかきくけこさしすせそたちつてとなにぬねのアイウエオカキクケコ";
    std::uint32_t seed = bCjk ? 12345U : 54321U;
    std::string text;
    for (int i = 0; i < nChars; ++i) {
        seed = seed * 1103515245U + 12345U;
        const std::uint32_t pick = seed >> 16;
        if (bCjk)
            text += kKanji.substr(pick % (kKanji.size() / 3) * 3, 3);
        else
            text += kLetters[pick % kLetters.size()];
    }
    return text;
}

// A card's square is 200 pixels wide; at the card font a Latin letter is about 13 pixels and a kanji
// about 27. Each length comes as an odd and an even count, which centre half a letter apart.
void LongTexts(CCardBoard& board, bool bCjk)
{
    const int nPerSquare = bCjk ? 8 : 15;
    const int nCounts[] = {2 * nPerSquare, 2 * nPerSquare + 1, 10 * nPerSquare, 10 * nPerSquare + 1,
        1000 * nPerSquare, 1000 * nPerSquare + 1};
    for (int i = 0; i < 6; ++i)
        board.m_cards.GetAt(i)->SetText(VariedText(bCjk, nCounts[i]));
    // Both kinds on one line, and a text that fits beside them.
    board.m_cards.GetAt(6)->SetText(VariedText(!bCjk, 40) + VariedText(bCjk, 40));
    board.m_cards.GetAt(7)->SetText(VariedText(bCjk, 3));
}

// Texts of fifty thousand characters and more, of one kind each, odd and even counts; short of the
// two million pixels past which pango's own coordinates overflow.
void HugeTexts(CCardBoard& board)
{
    const int nCounts[] = {100'000, 100'001, 120'000, 50'000, 50'001, 70'000};
    for (int i = 0; i < 6; ++i)
        board.m_cards.GetAt(i)->SetText(VariedText(i >= 3, nCounts[i]));
}

// Rows of a word list with long phrases, in place of the first rows of the scene.
void Phrases(CCardBoard& board, std::initializer_list<std::pair<const char*, const char*>> rows)
{
    int i = 0;
    for (const auto& [pszColumn0, pszColumn1] : rows) {
        board.m_cards.GetAt(i++)->SetText(pszColumn0);
        board.m_cards.GetAt(i++)->SetText(pszColumn1);
    }
}

const FrameCase kLongTextFrames[] = {
    // Each smaller on one line: the French a little, the Japanese to half the font.
    {"game-phrase-shrunk",
        [](CCardBoard& b) {
            Phrases(b, {{"Qu'est-ce que c'est ?", "What is it?"}, {"お誕生日おめでとうございます", "Happy birthday!"}});
        },
        ""},
    // Too long for one line at half the font: broken between characters without spaces, else at
    // spaces, where a word wider than a line has one of its own and is cut at both sides.
    {"game-phrase-wrapped",
        [](CCardBoard& b) {
            Phrases(b, {{"お誕生日おめでとうございます。素敵な一年になりますように", "Happy birthday! Have a wonderful year"},
                           {"die Rechtsschutzversicherungsgesellschaften", "the legal expenses insurers"}});
        },
        ""},
    {"game-long-latin", [](CCardBoard& b) { LongTexts(b, false); }, ""},
    {"game-long-cjk", [](CCardBoard& b) { LongTexts(b, true); }, ""},
    {"game-huge-texts", HugeTexts, ""},
};

wxString FramePath(const char* pszName)
{
    return wxString::FromUTF8(TWINFLIP_FRAMES_DIR) + "/" + pszName + ".png";
}

wxImage PaintFrame(const FrameCase& frame, BOOL bHighContrast = FALSE)
{
    CCardBoard board;
    SetUpGameScene(board);
    board.m_bHighContrast = bHighContrast;
    frame.fnSetUp(board);
    CFrameSurface window(CBoardLayout::Get().nClientWidth, CBoardLayout::Get().nClientHeight, kWindow);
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

void ExpectAsRecorded(const std::string& name, const wxImage& actual)
{
    const wxString path = FramePath(name.c_str());
    if (std::getenv("TWINFLIP_RECORD_FRAMES")) {
        ASSERT_TRUE(actual.SaveFile(path, wxBITMAP_TYPE_PNG));
        return;
    }
    wxImage expected;
    ASSERT_TRUE(expected.LoadFile(path, wxBITMAP_TYPE_PNG)) << path;
    const std::string differences = Differences(expected, actual);
    if (!differences.empty()) {
        const wxString saved = wxFileName::GetTempDir() + "/twinflip-frame-" + name + ".png";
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

// The frames are painted at the layout the window measures for itself; the programs that cannot
// measure take the units it measures on the test display, which must stay those.
TEST_F(Frames, Layout_IsTheWindowsOwnMeasureWhichTheProgramsWithoutADisplayTake)
{
    const BoardGeometry& measured = CBoardLayout::Get();
    const BoardGeometry fixed = ComputeBoardGeometry(kTestDisplayBaseUnits);
    EXPECT_EQ(measured.nClientWidth, fixed.nClientWidth);
    EXPECT_EQ(measured.nClientHeight, fixed.nClientHeight);
    EXPECT_EQ(measured.rcBoard, fixed.rcBoard);
    EXPECT_EQ(measured.rcStop, fixed.rcStop);
}

TEST_F(Frames, EveryScreen_IsPaintedExactlyAsRecorded)
{
    for (const FrameCase& frame : kFrames) {
        SCOPED_TRACE(frame.pszName);
        ExpectAsRecorded(frame.pszName, PaintFrame(frame));
    }
}

TEST_F(Frames, TheRingOnEveryGround_IsPaintedExactlyAsRecorded)
{
    for (const FrameCase& frame : kRingFrames) {
        SCOPED_TRACE(frame.pszName);
        ExpectAsRecorded(frame.pszName, PaintFrame(frame));
    }
}

// The same screens in the high-contrast look: only colours and the backs' stripes differ.
TEST_F(Frames, EveryScreenInHighContrast_IsPaintedExactlyAsRecorded)
{
    for (const auto& frames : {std::span<const FrameCase>(kFrames), std::span<const FrameCase>(kRingFrames)}) {
        for (const FrameCase& frame : frames) {
            SCOPED_TRACE(frame.pszName);
            ExpectAsRecorded(std::string("high-contrast-") + frame.pszName, PaintFrame(frame, TRUE));
        }
    }
}

// Texts wider than their square: smaller, then on up to three lines at half the font, and what is
// still too wide cut at both sides.
TEST_F(Frames, LongTexts_ArePaintedExactlyAsRecorded)
{
    for (const FrameCase& frame : kLongTextFrames) {
        SCOPED_TRACE(frame.pszName);
        ExpectAsRecorded(frame.pszName, PaintFrame(frame));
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
            CFrameSurface window(CBoardLayout::Get().nClientWidth, CBoardLayout::Get().nClientHeight, kWindow);
            board.Paint(window.GetDC(), frame.pszStatus);
            ExpectAsRecorded(frame.pszName, window.Snapshot());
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
    CFrameSurface window(CBoardLayout::Get().nClientWidth, CBoardLayout::Get().nClientHeight, kWindow);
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
            ExpectAsRecorded(frame.pszName, window.Snapshot());
        }
    }
    board.RemoveAllCards();
}

} // namespace
