// CDialog on wxWidgets: the window built from its template, the handlers fed from wx events, and
// repaint requests carried from any thread to the window's.
#include "core/Dialog.h"

#include "core/DialogTemplate.h"
#include "core/DialogUnits.h"
#include "core/FontFace.h"
#include "core/Icon.h"
#include "core/WinApp.h"
#include "core/WxHandles.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcscreen.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include <cmath>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace {
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_OTHER = 0;

constexpr int kFirstMenuItem = 100;
constexpr int kLargeIcon = 32;
constexpr int kSmallIcon = 16;

// Latin letters whose average width is the horizontal base unit.
constexpr const char* kBaseUnitLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

wxString FromBytes(LPCTSTR psz)
{
    return wxString::FromUTF8(psz ? psz : "");
}

int ScreenPixelsPerInch()
{
    static const int ppi = [] {
        const int measured = wxScreenDC().GetPPI().y;
        return measured > 0 ? measured : 96;
    }();
    return ppi;
}

// As the drawing layer makes fonts: a whole em height in pixels, the template's face mapped.
wxFont MakeDialogFont(const DialogTemplate& dialogTemplate)
{
    const int ppi = ScreenPixelsPerInch();
    const long pixels = std::lround(static_cast<double>(dialogTemplate.nPointSize) * ppi / 72.0);
    wxFontInfo info(static_cast<double>(pixels > 0 ? pixels : 12) * 72.0 / ppi);
    const std::string face = MapFontFace(dialogTemplate.pszFaceName ? dialogTemplate.pszFaceName : "");
    if (face.empty())
        info.Family(wxFONTFAMILY_SWISS);
    else
        info.FaceName(wxString::FromUTF8(face.c_str()));
    return wxFont(info);
}

UINT MouseFlags(const wxMouseEvent& event)
{
    UINT nFlags = 0;
    if (event.LeftIsDown())
        nFlags |= MK_LBUTTON;
    if (event.RightIsDown())
        nFlags |= MK_RBUTTON;
    if (event.MiddleIsDown())
        nFlags |= MK_MBUTTON;
    if (event.ShiftDown())
        nFlags |= MK_SHIFT;
    if (event.ControlDown())
        nFlags |= MK_CONTROL;
    return nFlags;
}

POINT ToPoint(wxPoint point)
{
    return POINT{point.x, point.y};
}

// Where the client area starts on the screen. Before the window is first shown GTK cannot tell, and
// the window's own position stands in: the dialog's OnInitDialog only needs the two directions of
// conversion to agree.
wxPoint ClientOrigin(const wxWindow* pWindow)
{
    return pWindow->IsShownOnScreen() ? pWindow->ClientToScreen(wxPoint(0, 0)) : pWindow->GetPosition();
}

// A control of the dialog, shown or not, as the game sees it through GetDlgItem.
class CDialogItem : public CWnd {
public:
    CDialogItem(int nID, wxWindow* pWindow, const CDialog* pDialog) : m_nID(nID), m_pDialog(pDialog)
    {
        m_hWnd = AfxMakeHwnd(pWindow);
    }

    int GetID() const { return m_nID; }

    BOOL EnableWindow(BOOL bEnable) override
    {
        wxWindow* pWindow = AfxGetWxWindow(this);
        const BOOL bWasDisabled = !pWindow->IsThisEnabled();
        pWindow->Enable(bEnable != FALSE);
        return bWasDisabled;
    }

    // Hidden controls have no place on the screen of their own, so both this and the dialog's
    // ScreenToClient go through the dialog's client origin and undo each other exactly.
    void GetWindowRect(RECT* pRect) const override
    {
        const wxRect rect = AfxGetWxWindow(this)->GetRect();
        const wxPoint origin = ClientOrigin(AfxGetWxWindow(m_pDialog));
        SetRect(pRect, origin.x + rect.x, origin.y + rect.y, origin.x + rect.GetRight() + 1,
            origin.y + rect.GetBottom() + 1);
    }

    void GetClientRect(RECT* pRect) const override
    {
        const wxSize size = AfxGetWxWindow(this)->GetClientSize();
        SetRect(pRect, 0, 0, size.x, size.y);
    }

private:
    int m_nID;
    const CDialog* m_pDialog;
};

