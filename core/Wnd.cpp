// The do-nothing window: a missing control, an empty rectangle, a repaint that goes nowhere.
#include "core/Wnd.h"

BOOL CWnd::InvalidateRect(const RECT*, BOOL)
{
    return TRUE;
}

BOOL CWnd::PostMessage(UINT, WPARAM, LPARAM)
{
    return FALSE;
}

CWnd* CWnd::GetDlgItem(int) const
{
    return nullptr;
}

BOOL CWnd::EnableWindow(BOOL)
{
    return FALSE;
}

void CWnd::GetWindowRect(RECT* pRect) const
{
    SetRectEmpty(pRect);
}

void CWnd::GetClientRect(RECT* pRect) const
{
    SetRectEmpty(pRect);
}

void CWnd::ScreenToClient(RECT*) const {}

BOOL CWnd::IsIconic() const
{
    return FALSE;
}
