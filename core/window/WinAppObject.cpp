// The application object itself, the same with or without a toolkit.
#include "core/window/WinApp.h"

#include "core/window/Icon.h"

namespace {
CWinApp* g_pApp = nullptr;
} // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_strAppName(lpszAppName)
{
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    if (g_pApp == this)
        g_pApp = nullptr;
}

std::optional<int> CWinApp::HandleCommandLine(int, char**)
{
    return std::nullopt;
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

void CWinApp::OnHelp() {}

HICON CWinApp::LoadIcon(UINT nIDResource) const
{
    return AfxLoadIcon(nIDResource);
}

CWinApp* AfxGetApp()
{
    return g_pApp;
}