// Repaints asked for by threads other than the window's, merged until the window's thread takes them.
struct RepaintChannel {
    std::mutex mutex;
    wxWindow* pWindow = nullptr;  // written on the window's thread, under the mutex
    std::thread::id windowThread;
    bool bQueued = false;
    bool bErase = false;
    bool bWhole = false;
    wxRect rect;

    static void Flush(const std::shared_ptr<RepaintChannel>& pChannel)
    {
        wxWindow* pWindow;
        bool bErase;
        bool bWhole;
        wxRect rect;
        {
            std::lock_guard lock(pChannel->mutex);
            pWindow = pChannel->pWindow;
            bErase = pChannel->bErase;
            bWhole = pChannel->bWhole;
            rect = pChannel->rect;
            pChannel->bQueued = pChannel->bErase = pChannel->bWhole = false;
            pChannel->rect = wxRect();
        }
        if (pWindow)
            pWindow->Refresh(bErase, bWhole ? nullptr : &rect);
    }
};

// The message being handled, so that Default knows what to let through.
struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    bool bDefault = false;
};
} // namespace

class CDialogWindow;

struct CDialog::Impl {
    CDialogWindow* pWindow = nullptr;
    std::vector<std::unique_ptr<CDialogItem>> items;
    std::unique_ptr<CMenu> pSystemMenu;
    std::map<UINT_PTR, std::unique_ptr<wxTimer>> timers;
    std::vector<CurrentMessage*> messages;
    std::shared_ptr<RepaintChannel> pRepaint = std::make_shared<RepaintChannel>();
    HICON hBigIcon = nullptr;
    HICON hSmallIcon = nullptr;
    wxSize clientSize;
    int nResult = IDCANCEL;
    bool bEnded = false;
};

// Holds the keyboard focus for a dialog none of whose controls takes it, as the dialog itself does on
// the original platform, so that Escape and the menu keys reach it. It lies outside the client area.
class CKeySink : public wxWindow {
public:
    explicit CKeySink(wxWindow* pParent) : wxWindow(pParent, wxID_ANY, wxPoint(-4, -4), wxSize(1, 1), wxWANTS_CHARS) {}
    bool AcceptsFocus() const override { return true; }
};

class CDialogWindow : public wxDialog {
public:
    CDialogWindow(CDialog* pOwner, wxWindow* pParent, const DialogTemplate& dialogTemplate)
        : wxDialog(pParent, wxID_ANY, FromBytes(dialogTemplate.pszCaption), wxDefaultPosition,
              wxDefaultSize, StyleOf(dialogTemplate)),
          m_pOwner(pOwner)
    {
        Bind(wxEVT_PAINT, &CDialogWindow::OnPaintEvent, this);
        Bind(wxEVT_MOTION, &CDialogWindow::OnMouse, this);
        Bind(wxEVT_LEFT_UP, &CDialogWindow::OnMouse, this);
        Bind(wxEVT_LEFT_DCLICK, &CDialogWindow::OnMouse, this);
        Bind(wxEVT_CONTEXT_MENU, &CDialogWindow::OnContextMenu, this);
        Bind(wxEVT_CHAR_HOOK, &CDialogWindow::OnCharHook, this);
        Bind(wxEVT_CLOSE_WINDOW, &CDialogWindow::OnCloseEvent, this);
        Bind(wxEVT_BUTTON, &CDialogWindow::OnButton, this);
        Bind(wxEVT_SHOW, &CDialogWindow::OnShowEvent, this);
    }

    // The dialog object goes before this window does (Destroy waits for the next idle time).
    void Detach() { m_pOwner = nullptr; }

    // After the controls, so that a control that takes the focus comes first.
    void CreateKeySink() { m_pKeySink = new CKeySink(this); }

    void FocusKeySinkIfIdle()
    {
        wxWindow* pFocus = FindFocus();
        if (m_pKeySink && (!pFocus || pFocus == this || wxGetTopLevelParent(pFocus) != this))
            m_pKeySink->SetFocus();
    }

    template <typename Handler>
    bool Dispatch(UINT message, WPARAM wParam, Handler handler)
    {
        return DispatchTo(m_pOwner, message, wParam, handler);
    }

