// The drawing layer's GDI effects: exact rectangles, selection that restores, XOR, one-line clipped
// labels in UTF-8 and Shift-JIS, and surfaces that draw nothing when they could not be made.
#include "core/draw/Dc.h"
#include "core/draw/DcWx.h"
#include "core/draw/WxHandles.h"
#include "tests/support/FrameSurface.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

constexpr COLORREF kPaper = RGB(20, 120, 60);
constexpr COLORREF kPen = RGB(200, 10, 30);
constexpr COLORREF kBrush = RGB(10, 40, 220);
constexpr LPCTSTR kGothic = "ＭＳ ゴシック";

// A surface with a pen and a brush selected, as a box is drawn.
class DcTest : public testing::Test {
protected:
    DcTest() : m_surface(320, 120, kPaper)
    {
        m_pen.CreatePen(PS_SOLID, 1, kPen);
        m_brush.CreateSolidBrush(kBrush);
        m_surface.GetDC()->SelectObject(&m_pen);
        m_surface.GetDC()->SelectObject(&m_brush);
    }
    ~DcTest() override
    {
        m_surface.GetDC()->SelectObject(static_cast<CPen*>(nullptr));
        m_surface.GetDC()->SelectObject(static_cast<CBrush*>(nullptr));
    }

    // Draws the text in rc with a 20-point label font and gives the frame.
    wxImage DrawLabel(const char* pszText, int nCount, RECT rc, int nSize = 200)
    {
        CFont font;
        font.CreatePointFont(nSize, kGothic);
        CDC* pDC = m_surface.GetDC();
        CFont* pOld = pDC->SelectObject(&font);
        pDC->SetTextColor(RGB(255, 255, 255));
        pDC->SetBkMode(TRANSPARENT);
        pDC->DrawText(pszText, nCount, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        pDC->SelectObject(pOld);
        return m_surface.Snapshot();
    }

    CFrameSurface m_surface;
    CPen m_pen;
    CBrush m_brush;
};

TEST_F(DcTest, Rectangle_PenOnOutermostRingBrushInsideRightAndBottomOutside)
{
    struct Case {
        RECT rc;
        RECT expected;  // the pixels drawn, right and bottom outside
        const char* why;
    } cases[] = {
        {{10, 10, 30, 22}, {10, 10, 30, 22}, "a box with an interior"},
        {{40, 10, 41, 20}, {40, 10, 41, 20}, "one pixel wide: all pen"},
        {{50, 10, 52, 12}, {50, 10, 52, 12}, "two by two: all pen, no interior"},
        {{80, 40, 60, 20}, {60, 20, 80, 40}, "reversed edges are swapped"},
        {{100, 10, 100, 30}, {}, "no width: nothing"},
        {{120, 10, 140, 10}, {}, "no height: nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_TRUE(Rectangle(m_surface.GetDC()->m_hDC, c.rc.left, c.rc.top, c.rc.right, c.rc.bottom));
    }
    const wxImage image = m_surface.Snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const RECT& e = c.expected;
        // Every pixel in and around the box, so a blended corner or a stray edge shows.
        RECT around{std::min(c.rc.left, c.rc.right), std::min(c.rc.top, c.rc.bottom), std::max(c.rc.left, c.rc.right),
            std::max(c.rc.top, c.rc.bottom)};
        InflateRect(&around, 2, 2);
        for (int y = around.top; y < around.bottom; ++y) {
            for (int x = around.left; x < around.right; ++x) {
                const bool inside = x >= e.left && x < e.right && y >= e.top && y < e.bottom;
                const bool ring = inside && (x == e.left || x == e.right - 1 || y == e.top || y == e.bottom - 1);
                const COLORREF expected = ring ? kPen : inside ? kBrush : kPaper;
                ASSERT_EQ(PixelAt(image, x, y), expected) << "at " << x << "," << y;
            }
        }
    }
}

TEST_F(DcTest, SelectObject_GivesBackPreviousAndNullRestoresTheDefault)
{
    CDC* pDC = m_surface.GetDC();
    CPen other;
    other.CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    CPen neverCreated;
    EXPECT_EQ(pDC->SelectObject(&neverCreated), nullptr) << "an object never created is refused";
    EXPECT_EQ(pDC->SelectObject(&other), &m_pen) << "the refusal changed nothing";
    EXPECT_EQ(pDC->SelectObject(static_cast<CPen*>(nullptr)), &other);
    EXPECT_EQ(pDC->SelectObject(static_cast<CBrush*>(nullptr)), &m_brush);

    // The defaults: a black pen and a white brush.
    Rectangle(pDC->m_hDC, 10, 10, 20, 20);
    const wxImage image = m_surface.Snapshot();
    EXPECT_EQ(PixelAt(image, 10, 10), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(image, 15, 15), RGB(255, 255, 255));
}

TEST_F(DcTest, SelectObject_PenDeletedWhileSelected_KeepsDrawingInItsColour)
{
    CDC* pDC = m_surface.GetDC();
    {
        CPen shortLived;
        shortLived.CreatePen(PS_SOLID, 1, RGB(9, 99, 199));
        pDC->SelectObject(&shortLived);
    }
    Rectangle(pDC->m_hDC, 10, 10, 20, 20);
    EXPECT_EQ(PixelAt(m_surface.Snapshot(), 10, 10), RGB(9, 99, 199));
    pDC->SelectObject(&m_pen);
}

TEST_F(DcTest, Rectangle_InXorMode_CombinesWithPixelsAndTwiceRestoresThem)
{
    CDC* pDC = m_surface.GetDC();
    EXPECT_EQ(pDC->SetROP2(R2_XORPEN), R2_COPYPEN);
    Rectangle(pDC->m_hDC, 10, 10, 20, 20);
    wxImage image = m_surface.Snapshot();
    EXPECT_EQ(PixelAt(image, 10, 10), kPaper ^ kPen);
    EXPECT_EQ(PixelAt(image, 15, 15), kPaper ^ kBrush);
    EXPECT_EQ(PixelAt(image, 20, 20), kPaper);

    Rectangle(pDC->m_hDC, 10, 10, 20, 20);
    image = m_surface.Snapshot();
    EXPECT_EQ(InkBounds(image, RECT{0, 0, 40, 40}, kPaper), RECT{});
    EXPECT_EQ(pDC->SetROP2(R2_COPYPEN), R2_XORPEN);
}

TEST_F(DcTest, DrawText_TooWide_StaysOneCentredLineClippedAtBothSides)
{
    const RECT rc{100, 20, 180, 80};
    const wxImage image = DrawLabel("WWWWWWWWWWWWWWWWWWWW", -1, rc);
    const RECT ink = InkBounds(image, RECT{0, 0, 320, 120}, kPaper);
    EXPECT_GE(ink.left, rc.left);
    EXPECT_LE(ink.left, rc.left + 3);
    EXPECT_LE(ink.right, rc.right);
    EXPECT_GE(ink.right, rc.right - 3);
    // One line of a 20-point font, centred: inside the middle of the rectangle.
    EXPECT_GT(ink.top, rc.top + 5);
    EXPECT_LT(ink.bottom, rc.bottom - 5);
}

TEST_F(DcTest, DrawText_LineBreaks_DoNotBreakTheLine)
{
    const RECT rc{0, 0, 320, 120};
    const RECT oneWord = InkBounds(DrawLabel("AB", -1, rc), rc, kPaper);
    m_surface.Clear(kPaper);
    const RECT broken = InkBounds(DrawLabel("AB\r\nCD\nEF", -1, rc), rc, kPaper);
    // Other glyphs may reach a pixel further; a second line would be a whole line height away.
    EXPECT_NEAR(broken.top, oneWord.top, 2);
    EXPECT_NEAR(broken.bottom, oneWord.bottom, 2);
    EXPECT_GT(broken.right - broken.left, 3 * (oneWord.right - oneWord.left));
}

// Texts are UTF-8 (a word file is decoded when it is loaded): other bytes are marked, never guessed at.
TEST_F(DcTest, DrawText_TakesUtf8AndMarksShiftJisBytesInsteadOfGuessing)
{
    const RECT rc{0, 0, 320, 120};
    const wxImage utf8 = DrawLabel("日本語", -1, rc);
    m_surface.Clear(kPaper);
    const wxImage shiftJis = DrawLabel("\x93\xFA\x96\x7B\x8C\xEA", -1, rc);
    m_surface.Clear(kPaper);
    const wxImage marked = DrawLabel("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD{\xEF\xBF\xBD\xEF\xBF\xBD", -1, rc);
    const RECT ink = InkBounds(utf8, rc, kPaper);
    EXPECT_GT(ink.right - ink.left, 60) << "three full-width characters";
    EXPECT_FALSE(std::equal(utf8.GetData(), utf8.GetData() + 320 * 120 * 3, shiftJis.GetData()));
    EXPECT_TRUE(std::equal(marked.GetData(), marked.GetData() + 320 * 120 * 3, shiftJis.GetData()));
}

TEST_F(DcTest, DrawText_BytesOfNoEncoding_StillShowAndCountIsHonoured)
{
    struct Case {
        const char* pszText;
        int nCount;
        bool bInk;
        const char* why;
    } cases[] = {
        {"\xFF\xFE\x80", -1, true, "bytes that decode to nothing show replacement marks"},
        {"\x82", -1, true, "a cut-off Shift-JIS lead byte"},
        {"", -1, false, "an empty text draws nothing"},
        {"ABC", 0, false, "a count of zero draws nothing"},
        {"A\0B", 3, true, "a zero byte inside the counted text"},
    };
    const RECT rc{0, 0, 320, 120};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        m_surface.Clear(kPaper);
        const RECT ink = InkBounds(DrawLabel(c.pszText, c.nCount, rc), rc, kPaper);
        EXPECT_EQ(ink.right > ink.left, c.bInk);
    }
}

