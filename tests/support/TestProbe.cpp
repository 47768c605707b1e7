// The probe file: one fact per line, replaced whole after every paint so a reader never sees half.
// Beside it, a log with one line per paint, for tests that must see every frame, not only the last.
#include "tests/support/TestProbe.h"

#include "app/GameDlg.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
constexpr int kMaxProbedText = 256;

void PutRect(std::FILE* pFile, const char* pszName, const RECT& rc)
{
    std::fprintf(pFile, "%s %d %d %d %d\n", pszName, static_cast<int>(rc.left), static_cast<int>(rc.top),
        static_cast<int>(rc.right), static_cast<int>(rc.bottom));
}

// With TWINFLIP_TEST_BAD_X_REQUEST set, the first frame of a game asks the X server for what it must
// refuse, on the program's own connection: an error that no window destroyed from outside explains.
void MakeABadXRequestOnce(bool bInGame)
{
    static bool bMade = false;
    if (bMade || !bInGame || !std::getenv("TWINFLIP_TEST_BAD_X_REQUEST"))
        return;
    bMade = true;
    Display* pDisplay = gdk_x11_get_default_xdisplay();
    const ::Window gone = XCreateSimpleWindow(pDisplay, DefaultRootWindow(pDisplay), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(pDisplay, gone);
    XMapWindow(pDisplay, gone);
    XFlush(pDisplay);
}
// With TWINFLIP_TEST_THEME_ON_SIGUSR1 naming a GTK theme, each SIGUSR1 switches the gtk-theme-name
// setting between that theme and the one the program started with, as a desktop switches it.
gboolean SwitchTheme(gpointer)
{
    static std::string original;
    static bool bSwitched = false;
    GtkSettings* pSettings = gtk_settings_get_default();
    if (!bSwitched) {
        gchar* pszName = nullptr;
        g_object_get(pSettings, "gtk-theme-name", &pszName, nullptr);
        original = pszName ? pszName : "";
        g_free(pszName);
    }
    bSwitched = !bSwitched;
    const std::string name = bSwitched ? std::getenv("TWINFLIP_TEST_THEME_ON_SIGUSR1") : original;
    g_object_set(pSettings, "gtk-theme-name", name.c_str(), nullptr);
    return G_SOURCE_CONTINUE;
}

void SwitchThemeOnSignalOnce()
{
    static bool bInstalled = false;
    if (bInstalled || !std::getenv("TWINFLIP_TEST_THEME_ON_SIGUSR1"))
        return;
    bInstalled = true;
    g_unix_signal_add(SIGUSR1, SwitchTheme, nullptr);
}
} // namespace

void WriteTestProbe(CGameDlg& dlg, const CString& strStatus)
{
    static const char* const pszPath = std::getenv("TWINFLIP_TEST_PROBE");
    static unsigned long nPaints = 0;
    if (!pszPath || !*pszPath)
        return;
    SwitchThemeOnSignalOnce();
    const std::string temporary = std::string(pszPath) + ".new";
    std::FILE* pFile = std::fopen(temporary.c_str(), "w");
    if (!pFile)
        return;
    RECT rcOrigin{};
    dlg.ScreenToClient(&rcOrigin);
    RECT rcClient;
    dlg.GetClientRect(&rcClient);
    std::fprintf(pFile, "paint %lu\n", ++nPaints);
    const bool bInGame = dlg.m_board.m_bInGame != 0;
    std::fprintf(pFile, "screen %s\n", bInGame ? "game" : "title");
    std::fprintf(pFile, "status %s\n", strStatus.GetString());
    std::fprintf(pFile, "line %s\n", dlg.m_board.GetTitleLine().GetString());
    std::fprintf(pFile, "loading %d\n", dlg.IsLoading() ? 1 : 0);
    std::fprintf(pFile, "origin %d %d\n", static_cast<int>(-rcOrigin.left), static_cast<int>(-rcOrigin.top));
    std::fprintf(pFile, "client %d %d\n", static_cast<int>(rcClient.right), static_cast<int>(rcClient.bottom));
    PutRect(pFile, "board", dlg.m_board.m_rcBoard);
    PutRect(pFile, "title", dlg.m_board.m_rcTitle);
    PutRect(pFile, "start", dlg.m_board.m_rcStart);
    PutRect(pFile, "stop", dlg.m_board.m_rcStop);
    PutRect(pFile, "exit", dlg.m_board.m_rcExit);
    PutRect(pFile, "read", dlg.m_board.m_rcRead);
    PutRect(pFile, "ring", dlg.m_board.m_rcFocusRing);
    PutRect(pFile, "titleline", dlg.m_board.GetTitleLineRect());
    std::fprintf(pFile, "options %d %d\n", dlg.m_options.bEveryRow ? 1 : 0, dlg.m_options.nPreviewSeconds);
    // What the round was given for the game begun last: written before its thread, read after.
    std::fprintf(pFile, "preview %lu\n", static_cast<unsigned long>(dlg.m_worker.m_dwPreviewMs));
    int nCards = 0;
    int nFaceUp = 0;
    std::string strLayout;  // the pairs in list order, which is the order of the cells
    {
        CSingleLock lock(dlg.m_board.GetCardTableLock(), TRUE);
        for (int i = 0; i < dlg.m_board.m_cards.GetCount(); ++i) {
            const CCard* pCard = dlg.m_board.m_cards.GetAt(i);
            if (!pCard)
                continue;
            const RECT& rc = pCard->m_rect;
            // The start of a long text only: a card may hold a whole word file, and a probe written at
            // every paint must not weigh on what the benchmarks measure.
            std::fprintf(pFile, "card %d %d %d %d %d %d %.*s\n", static_cast<int>(rc.left), static_cast<int>(rc.top),
                static_cast<int>(rc.right), static_cast<int>(rc.bottom), pCard->m_nPair, pCard->m_bFaceUp ? 1 : 0,
                kMaxProbedText, pCard->GetText().GetString());
            ++nCards;
            nFaceUp += pCard->m_bFaceUp ? 1 : 0;
            strLayout += std::to_string(pCard->m_nPair);
        }
    }
    std::fclose(pFile);

    // The log line before the frame's probe, so that a reader who sees the frame finds it logged.
    // Monotonic microseconds, the clock a test in another process reads too.
    const long long nMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (std::FILE* pLog = std::fopen((std::string(pszPath) + ".log").c_str(), "a")) {
        std::fprintf(pLog, "%lu %lld %s %d %d %s %s\n", nPaints, nMicroseconds, bInGame ? "game" : "title", nCards,
            nFaceUp, strLayout.empty() ? "-" : strLayout.c_str(), strStatus.GetString());
        std::fclose(pLog);
    }
    std::rename(temporary.c_str(), pszPath);
    MakeABadXRequestOnce(bInGame);
}

namespace {
// Before main, so the observer is there for the first paint; the slot is constant-initialized.
const bool g_bInstalled = (CGameDlg::SetPaintObserver(&WriteTestProbe), true);
} // namespace