    template <typename Handler>
    static bool DispatchTo(CDialog* pOwner, UINT message, WPARAM wParam, Handler handler)
    {
        if (!pOwner)
            return false;
        CurrentMessage current{message, wParam};
        pOwner->m_pImpl->messages.push_back(&current);
        handler(pOwner);
        pOwner->m_pImpl->messages.pop_back();
        return current.bDefault;
    }

    void ShowSystemMenu(wxPoint point)
    {
        if (!m_pOwner || !m_pOwner->m_pImpl->pSystemMenu)
            return;
        // wx item ids must stay below 0x8000, which SC_CLOSE is not: items go by their position.
        const std::vector<MenuItem>& items = m_pOwner->m_pImpl->pSystemMenu->GetItems();
        wxMenu menu;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].nFlags & MF_SEPARATOR)
                menu.AppendSeparator();
            else
                menu.Append(kFirstMenuItem + static_cast<int>(i), FromBytes(items[i].strText));
        }
        const int nChosen = GetPopupMenuSelectionFromUser(menu, point);
        if (nChosen >= kFirstMenuItem && nChosen < kFirstMenuItem + static_cast<int>(items.size()))
            SystemCommand(static_cast<UINT>(items[static_cast<std::size_t>(nChosen - kFirstMenuItem)].nID));
    }

    // As the platform: a system command the handler lets through closes on SC_CLOSE, which a dialog
    // turns into IDCANCEL.
    void SystemCommand(UINT nID)
    {
        const bool bDefault =
            Dispatch(WM_SYSCOMMAND, nID, [nID](CDialog* pDialog) { pDialog->OnSysCommand(nID, 0); });
        if (bDefault && (nID & 0xFFF0) == SC_CLOSE)
            Command(IDCANCEL);
    }

    void Timer(UINT_PTR nIDEvent)
    {
        Dispatch(WM_OTHER, 0, [nIDEvent](CDialog* pDialog) { pDialog->OnTimer(nIDEvent); });
    }

    void Command(int nID)
    {
        Dispatch(WM_COMMAND, static_cast<WPARAM>(nID),
            [nID](CDialog* pDialog) { pDialog->OnCommand(static_cast<WPARAM>(nID), 0); });
    }

private:
    static long StyleOf(const DialogTemplate& dialogTemplate)
    {
        long style = 0;
        if ((dialogTemplate.dwStyle & WS_CAPTION) == WS_CAPTION)
            style |= wxCAPTION;
        if (dialogTemplate.dwStyle & WS_SYSMENU)
            style |= wxSYSTEM_MENU | wxCLOSE_BOX;
        // A window with its own taskbar button is nobody's transient.
        if (dialogTemplate.dwExStyle & WS_EX_APPWINDOW)
            style |= wxDIALOG_NO_PARENT;
        return style;
    }

    void OnPaintEvent(wxPaintEvent& event)
    {
        if (Dispatch(WM_PAINT, 0, [](CDialog* pDialog) { pDialog->OnPaint(); }))
            event.Skip();
    }

    void OnMouse(wxMouseEvent& event)
    {
        const UINT nFlags = MouseFlags(event);
        const POINT point = ToPoint(event.GetPosition());
        bool bDefault = true;
        if (event.GetEventType() == wxEVT_MOTION)
            bDefault = Dispatch(WM_OTHER, 0, [&](CDialog* pDialog) { pDialog->OnMouseMove(nFlags, point); });
        else if (event.GetEventType() == wxEVT_LEFT_UP)
            bDefault = Dispatch(WM_OTHER, 0, [&](CDialog* pDialog) { pDialog->OnLButtonUp(nFlags, point); });
        else if (event.GetEventType() == wxEVT_LEFT_DCLICK)
            bDefault = Dispatch(WM_OTHER, 0, [&](CDialog* pDialog) { pDialog->OnLButtonDblClk(nFlags, point); });
        if (bDefault)
            event.Skip();
    }

    void OnContextMenu(wxContextMenuEvent& event)
    {
        wxPoint point = event.GetPosition();
        point = point == wxDefaultPosition ? wxPoint(0, 0) : ScreenToClient(point);
        ShowSystemMenu(point);
    }

    void OnCharHook(wxKeyEvent& event)
    {
        const int key = event.GetKeyCode();
        if (key == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE) {
            Command(IDCANCEL);
            return;
        }
        if (key == WXK_MENU || (key == WXK_F10 && event.GetModifiers() == wxMOD_SHIFT)) {
            ShowSystemMenu(wxPoint(0, 0));
            return;
        }
        event.Skip();
    }

    void OnCloseEvent(wxCloseEvent& event)
    {
        if (event.CanVeto())
            event.Veto();
        SystemCommand(SC_CLOSE);
    }

    void OnButton(wxCommandEvent& event) { Command(event.GetId()); }

    // Under GTK a dialog sized before it is shown can stay 1 x 1 under Xvfb.
    void OnShowEvent(wxShowEvent& event)
    {
        if (event.IsShown() && m_pOwner) {
            SetClientSize(m_pOwner->m_pImpl->clientSize);
            CallAfter([this] { FocusKeySinkIfIdle(); });
        }
        event.Skip();
    }

    CDialog* m_pOwner;
    CKeySink* m_pKeySink = nullptr;
};

