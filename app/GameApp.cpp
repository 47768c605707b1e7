// The one application object, constructed before the entry point runs.
#include "app/GameApp.h"

#include "app/GameDlg.h"
#include "app/Resource.h"

CGameApp theApp;

CGameApp::CGameApp()
{
    RegisterResources();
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
