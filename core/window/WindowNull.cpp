// The do-nothing window back end: CDialog as it is before DoModal makes a window, for programs that
// run the game's window logic without a toolkit or a display (the main dialog's input tests). A
// dialog never gets a window here: DoModal answers -1, and every window operation does what the
// do-nothing CWnd does. Icons are never loaded.
#include "core/window/Dialog.h"
#include "core/window/Icon.h"
#include "core/window/SystemParameters.h"

#include <utility>

struct CDialog::Impl {
    HICON hBigIcon = nullptr;
    HICON hSmallIcon = nullptr;
};

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd), m_pImpl(std::make_unique<Impl>())
{
}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal()
{
    return -1;
}

void CDialog::EndDialog(int) {}

BOOL CDialog::DestroyWindow()
{
    return FALSE;
}

BOOL CDialog::InvalidateRect(const RECT*, BOOL)
{
    return TRUE;
}

CWnd* CDialog::GetDlgItem(int) const
{
    return nullptr;
}

BOOL CDialog::EnableWindow(BOOL bEnable)
{
    return CWnd::EnableWindow(bEnable);
}

void CDialog::GetWindowRect(RECT* pRect) const
{
    CWnd::GetWindowRect(pRect);
}

void CDialog::GetClientRect(RECT* pRect) const
{
    CWnd::GetClientRect(pRect);
}

void CDialog::ScreenToClient(RECT*) const {}

BOOL CDialog::IsIconic() const
{
    return FALSE;
}

CMenu* CDialog::GetSystemMenu(BOOL)
{
    return nullptr;
}

UINT_PTR CDialog::SetTimer(UINT_PTR, UINT, TIMERPROC)
{
    return 0;
}

BOOL CDialog::KillTimer(UINT_PTR)
{
    return FALSE;
}

HICON CDialog::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    return std::exchange(bBigIcon ? m_pImpl->hBigIcon : m_pImpl->hSmallIcon, hIcon);
}

LRESULT CDialog::Default()
{
    return 0;
}

void AfxRegisterIcon(UINT, const char* const*, const char* const*, std::span<const IconPng>) {}

HICON AfxLoadIcon(UINT)
{
    return nullptr;
}

BOOL SystemParametersInfo(UINT uiAction, UINT, void* pvParam, UINT)
{
    if (uiAction != SPI_GETHIGHCONTRAST || !pvParam)
        return FALSE;
    auto* pHighContrast = static_cast<HIGHCONTRAST*>(pvParam);
    pHighContrast->dwFlags = 0;
    pHighContrast->lpszDefaultScheme = nullptr;
    return TRUE;
}

SHORT GetKeyState(int)
{
    return 0;
}

BOOL CDialog::PostMessage(UINT, WPARAM, LPARAM)
{
    return FALSE;
}

void CDialog::DragAcceptFiles(BOOL) {}
