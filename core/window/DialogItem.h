// A dialog's control as the game sees it through GetDlgItem, and where a dialog's client area starts
// on the screen. Private to the window layer.
#pragma once

#include "core/window/Dialog.h"
#include "core/DialogTemplate.h"
#include "core/Types.h"
#include "core/Wnd.h"

#include <wx/window.h>

// Where the client area starts on the screen.
wxPoint ClientOrigin(const wxWindow* pWindow);

// A control of the dialog. A shown control is a wx window that belongs to the dialog's window; a
// hidden one can never be shown, so it is only its rectangle in client pixels and its enabled state.
class CDialogItem : public CWnd {
public:
    CDialogItem(int nID, wxWindow* pWindow, const CDialog* pDialog);
    CDialogItem(const DialogItemTemplate& item, const RECT& rc, const CDialog* pDialog);

    int GetID() const { return m_nID; }

    BOOL EnableWindow(BOOL bEnable) override;
    void GetWindowRect(RECT* pRect) const override;
    void GetClientRect(RECT* pRect) const override;

private:
    int m_nID;
    const CDialog* m_pDialog;
    RECT m_rcHidden{};
    int m_nHiddenBorder = 0;
    bool m_bHiddenEnabled = false;
};
