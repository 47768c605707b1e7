// The wx side of CDialog: the dialog's window, what the dialog keeps of it, and its timers. Private to
// the window layer.
#pragma once

#include "core/window/Dialog.h"
#include "core/window/DialogControls.h"
#include "core/window/DialogItem.h"
#include "core/DialogTemplate.h"
#include "core/DialogUnits.h"
#include "core/PressClassifier.h"
#include "core/window/RepaintChannel.h"

#include <wx/dialog.h>
#include <wx/timer.h>

#include <map>
#include <memory>
#include <string_view>
#include <vector>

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
    ~CDialogWindow() override;

    // Font, client size and controls, measured in the template's dialog units.
    void Build(const DialogTemplate& dialogTemplate);
    // The dialog object goes before this window does (Destroy waits for the next idle time).
    void Detach() { m_pOwner = nullptr; }
    void DestroyedFromOutside();

    void ShowSystemMenu(wxPoint point);
    void SystemCommand(UINT nID);
    void Command(int nID);
    void Timer(UINT_PTR nIDEvent);
    void AcceptDroppedFiles(bool bAccept);
    // The URI list of a drop, as the source gave it; the local files in it come to OnDropFiles once
    // the drop has been answered. False, a refusal, when there is none.
    bool FilesDropped(std::string_view uriList);
    // Gives the window the dialog's icons; before the first frame, without the pictures that would delay it.
    void ApplyIcons();
    // For assistive technology: what the dialog draws itself, and the press of one of those items.
    std::vector<AccessibleItem> GetAccessibleItems();
    void PressAccessibleItem(const AccessibleAction& action);
    // Whether a click would reach the dialog now: it runs modal, has not ended, and no other modal
    // window nor its own menu is open above it.
    bool TakesPresses() const;
    // The template places every control; wx would stretch a lone child, the key sink, over the client area.
    bool Layout() override { return true; }

private:
    // Runs one handler of the dialog; true when it asked for the default handling.
    template <typename Handler>
    bool Dispatch(Handler handler);

    void FitTextResolution(const DialogTemplate& dialogTemplate, wxFont* pFont, DialogBaseUnits* pUnits);
    void FocusKeySinkIfIdle();
    void OnPaintEvent(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    void OnLeftPress(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    void OnKeySinkFocusLost(wxFocusEvent& event);
    void OnCloseEvent(wxCloseEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnShowEvent(wxShowEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);

    CDialog* m_pOwner;
    // A child window, which wx destroys with this one.
    CKeySink* m_pKeySink = nullptr;
    CPressClassifier m_leftPresses;
    // The key pressed last, until the key sink sees it released or loses the focus; 0 when none.
    int m_nKeyDown = 0;
    bool m_bPainted = false;
    bool m_bMenuOpen = false;
    bool m_bLargerIconsToCome = false;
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
