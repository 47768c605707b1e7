// Dialog templates as data: what a resource script says about a dialog and its controls, in dialog units.
#pragma once

#include "core/Types.h"

#include <span>

constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
constexpr DWORD DS_SETFONT = 0x0040;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr DWORD SS_SUNKEN = 0x1000;

enum class DialogItemKind { PushButton, Static, Icon };

struct DialogItemTemplate {
    int nID;
    DialogItemKind kind;
    LPCTSTR pszText;   // for an icon: unused, the picture is nIconID
    int x, y, cx, cy;  // dialog units
    DWORD dwStyle;
    UINT nIconID = 0;
};

struct DialogTemplate {
    UINT nID;
    LPCTSTR pszCaption;
    int cx, cy;  // client area, dialog units
    LPCTSTR pszFaceName;
    int nPointSize;
    DWORD dwStyle;
    DWORD dwExStyle;
    std::span<const DialogItemTemplate> items;
};

// The program's dialog resources; the template must outlive the program (static data).
void AfxRegisterDialogTemplate(const DialogTemplate* pTemplate);
// Null for an id nobody registered.
const DialogTemplate* AfxFindDialogTemplate(UINT nID);