// What a label's fitting goes by: the width DrawText centres a line by, and the height of its lines.
TEST_F(DcTest, GetTextExtent_MeasuresTheLineDrawTextShows)
{
    CFont font;
    font.CreatePointFont(200, kGothic);
    CDC* pDC = m_surface.GetDC();
    CFont* pOld = pDC->SelectObject(&font);
    RECT rcTwoLines{0, 0, 320, 120};
    const int nLineHeight = pDC->DrawText("A\nB", -1, &rcTwoLines, 0) / 2;
    ASSERT_GT(nLineHeight, 20) << "a line of a 27-pixel font";
    m_surface.Clear(kPaper);
    struct Case {
        const char* pszText;
        int nCount;
        const char* pszSameAs;
        const char* why;
    } cases[] = {
        {"AB\nCD", -1, "AB CD", "a line break shows as a space on the one line"},
        {"ABCDEF", 3, "ABC", "the count is honoured"},
        {"\x93\xFA\x96\x7B\x8C\xEA", -1, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD{\xEF\xBF\xBD\xEF\xBF\xBD",
            "Shift-JIS bytes measure as the marks shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const CSize size = pDC->GetTextExtent(c.pszText, c.nCount);
        EXPECT_EQ(size, pDC->GetTextExtent(c.pszSameAs, -1));
        EXPECT_GT(size.cx, 0);
        EXPECT_EQ(size.cy, nLineHeight);
    }
    EXPECT_EQ(pDC->GetTextExtent("", -1), CSize(0, nLineHeight)) << "nothing is no width, a line high";

    // As wide as it measures, a centred line shows where it would in a wider rectangle, its ink
    // inside the rectangle but for the edges' antialiasing.
    for (const char* pszText : {"abcdefg", "日本語", "Qu'est-ce ?"}) {
        SCOPED_TRACE(pszText);
        const int nWidth = pDC->GetTextExtent(pszText, -1).cx;
        const RECT rcExact{100, 20, 100 + nWidth, 80};
        const RECT exact = InkBounds(DrawLabel(pszText, -1, rcExact), RECT{0, 0, 320, 120}, kPaper);
        m_surface.Clear(kPaper);
        const RECT wide = InkBounds(DrawLabel(pszText, -1, RECT{40, 20, 160 + nWidth, 80}), RECT{0, 0, 320, 120}, kPaper);
        m_surface.Clear(kPaper);
        EXPECT_NEAR(exact.left, wide.left, 1);
        EXPECT_NEAR(exact.right, wide.right, 1);
        EXPECT_GE(exact.left, rcExact.left);
        EXPECT_LE(exact.right, rcExact.right);
    }

    CFont large;
    large.CreatePointFont(400, kGothic);
    const int nSmall = pDC->GetTextExtent("abcd", -1).cx;
    pDC->SelectObject(&large);
    EXPECT_NEAR(pDC->GetTextExtent("abcd", -1).cx, 2 * nSmall, 4) << "twice the size, twice the width";
    pDC->SelectObject(pOld);

    CDC bare;
    bare.CreateCompatibleDC(nullptr);
    bare.SelectObject(&font);
    EXPECT_EQ(bare.GetTextExtent("abcd", -1), CSize()) << "a context with nothing to draw on measures nothing";
    bare.SelectObject(static_cast<CFont*>(nullptr));
}

TEST_F(DcTest, CreatePointFont_TakesTenthsOfAPointAtScreenResolution)
{
    struct Case {
        int nSize;
        int nMinCapHeight;
        int nMaxCapHeight;
    } cases[] = {
        // A capital H is about three quarters of the em: 27 and 53 pixels at 96 dpi.
        {200, 16, 23},
        {400, 33, 44},
    };
    const RECT rc{0, 0, 320, 120};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nSize);
        m_surface.Clear(kPaper);
        const RECT ink = InkBounds(DrawLabel("H", -1, rc, c.nSize), rc, kPaper);
        EXPECT_GE(ink.bottom - ink.top, c.nMinCapHeight);
        EXPECT_LE(ink.bottom - ink.top, c.nMaxCapHeight);
    }
}

