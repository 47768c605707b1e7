// CDialog: a modal dialog built from a registered template, with the message handlers a dialog
// overrides. Until DoModal creates the window every operation does what the do-nothing CWnd does,
// so a dialog can be exercised in tests without a display; WindowNull.cpp keeps a dialog in that
// state for good, for programs linked without the toolkit.
//
// Threads: everything runs on the window's thread except InvalidateRect and PostMessage, which any
// thread may call; the repaint or the command is carried to the window's thread (see Dialog.cpp).
#pragma once

#include "core/AccessibleItem.h"
#include "core/DropFiles.h"
#include "core/Menu.h"
#include "core/String.h"
#include "core/Types.h"
#include "core/Wnd.h"

#include <cstdint>
#include <memory>
#include <vector>

using INT_PTR = std::intptr_t;
using HCURSOR = HICON;
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

constexpr UINT WM_ICONERASEBKGND = 0x0027;
constexpr UINT WM_SETICON = 0x0080;
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;
constexpr UINT MK_MBUTTON = 0x0010;

// Virtual-key codes of the keys a dialog's OnKeyDown is given.
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
// Bits of OnKeyDown's nFlags: the keypad's Enter is VK_RETURN with the extended bit; a key held down
// comes again with the previous-state bit.
constexpr UINT KF_EXTENDED = 0x0100;
constexpr UINT KF_REPEAT = 0x4000;
// Shift, Control or Alt as they were for the key being handled: negative while down.
SHORT GetKeyState(int nVirtKey);

constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXSMICON = 49;
constexpr int SM_CYSMICON = 50;
int GetSystemMetrics(int nIndex);

class CDataExchange;
class CDialogWindow;

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // IDOK, IDCANCEL or what EndDialog was given; -1 when the template is missing or no window can be made.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual BOOL DestroyWindow();

    BOOL InvalidateRect(const RECT* pRect, BOOL bErase = TRUE) override;
    CWnd* GetDlgItem(int nID) const override;
    BOOL EnableWindow(BOOL bEnable = TRUE) override;
    void GetWindowRect(RECT* pRect) const override;
    void GetClientRect(RECT* pRect) const override;
    void ScreenToClient(RECT* pRect) const override;
    BOOL IsIconic() const override;

    CMenu* GetSystemMenu(BOOL bRevert);
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer);
    BOOL KillTimer(UINT_PTR nIDEvent);
    // WM_SETICON and WM_ICONERASEBKGND; other messages are not sent anywhere and give 0.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // As CWnd's, from any thread: the command goes by the repaint's channel, which knows whether the
    // window is still there when the command's turn comes.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) override;
    // Files dragged from another program and dropped on the window then come to OnDropFiles.
    void DragAcceptFiles(BOOL bAccept = TRUE);
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    // Inside a handler: lets the platform do its own handling of the message afterwards.
    LRESULT Default();

protected:
    virtual void DoDataExchange(CDataExchange* pDX);

    // Message handlers. A command reaches OnCommand with its id in the low word of wParam.
    virtual void OnSysCommand(UINT nID, LPARAM lParam);
    virtual void OnPaint();
    virtual HCURSOR OnQueryDragIcon();
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    // Each left press comes as exactly one of these two, by the platform's double-click rule.
    virtual void OnLButtonDown(UINT nFlags, POINT point);
    virtual void OnLButtonDblClk(UINT nFlags, POINT point);
    virtual void OnLButtonUp(UINT nFlags, POINT point);
    virtual void OnMouseMove(UINT nFlags, POINT point);
    // A key pressed while the dialog has the keyboard, before the platform's own use of it; Escape
    // and the system menu's keys never come here.
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnTimer(UINT_PTR nIDEvent);
    // The desktop changed its colours or its theme (see SystemParameters.h); the toolkit's own
    // controls follow by themselves.
    virtual void OnSysColorChange();
    // Just before the menu shows, so that its items can be checked and greyed as things stand; for
    // the system menu bSysMenu is TRUE.
    virtual void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    // For assistive technology, asked on the window's thread only once a screen reader looks: what
    // the dialog draws itself, as it would paint it now, and the press of one of those items, which
    // comes on a later turn of the window's loop than the screen reader's request.
    virtual std::vector<AccessibleItem> GetAccessibleItems();
    virtual void OnAccessibleAction(const AccessibleAction& action);
    // Local files only: a drop of anything else does not come here.
    virtual void OnDropFiles(HDROP hDropInfo);

private:
    friend class CDialogWindow;
    struct Impl;

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    std::unique_ptr<Impl> m_pImpl;
};
