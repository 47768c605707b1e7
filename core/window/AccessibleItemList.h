// CAccessibleItems: the drawn items of one client area as ATK objects, kept in step with what its
// dialog describes (CDialog::GetAccessibleItems) on the turn of the loop after each repaint asked
// for, with the events a screen reader follows. Owned by the client area's accessible. Private to
// the window layer; the window's thread only.
#pragma once

#include "core/AccessibleItem.h"

#include <atk/atk.h>

#include <memory>
#include <vector>

class CDialogWindow;
struct DrawnItem;

class CAccessibleItems : public std::enable_shared_from_this<CAccessibleItems> {
public:
    CAccessibleItems(CDialogWindow* pWindow, AtkObject* pAccessible);
    CAccessibleItems(const CAccessibleItems&) = delete;
    CAccessibleItems& operator=(const CAccessibleItems&) = delete;
    // The accessible goes: nothing is told to it any more.
    ~CAccessibleItems();

    int GetCount();
    AtkObject* RefAt(int nIndex);
    // The item's index among all children of the client area, after its real ones; -1 if not listed.
    int IndexOf(const DrawnItem* pItem) const;
    AtkObject* GetAccessible() const { return m_pAccessible; }

    void UpdateSoon();
    void Update();
    void AnnounceFocus();
    bool IsShowing() const;
    // Whether the window would take a click now (CDialogWindow::TakesPresses).
    bool TakesPresses() const;
    void Press(const AccessibleAction& action);
    void GetExtents(const RECT& rect, gint* pX, gint* pY, gint* pWidth, gint* pHeight, AtkCoordType coords) const;
    // The window goes: the items report defunct and leave the accessible's children.
    void Release();

    // A modal window or the window's menu opened or closed: every list whose window now takes
    // presses or no longer does tells its items' readers so.
    static void PressesMayHaveChanged();

private:
    struct Entry {
        CString strKey;
        DrawnItem* pObject;
    };

    int RealChildren() const;
    void Build();
    void Describe(DrawnItem* pObject, const AccessibleItem& item);
    void Remove(std::size_t nIndex, bool bTellParent);
    void TellPresses();
    void TellNotificationsShown();

    CDialogWindow* m_pWindow;
    AtkObject* m_pAccessible;
    std::vector<Entry> m_objects;
    bool m_bBuilt = false;
    bool m_bUpdateQueued = false;
    bool m_bTookPresses = true;
    CString m_strFocusedKey;
};