// A clip holds boxes and text inside it, says where it is, and goes again with SelectClipRgn(nullptr).
TEST_F(DcTest, IntersectClipRect_KeepsDrawingInsideUntilTheClipIsTakenAway)
{
    CDC* pDC = m_surface.GetDC();
    RECT box{};
    EXPECT_EQ(pDC->GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 320, 120}));
    EXPECT_EQ(pDC->IntersectClipRect(100, 20, 140, 60), SIMPLEREGION);
    EXPECT_EQ(pDC->IntersectClipRect(120, 0, 320, 120), SIMPLEREGION);
    EXPECT_EQ(pDC->GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{120, 20, 140, 60})) << "clips narrow each other";

    Rectangle(pDC->m_hDC, 0, 0, 320, 120);
    // A label wholly outside the clip is not drawn at all.
    DrawLabel("Start", -1, RECT{0, 70, 100, 120});
    wxImage image = m_surface.Snapshot();
    EXPECT_EQ(InkBounds(image, RECT{0, 0, 320, 120}, kPaper), (RECT{120, 20, 140, 60}));
    EXPECT_EQ(PixelAt(image, 130, 40), kBrush);

    EXPECT_EQ(pDC->SelectClipRgn(nullptr), SIMPLEREGION);
    EXPECT_EQ(pDC->GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 320, 120}));
    Rectangle(pDC->m_hDC, 0, 0, 320, 120);
    image = m_surface.Snapshot();
    EXPECT_EQ(PixelAt(image, 0, 0), kPen);
    EXPECT_EQ(PixelAt(image, 60, 60), kBrush);

    EXPECT_EQ(pDC->IntersectClipRect(10, 10, 20, 20), SIMPLEREGION);
    EXPECT_EQ(pDC->IntersectClipRect(30, 30, 40, 40), NULLREGION) << "disjoint clips leave nothing";
    pDC->SelectClipRgn(nullptr);
}

