// The one application object, constructed before the entry point runs.
#include "app/GameApp.h"

#include "app/CommandLine.h"
#include "app/GameDlg.h"
#include "app/Resource.h"

#include <iostream>

CGameApp theApp;

CGameApp::CGameApp()
{
    RegisterResources();
}

std::optional<int> CGameApp::HandleCommandLine(int argc, char** argv)
{
    const std::size_t nArgs = argc > 1 ? static_cast<std::size_t>(argc - 1) : 0;
    return RunCommandLine(std::span<const char* const>(argv + 1, nArgs), std::cout, std::cerr);
}

BOOL CGameApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControls();

    {
        CGameDlg dlg;
        m_pMainWnd = &dlg;
        dlg.DoModal();
    }
    m_pMainWnd = nullptr;
    // The dialog has closed: end the program rather than start the application's message loop.
    return FALSE;
}
