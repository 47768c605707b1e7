// What CDialog does for a message its dialog does not handle, the messages it answers itself and the
// system metrics: the same with or without a toolkit, so shared by the wx window layer and its
// do-nothing stand-in.
#include "core/window/Dialog.h"

#include "core/window/Icon.h"

int GetSystemMetrics(int nIndex)
{
    switch (nIndex) {
    case SM_CXICON:
    case SM_CYICON:
        return kLargeIconSize;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return kSmallIconSize;
    default:
        return 0;
    }
}

LRESULT CDialog::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SETICON)
        return reinterpret_cast<LRESULT>(SetIcon(reinterpret_cast<HICON>(lParam), wParam == ICON_BIG));
    return 0;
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

void CDialog::DoDataExchange(CDataExchange*) {}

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

void CDialog::OnLButtonDown(UINT, POINT)
{
    Default();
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

void CDialog::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CDialog::OnTimer(UINT_PTR)
{
    Default();
}

void CDialog::OnSysColorChange()
{
    Default();
}
void CDialog::OnInitMenuPopup(CMenu*, UINT, BOOL) {}

// A dialog of real controls draws nothing of its own: the toolkit describes its controls.
std::vector<AccessibleItem> CDialog::GetAccessibleItems()
{
    return {};
}

void CDialog::OnAccessibleAction(const AccessibleAction&) {}

void CDialog::OnDropFiles(HDROP hDropInfo)
{
    DragFinish(hDropInfo);
}
