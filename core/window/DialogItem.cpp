// CDialogItem's window operations and the client origin they share with the dialog.
#include "core/window/DialogItem.h"

#include "core/Rect.h"
#include "core/draw/WxHandles.h"

#include <utility>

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

// A static's one-pixel border, plain or sunken, lies inside its rectangle, as on the original platform.
CDialogItem::CDialogItem(const DialogItemTemplate& item, const RECT& rc, const CDialog* pDialog)
    : m_nID(item.nID), m_pDialog(pDialog), m_rcHidden(rc),
      m_nHiddenBorder(item.kind == DialogItemKind::Static && (item.dwStyle & (WS_BORDER | SS_SUNKEN)) ? 1 : 0),
      m_bHiddenEnabled(!(item.dwStyle & WS_DISABLED))
{
}

BOOL CDialogItem::EnableWindow(BOOL bEnable)
{
    wxWindow* pWindow = AfxGetWxWindow(this);
    if (!pWindow)
        return !std::exchange(m_bHiddenEnabled, bEnable != FALSE);
    const BOOL bWasDisabled = !pWindow->IsThisEnabled();
    pWindow->Enable(bEnable != FALSE);
    return bWasDisabled;
}

// Hidden controls have no place on the screen of their own, so this and the dialog's ScreenToClient
// both go through the dialog's client origin and undo each other exactly.
void CDialogItem::GetWindowRect(RECT* pRect) const
{
    const wxWindow* pWindow = AfxGetWxWindow(this);
    const wxRect rect = pWindow ? pWindow->GetRect()
                                : wxRect(wxPoint(m_rcHidden.left, m_rcHidden.top),
                                      wxPoint(m_rcHidden.right - 1, m_rcHidden.bottom - 1));
    const wxPoint origin = ClientOrigin(AfxGetWxWindow(m_pDialog));
    SetRect(pRect, origin.x + rect.x, origin.y + rect.y, origin.x + rect.GetRight() + 1,
        origin.y + rect.GetBottom() + 1);
}

void CDialogItem::GetClientRect(RECT* pRect) const
{
    if (const wxWindow* pWindow = AfxGetWxWindow(this)) {
        const wxSize size = pWindow->GetClientSize();
        SetRect(pRect, 0, 0, size.x, size.y);
        return;
    }
    SetRect(pRect, 0, 0, m_rcHidden.right - m_rcHidden.left - 2 * m_nHiddenBorder,
        m_rcHidden.bottom - m_rcHidden.top - 2 * m_nHiddenBorder);
}
