// CMenu's item list.
#include "core/Menu.h"

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem)
{
    if (nFlags & MF_SEPARATOR)
        m_items.push_back(MenuItem{MF_SEPARATOR, 0, CString()});
    else
        m_items.push_back(MenuItem{nFlags, nIDNewItem, CString(lpszNewItem)});
    return TRUE;
}