namespace {
class CDialogTimer : public wxTimer {
public:
    CDialogTimer(CDialogWindow* pWindow, UINT_PTR nIDEvent) : m_pWindow(pWindow), m_nIDEvent(nIDEvent) {}

    void Notify() override
    {
        m_pWindow->Timer(m_nIDEvent);
    }

private:
    CDialogWindow* m_pWindow;
    UINT_PTR m_nIDEvent;
};

wxWindow* CreateItem(wxWindow* pParent, const DialogItemTemplate& item, RECT rc)
{
    const wxPoint position(rc.left, rc.top);
    const wxSize size(rc.right - rc.left, rc.bottom - rc.top);
    wxWindow* pWindow = nullptr;
    switch (item.kind) {
    case DialogItemKind::PushButton: {
        auto* pButton = new wxButton(pParent, item.nID, FromBytes(item.pszText), position, size);
        if (item.dwStyle & BS_DEFPUSHBUTTON)
            pButton->SetDefault();
        pWindow = pButton;
        break;
    }
    case DialogItemKind::Static: {
        long style = wxST_NO_AUTORESIZE;
        if (item.dwStyle & SS_SUNKEN)
            style |= wxBORDER_SUNKEN;
        else if (item.dwStyle & WS_BORDER)
            style |= wxBORDER_SIMPLE;
        auto* pText = new wxStaticText(pParent, item.nID, wxString(), position, size, style);
        if (item.dwStyle & SS_NOPREFIX)
            pText->SetLabelText(FromBytes(item.pszText));
        else
            pText->SetLabel(FromBytes(item.pszText));
        pWindow = pText;
        break;
    }
    case DialogItemKind::Icon: {
        // An icon control takes the size of its picture, whatever the template says.
        wxBitmap bitmap;
        if (HICON hIcon = AfxLoadIcon(item.nIconID))
            bitmap = wxBitmap(hIcon->bundle.GetIcon(wxSize(kLargeIcon, kLargeIcon)));
        pWindow = new wxStaticBitmap(pParent, item.nID, bitmap, position, wxSize(kLargeIcon, kLargeIcon));
        break;
    }
    }
    pWindow->Enable(!(item.dwStyle & WS_DISABLED));
    pWindow->Show((item.dwStyle & WS_VISIBLE) != 0);
    return pWindow;
}
} // namespace

int GetSystemMetrics(int nIndex)
{
    switch (nIndex) {
    case SM_CXICON:
    case SM_CYICON:
        return kLargeIcon;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return kSmallIcon;
    default:
        return 0;
    }
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd), m_pImpl(std::make_unique<Impl>())
{
}

CDialog::~CDialog()
{
    DestroyWindow();
}