TEST_F(DcTest, BitBlt_CopiesOnlyTheAreaToTheSamePlace)
{
    CDC memory;
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(m_surface.GetDC(), 100, 80));
    ASSERT_TRUE(memory.CreateCompatibleDC(m_surface.GetDC()));
    EXPECT_EQ(memory.SelectObject(&bitmap), nullptr);
    memory.SelectObject(&m_pen);
    memory.SelectObject(&m_brush);
    Rectangle(memory.m_hDC, 0, 0, 100, 80);

    EXPECT_TRUE(m_surface.GetDC()->BitBlt(30, 20, 40, 30, &memory, 30, 20, SRCCOPY));
    const wxImage image = m_surface.Snapshot();
    EXPECT_EQ(InkBounds(image, RECT{0, 0, 320, 120}, kPaper), (RECT{30, 20, 70, 50}));
    EXPECT_EQ(PixelAt(image, 30, 20), kBrush) << "the surface's own ring lies outside the area";
    memory.SelectObject(static_cast<CPen*>(nullptr));
    memory.SelectObject(static_cast<CBrush*>(nullptr));
}

TEST_F(DcTest, Surface_ThatCouldNotBeMade_DrawsAndCopiesNothing)
{
    CBitmap empty;
    EXPECT_FALSE(empty.CreateCompatibleBitmap(m_surface.GetDC(), 0, 40));
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(m_surface.GetDC()));
    EXPECT_EQ(memory.SelectObject(&empty), nullptr);
    memory.SelectObject(&m_pen);
    RECT rc{0, 0, 50, 50};
    EXPECT_FALSE(Rectangle(memory.m_hDC, 0, 0, 50, 50));
    EXPECT_EQ(memory.DrawText("text", -1, &rc, DT_SINGLELINE), 0);
    EXPECT_FALSE(m_surface.GetDC()->BitBlt(0, 0, 50, 50, &memory, 0, 0, SRCCOPY));
    memory.SelectObject(static_cast<CPen*>(nullptr));

    CDC noWindow;
    CPaintDC paint(nullptr);
    EXPECT_FALSE(Rectangle(noWindow.m_hDC, 0, 0, 50, 50));
    EXPECT_FALSE(Rectangle(paint.m_hDC, 0, 0, 50, 50));
    EXPECT_EQ(InkBounds(m_surface.Snapshot(), RECT{0, 0, 320, 120}, kPaper), RECT{});
}

