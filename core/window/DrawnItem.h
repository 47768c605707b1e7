// DrawnItem: the ATK object of one item a dialog draws itself: its states, its place (component) and
// its one action. As GTK's icon view does for its icons, it names its parent without holding it, and
// a press runs from an idle callback, one at a time, dropped with the item. Private to the window
// layer; the window's thread only.
#pragma once

#include "core/AccessibleItem.h"

#include <atk/atk.h>

class CAccessibleItems;

// GObject makes it and runs no C++ constructor: plain data only, zeroed. pItems is null once the
// item is gone from the screen, and the object then answers nothing.
struct DrawnItem {
    AtkObject parent;
    CAccessibleItems* pItems;
    RECT rect;
    AccessibleAction action;
    gboolean bFocusable;
    gboolean bFocused;
    // The idle source of the press asked for and not yet run; 0 for none.
    guint nPressSource;
};

// An item of pItems, with one reference for the caller.
DrawnItem* NewDrawnItem(CAccessibleItems* pItems);
// The item is gone from the screen: a pending press is dropped, and it reports defunct from now on.
void RetireDrawnItem(DrawnItem* pItem);
