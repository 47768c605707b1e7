// CMenu: a window's system menu, kept as a list of items that the window shows itself, since GTK gives
// no access to the window manager's menu.
#pragma once

#include "core/String.h"
#include "core/Types.h"

#include <cstdint>
#include <vector>

using UINT_PTR = std::uintptr_t;

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MFT_RADIOCHECK = 0x0200;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT SC_CLOSE = 0xF060;

struct MenuItem {
    UINT nFlags;
    UINT_PTR nID;
    CString strText;  // '&' marks the mnemonic
    // GTK draws a check item's box even while it is clear: an item ever checked or cleared is one.
    bool bCheckItem = false;
};

class CMenu {
public:
    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    virtual ~CMenu() = default;

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    // Before the item with nIDBefore's command; at the end when there is none.
    BOOL InsertMenu(UINT_PTR nIDBefore, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    // By command only. Each returns the item's state before (MF_CHECKED or MF_GRAYED), or -1 as
    // UINT for an item that is not there.
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    // The items nIDFirst to nIDLast, as they stand in the menu, become one group of radio items with
    // nIDItem's checked. FALSE when nIDItem is not among them.
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
    int GetMenuItemCount() const { return static_cast<int>(m_items.size()); }
    const std::vector<MenuItem>& GetItems() const { return m_items; }

private:
    MenuItem* Find(UINT_PTR nID);
    UINT ChangeState(UINT nID, UINT nFlag, bool bSet);

    std::vector<MenuItem> m_items;
};
