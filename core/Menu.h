// CMenu: a window's system menu, kept as a list of items that the window shows itself, since GTK gives
// no access to the window manager's menu.
#pragma once

#include "core/String.h"
#include "core/Types.h"

#include <cstdint>
#include <vector>

using UINT_PTR = std::uintptr_t;

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT SC_CLOSE = 0xF060;

struct MenuItem {
    UINT nFlags;
    UINT_PTR nID;
    CString strText;  // '&' marks the mnemonic
};

class CMenu {
public:
    CMenu() = default;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    virtual ~CMenu() = default;

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    int GetMenuItemCount() const { return static_cast<int>(m_items.size()); }
    const std::vector<MenuItem>& GetItems() const { return m_items; }

private:
    std::vector<MenuItem> m_items;
};
