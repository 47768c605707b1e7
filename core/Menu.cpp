// CMenu's item list and the state of each item.
#include "core/Menu.h"

#include <algorithm>

namespace {
constexpr UINT kNotThere = static_cast<UINT>(-1);
constexpr UINT kStateFlags = MF_CHECKED | MF_GRAYED;

bool IsItem(const MenuItem& item, UINT_PTR nID)
{
    return !(item.nFlags & MF_SEPARATOR) && item.nID == nID;
}

MenuItem MakeItem(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    if (nFlags & MF_SEPARATOR)
        return MenuItem{MF_SEPARATOR, 0, CString()};
    return MenuItem{nFlags, nIDNewItem, CString(lpszNewItem), (nFlags & MF_CHECKED) != 0};
}
} // namespace

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    m_items.push_back(MakeItem(nFlags, nIDNewItem, lpszNewItem));
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT_PTR nIDBefore, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    const auto before = std::find_if(m_items.begin(), m_items.end(), [nIDBefore](const MenuItem& item) { return IsItem(item, nIDBefore); });
    m_items.insert(before, MakeItem(nFlags, nIDNewItem, lpszNewItem));
    return TRUE;
}

MenuItem* CMenu::Find(UINT_PTR nID)
{
    const auto item = std::find_if(m_items.begin(), m_items.end(), [nID](const MenuItem& each) { return IsItem(each, nID); });
    return item == m_items.end() ? nullptr : &*item;
}

UINT CMenu::ChangeState(UINT nID, UINT nFlag, bool bSet)
{
    MenuItem* pItem = Find(nID);
    if (!pItem)
        return kNotThere;
    const UINT nBefore = pItem->nFlags & kStateFlags;
    pItem->nFlags = bSet ? (pItem->nFlags | nFlag) : (pItem->nFlags & ~nFlag);
    return nBefore;
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    if (MenuItem* pItem = Find(nIDCheckItem))
        pItem->bCheckItem = true;
    return ChangeState(nIDCheckItem, MF_CHECKED, (nCheck & MF_CHECKED) != 0);
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    return ChangeState(nIDEnableItem, MF_GRAYED, (nEnable & MF_GRAYED) != 0);
}

UINT CMenu::GetMenuState(UINT nID, UINT) const
{
    const MenuItem* pItem = const_cast<CMenu*>(this)->Find(nID);
    return pItem ? pItem->nFlags & (kStateFlags | MFT_RADIOCHECK) : kNotThere;
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT)
{
    const auto isId = [](UINT_PTR nID) { return [nID](const MenuItem& item) { return IsItem(item, nID); }; };
    const auto first = std::find_if(m_items.begin(), m_items.end(), isId(nIDFirst));
    const auto last = std::find_if(first, m_items.end(), isId(nIDLast));
    if (last == m_items.end() || std::none_of(first, last + 1, isId(nIDItem)))
        return FALSE;
    for (auto item = first; item != last + 1; ++item) {
        if (item->nFlags & MF_SEPARATOR)
            continue;
        item->nFlags |= MFT_RADIOCHECK;
        item->nFlags = item->nID == nIDItem ? (item->nFlags | MF_CHECKED) : (item->nFlags & ~MF_CHECKED);
    }
    return TRUE;
}