INT_PTR CDialog::DoModal()
{
    const DialogTemplate* pTemplate = AfxFindDialogTemplate(m_nIDTemplate);
    if (!pTemplate || !wxTheApp || m_pImpl->pWindow)
        return -1;

    // Without a parent a dialog belongs to the main window, unless it is one with its own taskbar button.
    wxWindow* pParent = AfxGetWxWindow(m_pParentWnd);
    if (!pParent && !(pTemplate->dwExStyle & WS_EX_APPWINDOW) && AfxGetApp() && AfxGetApp()->m_pMainWnd != this)
        pParent = AfxGetWxWindow(AfxGetApp()->m_pMainWnd);

    auto* pWindow = new CDialogWindow(this, pParent, *pTemplate);
    m_pImpl->pWindow = pWindow;
    m_hWnd = AfxMakeHwnd(pWindow);
    {
        std::lock_guard lock(m_pImpl->pRepaint->mutex);
        m_pImpl->pRepaint->pWindow = pWindow;
        m_pImpl->pRepaint->windowThread = std::this_thread::get_id();
    }
    m_pImpl->bEnded = false;
    m_pImpl->nResult = IDCANCEL;

    const wxFont font = MakeDialogFont(*pTemplate);
    pWindow->SetFont(font);
    int nLettersWidth = 0;
    int nHeight = 0;
    pWindow->GetTextExtent(kBaseUnitLetters, &nLettersWidth, &nHeight, nullptr, nullptr, &font);
    const DialogBaseUnits units = BaseUnitsFromFont(nLettersWidth, nHeight);

    m_pImpl->clientSize =
        wxSize(DialogUnitsToPixelsX(pTemplate->cx, units), DialogUnitsToPixelsY(pTemplate->cy, units));
    pWindow->SetClientSize(m_pImpl->clientSize);
    for (const DialogItemTemplate& item : pTemplate->items) {
        wxWindow* pItem = CreateItem(pWindow, item, DialogItemRect(item.x, item.y, item.cx, item.cy, units));
        m_pImpl->items.push_back(std::make_unique<CDialogItem>(item.nID, pItem, this));
    }
    pWindow->CreateKeySink();
    if (pTemplate->dwStyle & WS_SYSMENU) {
        m_pImpl->pSystemMenu = std::make_unique<CMenu>();
        m_pImpl->pSystemMenu->AppendMenu(MF_STRING, SC_CLOSE, "閉じる(&C)");
    }

    OnInitDialog();
    pWindow->CentreOnParent();

    const int nResult = m_pImpl->bEnded ? m_pImpl->nResult : pWindow->ShowModal();
    DestroyWindow();
    return nResult;
}

void CDialog::EndDialog(int nResult)
{
    m_pImpl->nResult = nResult;
    m_pImpl->bEnded = true;
    if (m_pImpl->pWindow && m_pImpl->pWindow->IsModal())
        m_pImpl->pWindow->EndModal(nResult);
}

BOOL CDialog::OnInitDialog()
{
    DoDataExchange(nullptr);
    return TRUE;
}