TEST_F(DcTest, DrawIcon_DrawsTheBundlesLargePictureAtThePoint)
{
    HICON__ icon;
    for (const auto& [nSide, color] : {std::pair{16, *wxBLUE}, std::pair{32, *wxRED}}) {
        wxBitmap picture(nSide, nSide, 24);
        {
            wxMemoryDC dc(picture);
            dc.SetBackground(wxBrush(color));
            dc.Clear();
        }
        wxIcon oneSize;
        oneSize.CopyFromBitmap(picture);
        icon.bundle.AddIcon(oneSize);
    }

    EXPECT_TRUE(m_surface.GetDC()->DrawIcon(100, 40, &icon));
    EXPECT_FALSE(m_surface.GetDC()->DrawIcon(0, 0, nullptr));
    const wxImage image = m_surface.Snapshot();
    EXPECT_EQ(InkBounds(image, RECT{0, 0, 320, 120}, kPaper), (RECT{100, 40, 132, 72}));
    EXPECT_EQ(PixelAt(image, 131, 71), RGB(255, 0, 0));
}

// The window layer's way in: a CWnd whose m_hWnd is a wx window, painted from its paint handler.
TEST(PaintDc, InsideTheWindowsPaintHandler_HasTheWindowToDrawOn)
{
    // wx deletes a top-level window itself once it is destroyed.
    auto* pFrame = new wxFrame(nullptr, wxID_ANY, "paint", wxDefaultPosition, wxSize(200, 150));
    CWnd wnd;
    wnd.m_hWnd = AfxMakeHwnd(pFrame);
    bool bPainted = false;
    BOOL bDrawn = FALSE;
    // A bounded wait for the first paint in an event loop of our own; the display decides when it comes.
    wxGUIEventLoop loop;
    const auto onPaint = [&](wxPaintEvent&) {
        CPaintDC dc(&wnd);
        CBrush brush;
        brush.CreateSolidBrush(RGB(0, 200, 0));
        dc.SelectObject(&brush);
        bDrawn = Rectangle(dc.m_hDC, 0, 0, 50, 50);
        dc.SelectObject(static_cast<CBrush*>(nullptr));
        bPainted = true;
        loop.ScheduleExit();
    };
    pFrame->Bind(wxEVT_PAINT, onPaint);
    wxTimer timeout;
    timeout.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.ScheduleExit(); });
    timeout.StartOnce(5000);
    pFrame->Show();
    pFrame->Refresh();
    loop.Run();
    EXPECT_TRUE(bPainted);
    EXPECT_TRUE(bDrawn);
    // The frame goes at the next idle time and may be painted before that: the handler must not
    // reach this test's locals once it has returned.
    EXPECT_TRUE(pFrame->Unbind(wxEVT_PAINT, onPaint));
    pFrame->Destroy();
}

