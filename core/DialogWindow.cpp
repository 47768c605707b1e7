// The dialog's wx window: built from its template, and turning wx events into the dialog's handlers
// the way the original platform sends its messages.
#include "core/DialogWindow.h"

#include "core/DialogUnits.h"
#include "core/FontFace.h"
#include "core/Icon.h"
#include "core/WxHandles.h"

#include <wx/button.h>
#include <wx/dcscreen.h>
#include <wx/menu.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <cmath>
#include <string>

namespace {

constexpr int kFirstMenuItem = 100;

// Latin letters whose average width is the horizontal base unit.
constexpr const char* kBaseUnitLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

wxString FromBytes(LPCTSTR psz)
{
    return wxString::FromUTF8(psz ? psz : "");
}

// As the drawing layer makes fonts: a whole em height in pixels, the template's face mapped.
wxFont MakeDialogFont(const DialogTemplate& dialogTemplate)
{
    static const int ppi = [] {
        const int measured = wxScreenDC().GetPPI().y;
        return measured > 0 ? measured : 96;
    }();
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

long StyleOf(const DialogTemplate& dialogTemplate)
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
            bitmap = wxBitmap(hIcon->bundle.GetIcon(wxSize(kLargeIconSize, kLargeIconSize)));
        pWindow = new wxStaticBitmap(pParent, item.nID, bitmap, position, wxSize(kLargeIconSize, kLargeIconSize));
        break;
    }
    }
    pWindow->Enable(!(item.dwStyle & WS_DISABLED));
    pWindow->Show((item.dwStyle & WS_VISIBLE) != 0);
    return pWindow;
}

} // namespace

// Before the window is first shown GTK cannot tell, and the window's own position stands in: the
// dialog's OnInitDialog only needs the two directions of conversion to agree.
wxPoint ClientOrigin(const wxWindow* pWindow)
{
    return pWindow->IsShownOnScreen() ? pWindow->ClientToScreen(wxPoint(0, 0)) : pWindow->GetPosition();
}

CDialogItem::CDialogItem(int nID, wxWindow* pWindow, const CDialog* pDialog) : m_nID(nID), m_pDialog(pDialog)
{
    m_hWnd = AfxMakeHwnd(pWindow);
}

BOOL CDialogItem::EnableWindow(BOOL bEnable)
{
    wxWindow* pWindow = AfxGetWxWindow(this);
    const BOOL bWasDisabled = !pWindow->IsThisEnabled();
    pWindow->Enable(bEnable != FALSE);
    return bWasDisabled;
}

// Hidden controls have no place on the screen of their own, so this and the dialog's ScreenToClient
// both go through the dialog's client origin and undo each other exactly.
void CDialogItem::GetWindowRect(RECT* pRect) const
{
    const wxRect rect = AfxGetWxWindow(this)->GetRect();
    const wxPoint origin = ClientOrigin(AfxGetWxWindow(m_pDialog));
    SetRect(pRect, origin.x + rect.x, origin.y + rect.y, origin.x + rect.GetRight() + 1,
        origin.y + rect.GetBottom() + 1);
}

void CDialogItem::GetClientRect(RECT* pRect) const
{
    const wxSize size = AfxGetWxWindow(this)->GetClientSize();
    SetRect(pRect, 0, 0, size.x, size.y);
}

void RepaintChannel::Flush(const std::shared_ptr<RepaintChannel>& pChannel)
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

// Holds the keyboard focus for a dialog none of whose controls takes it, as the dialog itself does on
// the original platform, so that Escape and the menu keys reach it. It lies outside the client area.
class CKeySink : public wxWindow {
public:
    explicit CKeySink(wxWindow* pParent) : wxWindow(pParent, wxID_ANY, wxPoint(-4, -4), wxSize(1, 1), wxWANTS_CHARS)
    {
    }
    bool AcceptsFocus() const override { return true; }
};

CDialogWindow::CDialogWindow(CDialog* pOwner, wxWindow* pParent, const DialogTemplate& dialogTemplate)
    : wxDialog(pParent, wxID_ANY, FromBytes(dialogTemplate.pszCaption), wxDefaultPosition, wxDefaultSize,
          StyleOf(dialogTemplate)),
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

