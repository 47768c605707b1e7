// CDialog with a real window, in this process, on an X server of the test's own: the template's
// dialog units on the screen once the window is shown, placeholder rectangles that come back in
// client pixels, and repaints asked for from another thread.
#include "tests/support/WxSession.h"

#include "core/window/Dialog.h"
#include "core/DialogTemplate.h"
#include "core/DialogUnits.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

constexpr UINT kTemplateID = 900;
constexpr int kUnitControl = 901;
constexpr int kBoardControl = 902;
constexpr UINT_PTR kCheckTimer = 7;

constexpr DialogItemTemplate kItems[] = {
    // One horizontal and one vertical base unit: its size in pixels is the base units themselves.
    {kUnitControl, DialogItemKind::Static, "", 0, 0, 4, 8, WS_DISABLED},
    {kBoardControl, DialogItemKind::Static, "", 7, 7, 283, 278, SS_SUNKEN | WS_GROUP},
};

constexpr DialogTemplate kTemplate = {kTemplateID, "Twinflip", 299, 325, "ＭＳ Ｐゴシック", 9,
    WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, WS_EX_APPWINDOW, kItems};

class DialogTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_pSession = std::make_unique<xsession::CWxSession>("DialogTest");
        if (s_pSession->IsStarted())
            AfxRegisterDialogTemplate(&kTemplate);
    }

    static void TearDownTestSuite() { s_pSession.reset(); }

    void SetUp() override
    {
        if (!s_pSession->IsStarted())
            GTEST_SKIP() << "no X server for the window";
    }

    static inline std::unique_ptr<xsession::CWxSession> s_pSession;
};

RECT PlaceholderRect(const CDialog& dialog, int nID)
{
    RECT rect;
    if (CWnd* pItem = dialog.GetDlgItem(nID)) {
        pItem->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
    }
    return rect;
}

// Measures in OnInitDialog, before the window is shown, as the game does, and again once shown.
class CMeasuringDialog : public CDialog {
public:
    CMeasuringDialog() : CDialog(kTemplateID) {}

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_rcUnitBeforeShow = PlaceholderRect(*this, kUnitControl);
        m_rcBoardBeforeShow = PlaceholderRect(*this, kBoardControl);
        SetTimer(kCheckTimer, 50, nullptr);
        return TRUE;
    }

    // A few ticks in, the window has long been mapped.
    void OnTimer(UINT_PTR nIDEvent) override
    {
        if (nIDEvent != kCheckTimer || ++m_nTicks < 3)
            return;
        GetClientRect(&m_rcClient);
        m_rcBoardShown = PlaceholderRect(*this, kBoardControl);
        EndDialog(IDOK);
    }

    RECT m_rcUnitBeforeShow;
    RECT m_rcBoardBeforeShow;
    RECT m_rcBoardShown;
    RECT m_rcClient;
    int m_nTicks = 0;
};

TEST_F(DialogTest, DoModal_ShowsTheTemplateInDialogUnitsOfItsFont)
{
    CMeasuringDialog dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);

    const DialogBaseUnits units{static_cast<int>(dialog.m_rcUnitBeforeShow.right - dialog.m_rcUnitBeforeShow.left),
        static_cast<int>(dialog.m_rcUnitBeforeShow.bottom - dialog.m_rcUnitBeforeShow.top)};
    // A 9-point face of about 12 pixels; a fallback font or a lost size would be far off.
    EXPECT_GE(units.cx, 5);
    EXPECT_LE(units.cx, 8);
    EXPECT_GE(units.cy, 11);
    EXPECT_LE(units.cy, 16);
    EXPECT_EQ(dialog.m_rcUnitBeforeShow.left, 0);
    EXPECT_EQ(dialog.m_rcUnitBeforeShow.top, 0);
    // The client area keeps its size once shown (GTK can leave it 1 x 1).
    EXPECT_EQ(dialog.m_rcClient, (RECT{0, 0, DialogUnitsToPixelsX(299, units), DialogUnitsToPixelsY(325, units)}));
    const RECT board = DialogItemRect(7, 7, 283, 278, units);
    EXPECT_EQ(dialog.m_rcBoardBeforeShow, board);
    EXPECT_EQ(dialog.m_rcBoardShown, board);
}

// Asks for repaints from a thread of its own while the window runs; notes which thread paints.
class CRepaintedDialog : public CDialog {
public:
    CRepaintedDialog() : CDialog(kTemplateID) {}

    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        m_windowThread = std::this_thread::get_id();
        SetTimer(kCheckTimer, 20, nullptr);
        return TRUE;
    }

    void OnPaint() override
    {
        if (std::this_thread::get_id() != m_windowThread)
            m_bPaintedElsewhere = true;
        if (m_bRequestsDone)
            m_bPaintedAfterRequests = true;
        CDialog::OnPaint();
    }

    void OnTimer(UINT_PTR) override
    {
        if (!m_requester.joinable()) {
            m_requester = std::thread([this] {
                for (int i = 0; i < 2000; ++i) {
                    RECT rect{i % 50, i % 60, i % 50 + 10, i % 60 + 10};
                    InvalidateRect(i % 2 ? &rect : nullptr, i % 3 == 0);
                }
                m_bRequestsDone = true;
                // So that a paint is due after the flag, whatever the merging did with the ones before.
                InvalidateRect(nullptr, FALSE);
            });
        }
        if (m_bPaintedAfterRequests || ++m_nTicks > 500)
            EndDialog(m_bPaintedAfterRequests ? IDOK : IDCANCEL);
    }

    std::thread m_requester;
    std::thread::id m_windowThread;
    std::atomic<bool> m_bRequestsDone{false};
    bool m_bPaintedAfterRequests = false;
    bool m_bPaintedElsewhere = false;
    int m_nTicks = 0;
};

TEST_F(DialogTest, InvalidateRect_FromAnotherThread_RepaintsOnTheWindowsThread)
{
    CRepaintedDialog dialog;
    const INT_PTR nResult = dialog.DoModal();
    dialog.m_requester.join();

    EXPECT_EQ(nResult, IDOK) << "no paint followed the other thread's requests";
    EXPECT_FALSE(dialog.m_bPaintedElsewhere);
    // With the window gone the requests go nowhere.
    EXPECT_EQ(dialog.InvalidateRect(nullptr, TRUE), TRUE);
}

} // namespace
