// CWinApp: the one global application object. The entry point (AfxWinMain) opens the display, runs its
// InitInstance and ends the program when that returns FALSE, as a dialog-based program does.
#pragma once

#include "core/String.h"
#include "core/Types.h"
#include "core/Wnd.h"

#include <optional>

constexpr UINT ID_HELP = 0xE146;

class CWinApp {
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    // Sees the arguments before the display is opened; an exit status ends the program there, with no
    // window. By default the toolkit has them.
    virtual std::optional<int> HandleCommandLine(int argc, char** argv);
    // TRUE would mean "run the application's message loop"; a dialog-based program returns FALSE.
    virtual BOOL InitInstance();
    // Routed from ID_HELP; there is no help file, so it shows nothing.
    void OnHelp();

    HICON LoadIcon(UINT nIDResource) const;
    // Kept for the start-up sequence; GTK draws its own controls.
    BOOL Enable3dControls() { return TRUE; }

    CWnd* m_pMainWnd = nullptr;
    CString m_strAppName;
    // The name the desktop knows the program by, its menu entry's id; the running windows carry it
    // (WM_CLASS, the Wayland app id) so that the desktop matches them to the entry. Set before
    // AfxWinMain; none leaves the toolkit's default, the program file's name.
    LPCTSTR m_pszAppID = nullptr;
    // The text domain of the program's own messages and the folder of its catalogues (see
    // core/Translate.h), bound before the command line is seen. No domain, no translations.
    LPCTSTR m_pszTextDomain = nullptr;
    CString m_strLocaleDir;
};

// Null before the application object is constructed and after it is destroyed.
CWinApp* AfxGetApp();

// Kept for the start-up sequence; there are no embedded controls to host.
inline void AfxEnableControlContainer() {}

// Says in one line on stderr when there is no display, and exits non-zero then.
int AfxWinMain(int argc, char** argv);