void CDialogWindow::Build(const DialogTemplate& dialogTemplate)
{
    CDialog::Impl& impl = *m_pOwner->m_pImpl;
    const wxFont font = MakeDialogFont(dialogTemplate);
    SetFont(font);
    int nLettersWidth = 0;
    int nHeight = 0;
    GetTextExtent(kBaseUnitLetters, &nLettersWidth, &nHeight, nullptr, nullptr, &font);
    const DialogBaseUnits units = BaseUnitsFromFont(nLettersWidth, nHeight);

    impl.clientSize = wxSize(
        DialogUnitsToPixelsX(dialogTemplate.cx, units), DialogUnitsToPixelsY(dialogTemplate.cy, units));
    SetClientSize(impl.clientSize);
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        wxWindow* pItem = CreateItem(this, item, DialogItemRect(item.x, item.y, item.cx, item.cy, units));
        // The template's font is every control's, as DS_SETFONT makes it on the original platform.
        pItem->SetFont(font);
        impl.items.push_back(std::make_unique<CDialogItem>(item.nID, pItem, m_pOwner));
    }
    // After the controls, so that a control that takes the focus comes first.
    m_pKeySink = new CKeySink(this);
}

template <typename Handler>
bool CDialogWindow::Dispatch(Handler handler)
{
    CDialog* pOwner = m_pOwner;
    if (!pOwner)
        return false;
    CurrentMessage current;
    pOwner->m_pImpl->messages.push_back(&current);
    handler(pOwner);
    pOwner->m_pImpl->messages.pop_back();
    return current.bDefault;
}

void CDialogWindow::ShowSystemMenu(wxPoint point)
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
void CDialogWindow::SystemCommand(UINT nID)
{
    const bool bDefault = Dispatch([nID](CDialog* pDialog) { pDialog->OnSysCommand(nID, 0); });
    if (bDefault && (nID & 0xFFF0) == SC_CLOSE)
        Command(IDCANCEL);
}

void CDialogWindow::Command(int nID)
{
    Dispatch([nID](CDialog* pDialog) { pDialog->OnCommand(static_cast<WPARAM>(nID), 0); });
}

void CDialogWindow::Timer(UINT_PTR nIDEvent)
{
    Dispatch([nIDEvent](CDialog* pDialog) { pDialog->OnTimer(nIDEvent); });
}

void CDialogWindow::FocusKeySinkIfIdle()
{
    wxWindow* pFocus = FindFocus();
    if (m_pKeySink && (!pFocus || pFocus == this || wxGetTopLevelParent(pFocus) != this))
        m_pKeySink->SetFocus();
}

void CDialogWindow::OnPaintEvent(wxPaintEvent& event)
{
    if (Dispatch([](CDialog* pDialog) { pDialog->OnPaint(); }))
        event.Skip();
}

void CDialogWindow::OnMouse(wxMouseEvent& event)
{
    const UINT nFlags = MouseFlags(event);
    const POINT point{event.GetPosition().x, event.GetPosition().y};
    bool bDefault = true;
    if (event.GetEventType() == wxEVT_MOTION)
        bDefault = Dispatch([&](CDialog* pDialog) { pDialog->OnMouseMove(nFlags, point); });
    else if (event.GetEventType() == wxEVT_LEFT_UP)
        bDefault = Dispatch([&](CDialog* pDialog) { pDialog->OnLButtonUp(nFlags, point); });
    else if (event.GetEventType() == wxEVT_LEFT_DCLICK)
        bDefault = Dispatch([&](CDialog* pDialog) { pDialog->OnLButtonDblClk(nFlags, point); });
    if (bDefault)
        event.Skip();
}

// A right click; the keys for the menu come through OnCharHook.
void CDialogWindow::OnContextMenu(wxContextMenuEvent& event)
{
    wxPoint point = event.GetPosition();
    point = point == wxDefaultPosition ? wxPoint(0, 0) : ScreenToClient(point);
    ShowSystemMenu(point);
}

void CDialogWindow::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_ESCAPE) {
        Command(IDCANCEL);
        return;
    }
    if (key == WXK_MENU || (key == WXK_F10 && event.GetModifiers() == wxMOD_SHIFT)) {
        ShowSystemMenu(wxPoint(0, 0));
        return;
    }
    event.Skip();
}

// The close box sends the system command Close, as on the original platform.
void CDialogWindow::OnCloseEvent(wxCloseEvent& event)
{
    if (event.CanVeto())
        event.Veto();
    SystemCommand(SC_CLOSE);
}

void CDialogWindow::OnButton(wxCommandEvent& event)
{
    Command(event.GetId());
}

// Under GTK a dialog sized before it is shown can stay 1 x 1 under Xvfb.
void CDialogWindow::OnShowEvent(wxShowEvent& event)
{
    if (event.IsShown() && m_pOwner) {
        SetClientSize(m_pOwner->m_pImpl->clientSize);
        CallAfter([this] { FocusKeySinkIfIdle(); });
    }
    event.Skip();
}