void CDialog::OnOK()
{
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::DestroyWindow()
{
    CDialogWindow* pWindow = m_pImpl->pWindow;
    if (!pWindow)
        return FALSE;
    m_pImpl->timers.clear();
    {
        std::lock_guard lock(m_pImpl->pRepaint->mutex);
        m_pImpl->pRepaint->pWindow = nullptr;
    }
    m_pImpl->items.clear();
    m_pImpl->pSystemMenu.reset();
    m_pImpl->pWindow = nullptr;
    m_hWnd = nullptr;
    pWindow->Detach();
    pWindow->Destroy();
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::InvalidateRect(const RECT* pRect, BOOL bErase)
{
    RepaintChannel& channel = *m_pImpl->pRepaint;
    wxRect rect;
    if (pRect)
        rect = wxRect(wxPoint(pRect->left, pRect->top), wxPoint(pRect->right - 1, pRect->bottom - 1));
    bool bQueue = false;
    {
        std::lock_guard lock(channel.mutex);
        if (!channel.pWindow)
            return TRUE;
        if (std::this_thread::get_id() == channel.windowThread) {
            channel.pWindow->Refresh(bErase != FALSE, pRect ? &rect : nullptr);
            return TRUE;
        }
        if (pRect && !channel.bWhole)
            channel.rect = channel.rect.IsEmpty() ? rect : channel.rect.Union(rect);
        else
            channel.bWhole = true;
        channel.bErase = channel.bErase || bErase;
        bQueue = !std::exchange(channel.bQueued, true);
    }
    if (bQueue && wxTheApp)
        wxTheApp->CallAfter([pChannel = m_pImpl->pRepaint] { RepaintChannel::Flush(pChannel); });
    return TRUE;
}

CWnd* CDialog::GetDlgItem(int nID) const
{
    for (const std::unique_ptr<CDialogItem>& pItem : m_pImpl->items) {
        if (pItem->GetID() == nID)
            return pItem.get();
    }
    return nullptr;
}

BOOL CDialog::EnableWindow(BOOL bEnable)
{
    if (!m_pImpl->pWindow)
        return CWnd::EnableWindow(bEnable);
    const BOOL bWasDisabled = !m_pImpl->pWindow->IsThisEnabled();
    m_pImpl->pWindow->Enable(bEnable != FALSE);
    return bWasDisabled;
}

void CDialog::GetWindowRect(RECT* pRect) const
{
    if (!m_pImpl->pWindow)
        return CWnd::GetWindowRect(pRect);
    const wxRect rect = m_pImpl->pWindow->GetScreenRect();
    SetRect(pRect, rect.x, rect.y, rect.GetRight() + 1, rect.GetBottom() + 1);
}

void CDialog::GetClientRect(RECT* pRect) const
{
    if (!m_pImpl->pWindow)
        return CWnd::GetClientRect(pRect);
    const wxSize size = m_pImpl->pWindow->GetClientSize();
    SetRect(pRect, 0, 0, size.x, size.y);
}

void CDialog::ScreenToClient(RECT* pRect) const
{
    if (!m_pImpl->pWindow || !pRect)
        return;
    const wxPoint origin = ClientOrigin(m_pImpl->pWindow);
    OffsetRect(pRect, -origin.x, -origin.y);
}

BOOL CDialog::IsIconic() const
{
    return m_pImpl->pWindow && m_pImpl->pWindow->IsIconized();
}

CMenu* CDialog::GetSystemMenu(BOOL bRevert)
{
    if (!m_pImpl->pSystemMenu)
        return nullptr;
    if (bRevert) {
        m_pImpl->pSystemMenu = std::make_unique<CMenu>();
        m_pImpl->pSystemMenu->AppendMenu(MF_STRING, SC_CLOSE, "閉じる(&C)");
        return nullptr;
    }
    return m_pImpl->pSystemMenu.get();
}

UINT_PTR CDialog::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC)
{
    if (!m_pImpl->pWindow)
        return 0;
    auto pTimer = std::make_unique<CDialogTimer>(m_pImpl->pWindow, nIDEvent);
    pTimer->Start(static_cast<int>(nElapse));
    m_pImpl->timers[nIDEvent] = std::move(pTimer);
    // The platform answers a non-zero id; timer 0 is a valid event id all the same.
    return nIDEvent ? nIDEvent : 1;
}

BOOL CDialog::KillTimer(UINT_PTR nIDEvent)
{
    return m_pImpl->timers.erase(nIDEvent) ? TRUE : FALSE;
}

LRESULT CDialog::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETICON)
        return reinterpret_cast<LRESULT>(SetIcon(reinterpret_cast<HICON>(lParam), wParam == ICON_BIG));
    return 0;
}

HICON CDialog::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    HICON& hSlot = bBigIcon ? m_pImpl->hBigIcon : m_pImpl->hSmallIcon;
    HICON hOld = std::exchange(hSlot, hIcon);
    if (m_pImpl->pWindow) {
        wxIconBundle bundle;
        if (m_pImpl->hBigIcon)
            bundle.AddIcon(m_pImpl->hBigIcon->bundle.GetIcon(wxSize(kLargeIcon, kLargeIcon)));
        if (m_pImpl->hSmallIcon)
            bundle.AddIcon(m_pImpl->hSmallIcon->bundle.GetIcon(wxSize(kSmallIcon, kSmallIcon)));
        m_pImpl->pWindow->SetIcons(bundle);
    }
    return hOld;
}

LRESULT CDialog::Default()
{
    if (!m_pImpl->messages.empty())
        m_pImpl->messages.back()->bDefault = true;
    return 0;
}

void CDialog::OnSysCommand(UINT, LPARAM)
{
    Default();
}

void CDialog::OnPaint()
{
    Default();
}

HCURSOR CDialog::OnQueryDragIcon()
{
    return nullptr;
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM)
{
    switch (static_cast<int>(wParam & 0xFFFF)) {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}

void CDialog::OnLButtonDblClk(UINT, POINT)
{
    Default();
}

void CDialog::OnLButtonUp(UINT, POINT)
{
    Default();
}

void CDialog::OnMouseMove(UINT, POINT)
{
    Default();
}

void CDialog::OnTimer(UINT_PTR)
{
    Default();
}
