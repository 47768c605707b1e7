// Signals and a window destroyed from outside end the program as its close box does; a lost display
// ends it at once, with no display left to close anything on.
#include "core/window/ProgramEnd.h"

#include "core/Translate.h"
#include "core/window/AccessibleItems.h"

#include "core/Types.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {
bool g_bEnding = false;
bool g_bWindowGone = false;
bool g_bTrapOpen = false;
int g_nEndSignal = 0;

// The modal windows open now, innermost last; the toolkit's own boxes (file chooser, message box)
// come through here too.
class CModalWindows : public wxModalDialogHook {
public:
    bool IsInnermost(const wxDialog* pDialog) const { return !m_windows.empty() && m_windows.back() == pDialog; }

    void CloseInnermost()
    {
        if (m_windows.empty())
            return;
        wxDialog* pDialog = m_windows.back();
        // The toolkit's message box runs GTK's own loop, which only a response ends.
        GtkWidget* pWidget = pDialog->GetHandle();
        if (!pDialog->IsModal() && pWidget && GTK_IS_DIALOG(pWidget))
            gtk_dialog_response(GTK_DIALOG(pWidget), GTK_RESPONSE_DELETE_EVENT);
        else
            pDialog->Close();
    }

protected:
    int Enter(wxDialog* pDialog) override
    {
        // A handler that opens a box while the program ends gets it cancelled at once.
        if (g_bEnding)
            return IDCANCEL;
        m_windows.push_back(pDialog);
        AfxAccessiblePressesMayHaveChanged();
        return wxID_NONE;
    }

    void Exit(wxDialog* pDialog) override
    {
        for (auto it = m_windows.end(); it != m_windows.begin();) {
            if (*--it == pDialog) {
                m_windows.erase(it);
                break;
            }
        }
        AfxAccessiblePressesMayHaveChanged();
        // The next one out once the handler that ran this one has returned to its loop.
        if (g_bEnding && wxTheApp)
            wxTheApp->CallAfter([this] { CloseInnermost(); });
    }

private:
    std::vector<wxDialog*> m_windows;
};

CModalWindows g_modalWindows;

// An open popup menu (the system menu) holds the window's thread in a loop of its own until it goes.
void CancelPopupMenu()
{
    GtkWidget* pGrab = gtk_grab_get_current();
    if (pGrab && GTK_IS_MENU_SHELL(pGrab))
        gtk_menu_shell_cancel(GTK_MENU_SHELL(pGrab));
}

// Called by wx on the window's thread, not in the signal handler itself.
void OnEndSignal(int nSignal)
{
    if (!g_nEndSignal)
        g_nEndSignal = nSignal;
    AfxEndProgram();
}

GdkDisplay* X11Display()
{
    GdkDisplay* pDisplay = gdk_display_get_default();
    return pDisplay && GDK_IS_X11_DISPLAY(pDisplay) ? pDisplay : nullptr;
}

// Judged once the events already read are handled, the news of a destroyed window among them.
gboolean JudgeXError(gpointer pErrorCode)
{
    if (g_bWindowGone)
        return G_SOURCE_REMOVE;
    char szText[128] = "";
    if (GdkDisplay* pDisplay = X11Display())
        XGetErrorText(gdk_x11_display_get_xdisplay(pDisplay), GPOINTER_TO_INT(pErrorCode), szText, sizeof szText);
    std::fprintf(stderr, AfxTranslate("twinflip: the X server refused a request: %s\n"), szText);
    _exit(1);
}


// What GTK says as it hides and destroys a widget whose window is already gone: its style machinery
// still holds a frame tick on the vanished window. Everything else is said.
void DropGoneWindowNoise(const gchar* pszDomain, GLogLevelFlags level, const gchar* pszMessage, gpointer)
{
    for (const char* pszNoise : {"invalid (NULL) pointer instance", "g_signal_handler_disconnect: assertion",
             "gdk_frame_clock_end_updating: assertion"}) {
        if (g_str_has_prefix(pszMessage, pszNoise))
            return;
    }
    g_log_default_handler(pszDomain, level, pszMessage, nullptr);
}

// Xlib ends the program when this returns, and nothing of the toolkit can be used any more: no
// window to close, so the worker is left to the exit.
[[noreturn]] int OnLostDisplay(Display* pDisplay)
{
    std::fprintf(stderr, AfxTranslate("twinflip: lost the connection to the display %s\n"), DisplayString(pDisplay));
    _exit(1);
}
} // namespace

bool AfxIsInnermostModalWindow(const wxDialog* pDialog)
{
    return g_modalWindows.IsInnermost(pDialog);
}

void AfxEndProgram()
{
    g_bEnding = true;
    CancelPopupMenu();
    g_modalWindows.CloseInnermost();
}

// Another X client may destroy a window of ours at any moment, and what we asked of it before we
// heard (a paint's pixmap, the copy to the window) is refused. GDK ends the program on an X error
// that none of its traps expects, and its traps may be open when the refusal arrives; so one trap of
// ours stays open under all of GDK's, and is emptied here on the dialog's timer, which ticks anyway:
// a timer of its own would wake the program for nothing. The pop asks the server only when requests
// went out since it last answered. An error that a window destroyed from outside does not explain
// still ends the program, as GDK would.
void AfxCheckXErrors()
{
    if (!g_bTrapOpen)
        return;
    GdkDisplay* pDisplay = X11Display();
    const int nErrorCode = gdk_x11_display_error_trap_pop(pDisplay);
    gdk_x11_display_error_trap_push(pDisplay);
    if (nErrorCode != Success && !g_bWindowGone)
        g_idle_add(JudgeXError, GINT_TO_POINTER(nErrorCode));
}

void AfxWindowDestroyedFromOutside()
{
    if (std::exchange(g_bWindowGone, true))
        return;
    for (const char* pszDomain : {"GLib-GObject", "Gdk"}) {
        g_log_set_handler(
            pszDomain, GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL), DropGoneWindowNoise, nullptr);
    }
}

void AfxInstallProgramEnd()
{
    g_bEnding = false;
    g_nEndSignal = 0;
    g_bWindowGone = false;
    g_modalWindows.Register();
    for (int nSignal : {SIGTERM, SIGINT, SIGHUP})
        wxTheApp->SetSignalHandler(nSignal, OnEndSignal);
    if (GdkDisplay* pDisplay = X11Display()) {
        gdk_x11_display_error_trap_push(pDisplay);
        g_bTrapOpen = true;
    }
    XSetIOErrorHandler(OnLostDisplay);
}

void AfxRemoveProgramEnd()
{
    // A signal from now on finds no application and is dropped: the program is on its way out.
    g_modalWindows.Unregister();
    if (std::exchange(g_bTrapOpen, false))
        gdk_x11_display_error_trap_pop_ignored(X11Display());
}

void AfxEndBySignalIfSignalled()
{
    const int nSignal = std::exchange(g_nEndSignal, 0);
    if (!nSignal)
        return;
    std::fflush(nullptr);
    std::signal(nSignal, SIG_DFL);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, nSignal);
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
    std::raise(nSignal);
}