// A window without wx's erase pass shows its background colour wherever its paint left no copy or box,
// and what else the paint draws lands on that background, not under it.
TEST(PaintCoverage, WithoutTheErasePass_TheUncoveredRestShowsTheBackgroundColour)
{
    constexpr COLORREF kBackground = RGB(200, 40, 160);
    constexpr COLORREF kCopy = RGB(0, 200, 0);
    constexpr COLORREF kBox = RGB(10, 40, 220);
    CFrameSurface source(200, 150, kCopy);
    const auto copy = [&](CDC& dc) { dc.BitBlt(10, 10, 60, 40, source.GetDC(), 10, 10, SRCCOPY); };
    const auto box = [](CDC& dc) {
        CPen pen;
        pen.CreatePen(PS_SOLID, 1, kBox);
        CBrush brush;
        brush.CreateSolidBrush(kBox);
        dc.SelectObject(&pen);
        dc.SelectObject(&brush);
        Rectangle(dc.m_hDC, 100, 20, 140, 60);
        dc.SelectObject(static_cast<CPen*>(nullptr));
        dc.SelectObject(static_cast<CBrush*>(nullptr));
    };
    // White text over the copy's corner and the background beside it.
    const auto text = [](CDC& dc) {
        CFont font;
        font.CreatePointFont(200, kGothic);
        dc.SelectObject(&font);
        dc.SetTextColor(RGB(255, 255, 255));
        dc.SetBkMode(TRANSPARENT);
        RECT rc{50, 30, 110, 70};
        dc.DrawText("MMMM", -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc.SelectObject(static_cast<CFont*>(nullptr));
    };
    struct Spot {
        int x;
        int y;
        COLORREF color;
    };
    struct Case {
        const char* pszWhy;
        bool bPaintDC;
        std::function<void(CDC&)> paint;
        std::vector<Spot> spots;
        bool bWhiteInText;
    };
    const Case cases[] = {
        {"copies and boxes only: the rest filled at the end", true,
            [&](CDC& dc) {
                copy(dc);
                box(dc);
            },
            {{11, 11, kCopy}, {69, 49, kCopy}, {120, 40, kBox}, {5, 5, kBackground}, {180, 120, kBackground},
                {70, 50, kBackground}},
            false},
        {"text after a copy: the rest filled before the text, the copy kept", true,
            [&](CDC& dc) {
                copy(dc);
                text(dc);
                box(dc);
            },
            {{11, 11, kCopy}, {139, 59, kBox}, {5, 5, kBackground}, {180, 120, kBackground}}, true},
        {"no paint context opened: the whole client area filled", false, nullptr,
            {{0, 0, kBackground}, {100, 75, kBackground}, {199, 149, kBackground}}, false},
    };
    Display* pDisplay = XOpenDisplay(nullptr);
    ASSERT_NE(pDisplay, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        auto* pFrame = new wxFrame(nullptr, wxID_ANY, "coverage", wxPoint(0, 0), wxDefaultSize);
        pFrame->SetBackgroundColour(wxColour(GetRValue(kBackground), GetGValue(kBackground), GetBValue(kBackground)));
        pFrame->SetBackgroundStyle(wxBG_STYLE_PAINT);
        CWnd wnd;
        wnd.m_hWnd = AfxMakeHwnd(pFrame);
        int nPaints = 0;
        const auto onPaint = [&](wxPaintEvent&) {
            CPaintCoverage coverage(pFrame);
            if (c.bPaintDC) {
                CPaintDC dc(&wnd);
                c.paint(dc);
            }
            ++nPaints;
        };
        pFrame->Bind(wxEVT_PAINT, onPaint);
        pFrame->Show();
        pFrame->SetClientSize(200, 150);
        pFrame->Refresh();
        const auto pixelAt = [&](int x, int y) {
            const wxPoint at = pFrame->ClientToScreen(wxPoint(x, y));
            XImage* pImage = XGetImage(pDisplay, DefaultRootWindow(pDisplay), at.x, at.y, 1, 1, AllPlanes, ZPixmap);
            if (!pImage)
                return COLORREF{0xFFFFFFFF};
            const unsigned long pixel = XGetPixel(pImage, 0, 0);
            XDestroyImage(pImage);
            return RGB(static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                static_cast<int>(pixel & 0xFF));
        };
        const auto allAsExpected = [&] {
            for (const Spot& spot : c.spots) {
                if (pixelAt(spot.x, spot.y) != spot.color)
                    return false;
            }
            if (!c.bWhiteInText)
                return true;
            for (int y = 30; y < 70; ++y) {
                for (int x = 70; x < 100; ++x) {
                    if (pixelAt(x, y) == RGB(255, 255, 255))
                        return true;
                }
            }
            return false;
        };
        // The display decides when the paint comes and shows: a bounded wait for it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        bool bShown = false;
        while (!bShown && std::chrono::steady_clock::now() < deadline) {
            wxYield();
            bShown = nPaints > 0 && allAsExpected();
            if (!bShown)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_GT(nPaints, 0);
        for (const Spot& spot : c.spots)
            EXPECT_EQ(pixelAt(spot.x, spot.y), spot.color) << "at " << spot.x << ", " << spot.y;
        EXPECT_TRUE(bShown);
        // The handler holds this pass's locals; a paint before the deferred destroy must not reach them.
        EXPECT_TRUE(pFrame->Unbind(wxEVT_PAINT, onPaint));
        pFrame->Destroy();
        wxYield();
    }
    XCloseDisplay(pDisplay);
}

} // namespace
