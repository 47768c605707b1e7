// CDialogItem's window operations and the client origin they share with the dialog.
#include "core/window/DialogItem.h"

#include "core/Rect.h"
#include "core/draw/WxHandles.h"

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
