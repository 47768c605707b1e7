// The wx side of CDialog: the dialog's window, its controls as the game sees them, and the channel
// that carries repaints from other threads. Private to the window layer.
#pragma once

#include "core/Dialog.h"
#include "core/DialogTemplate.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

constexpr int kLargeIconSize = 32;
constexpr int kSmallIconSize = 16;

// Where the client area starts on the screen.
wxPoint ClientOrigin(const wxWindow* pWindow);

// A control of the dialog, shown or not, as the game sees it through GetDlgItem.
class CDialogItem : public CWnd {
public:
    CDialogItem(int nID, wxWindow* pWindow, const CDialog* pDialog);

    int GetID() const { return m_nID; }

    BOOL EnableWindow(BOOL bEnable) override;
    void GetWindowRect(RECT* pRect) const override;
    void GetClientRect(RECT* pRect) const override;

private:
    int m_nID;
    const CDialog* m_pDialog;
};

// Repaints asked for by threads other than the window's, merged until the window's thread takes them.
// The window pointer is written on the window's thread only, under the mutex like everything here.
struct RepaintChannel {
    std::mutex mutex;
    wxWindow* pWindow = nullptr;
    std::thread::id windowThread;
    bool bQueued = false;
    bool bErase = false;
    bool bWhole = false;
    wxRect rect;

    // On the window's thread.
    static void Flush(const std::shared_ptr<RepaintChannel>& pChannel);
};

// The message being handled: Default marks it for the platform's own handling afterwards.
struct CurrentMessage {
    bool bDefault = false;
};

class CDialogWindow;

struct CDialog::Impl {
    CDialogWindow* pWindow = nullptr;
    std::vector<std::unique_ptr<CDialogItem>> items;
    std::unique_ptr<CMenu> pSystemMenu;
    std::map<UINT_PTR, std::unique_ptr<wxTimer>> timers;
    std::vector<CurrentMessage*> messages;
    std::shared_ptr<RepaintChannel> pRepaint = std::make_shared<RepaintChannel>();
    HICON hBigIcon = nullptr;
    HICON hSmallIcon = nullptr;
    wxSize clientSize;
    int nResult = IDCANCEL;
    bool bEnded = false;
};

class CKeySink;

class CDialogWindow : public wxDialog {
public:
    CDialogWindow(CDialog* pOwner, wxWindow* pParent, const DialogTemplate& dialogTemplate);

    // Font, client size and controls, measured in the template's dialog units.
    void Build(const DialogTemplate& dialogTemplate);
    // The dialog object goes before this window does (Destroy waits for the next idle time).
    void Detach() { m_pOwner = nullptr; }

    void ShowSystemMenu(wxPoint point);
    void SystemCommand(UINT nID);
    void Command(int nID);
    void Timer(UINT_PTR nIDEvent);

private:
    // Runs one handler of the dialog; true when it asked for the default handling.
    template <typename Handler>
    bool Dispatch(Handler handler);

    void FocusKeySinkIfIdle();
    void OnPaintEvent(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnCloseEvent(wxCloseEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnShowEvent(wxShowEvent& event);

    CDialog* m_pOwner;
    CKeySink* m_pKeySink = nullptr;
};

// A timer of SetTimer: each tick reaches the dialog's OnTimer with the timer's id.
class CDialogTimer : public wxTimer {
public:
    CDialogTimer(CDialogWindow* pWindow, UINT_PTR nIDEvent) : m_pWindow(pWindow), m_nIDEvent(nIDEvent) {}

    void Notify() override { m_pWindow->Timer(m_nIDEvent); }

private:
    CDialogWindow* m_pWindow;
    UINT_PTR m_nIDEvent;
};
