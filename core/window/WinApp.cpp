// The entry point: wxWidgets is started, the application's InitInstance runs the game's dialog, and
// the program ends when it returns.
#include "core/window/WinApp.h"

#include "core/Translate.h"
#include "core/window/Icon.h"
#include "core/draw/DcWx.h"
#include "core/window/NativeDialogs.h"
#include "core/window/ProgramEnd.h"
#include "core/Thread.h"

#include <glib.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace {
// The toolkit's side of the application: it only has to be there; CWinApp does the work.
class CToolkitApp : public wxApp {
public:
    // The game takes no command line, so the toolkit's own parsing is skipped.
    bool OnInit() override { return true; }
    // A dialog is laid out as its template says, as on the original platform, which mirrors one only
    // when the template asks. Left to wx, every window asks the locale, and the first ask builds wx's
    // whole language table: milliseconds of the launch.
    wxLayoutDirection GetLayoutDirection() const override { return wxLayout_LeftToRight; }
};

bool HasDisplay()
{
    for (const char* pszName : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* pszValue = std::getenv(pszName);
        if (pszValue && *pszValue)
            return true;
    }
    return false;
}

// A failed toolkit check is a bug of ours; it is reported on stderr rather than in a box mid-game.
void ReportAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    std::fprintf(stderr, AfxTranslate("twinflip: wx assertion %s failed in %s (%s:%d): %s\n"), cond.utf8_str().data(),
        func.utf8_str().data(), file.utf8_str().data(), line, msg.utf8_str().data());
}
} // namespace

int AfxWinMain(int argc, char** argv)
{
    // The user's language for GTK's own texts and ours, the help text included (GTK leaves the locale
    // to wx, which leaves it alone); numbers keep the C formatting the game has always had.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    CWinApp* pApp = AfxGetApp();
    if (!pApp) {
        std::fputs("twinflip: no application object\n", stderr);
        return 1;
    }
    if (pApp->m_pszTextDomain && *pApp->m_pszTextDomain)
        AfxBindTranslations(pApp->m_pszTextDomain, pApp->m_strLocaleDir);
    if (const std::optional<int> nExitCode = pApp->HandleCommandLine(argc, argv))
        return *nExitCode;
    if (!HasDisplay()) {
        std::fputs(AfxTranslate("twinflip: no display to show the window on (DISPLAY is not set)\n"), stderr);
        return 1;
    }
    // GTK's program name, which it gives to a Wayland window as its app id; set before the toolkit
    // starts, which would take the program file's name.
    if (pApp->m_pszAppID && *pApp->m_pszAppID)
        g_set_prgname(pApp->m_pszAppID);
    // wx owns its application object and deletes it when it cleans up.
    wxApp::SetInstance(new CToolkitApp);
    // wx gives each top-level window its WM_CLASS from these.
    if (pApp->m_pszAppID && *pApp->m_pszAppID) {
        wxTheApp->SetAppName(pApp->m_pszAppID);
        wxTheApp->SetClassName(pApp->m_pszAppID);
    }
    bool bStarted;
    {
        // The toolkit's own complaint would be a second line; ours says it all.
        wxLogNull noLog;
        bStarted = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    }
    if (!bStarted) {
        const char* pszDisplay = std::getenv("DISPLAY");
        std::fprintf(stderr, AfxTranslate("twinflip: cannot open the display %s\n"), pszDisplay ? pszDisplay : "");
        wxEntryCleanup();
        return 1;
    }
    wxSetAssertHandler(ReportAssert);
    // The fonts are found while the window is made. Begun earlier, the search slows the toolkit's
    // own start by about as much as it saves.
    StartFontLoading();
    AfxInstallNativeDialogs();
    AfxInstallProgramEnd();
    int nExitCode = 0;
    if (pApp->InitInstance())
        nExitCode = wxTheApp->OnRun();
    AfxRemoveProgramEnd();
    AfxRemoveNativeDialogs();
    wxTheApp->OnExit();
    wxEntryCleanup();
    AfxEndBySignalIfSignalled();
    // The worker has been joined; a thread still running is a word file's load, which may be stuck
    // in the kernel for good (a hung mount). The program leaves without it, and without the static
    // destructors it could still meet on its way.
    if (AfxGetRunningThreadCount() > 0) {
        std::fflush(nullptr);
        std::_Exit(nExitCode);
    }
    return nExitCode;
}
