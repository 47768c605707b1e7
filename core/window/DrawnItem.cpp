// The drawn item's class: its states, its extents and its press, each asked of the list it is on.
#include "core/window/DrawnItem.h"

#include "core/window/AccessibleItemList.h"

#include <utility>

namespace {

constexpr char kClickName[] = "click";

struct DrawnItemClass {
    AtkObjectClass parent;
};

GObjectClass* g_pItemParentClass = nullptr;

GType DrawnItemType();

DrawnItem* AsDrawnItem(gpointer pObject)
{
    return reinterpret_cast<DrawnItem*>(G_TYPE_CHECK_INSTANCE_CAST(pObject, DrawnItemType(), DrawnItem));
}

void DropPendingPress(DrawnItem* pItem)
{
    if (pItem->nPressSource != 0)
        g_source_remove(std::exchange(pItem->nPressSource, 0u));
}

// Enabled and sensitive only while the window would take a click: not under another modal window or
// the window's menu, nor once the dialog has ended.
AtkStateSet* DrawnItemRefStateSet(AtkObject* pObject)
{
    AtkStateSet* pStates = atk_state_set_new();
    const DrawnItem* pItem = AsDrawnItem(pObject);
    const CAccessibleItems* pItems = pItem->pItems;
    if (!pItems) {
        atk_state_set_add_state(pStates, ATK_STATE_DEFUNCT);
        return pStates;
    }
    atk_state_set_add_state(pStates, ATK_STATE_VISIBLE);
    if (pItems->TakesPresses()) {
        atk_state_set_add_state(pStates, ATK_STATE_ENABLED);
        atk_state_set_add_state(pStates, ATK_STATE_SENSITIVE);
    }
    if (pItems->IsShowing())
        atk_state_set_add_state(pStates, ATK_STATE_SHOWING);
    if (pItem->bFocusable)
        atk_state_set_add_state(pStates, ATK_STATE_FOCUSABLE);
    if (pItem->bFocused)
        atk_state_set_add_state(pStates, ATK_STATE_FOCUSED);
    return pStates;
}

// Not a reference: the client area's accessible owns the list, and the list its items.
AtkObject* DrawnItemGetParent(AtkObject* pObject)
{
    const CAccessibleItems* pItems = AsDrawnItem(pObject)->pItems;
    return pItems ? pItems->GetAccessible() : nullptr;
}

gint DrawnItemIndexInParent(AtkObject* pObject)
{
    const DrawnItem* pItem = AsDrawnItem(pObject);
    return pItem->pItems ? pItem->pItems->IndexOf(pItem) : -1;
}

void DrawnItemFinalize(GObject* pObject)
{
    DropPendingPress(AsDrawnItem(pObject));
    g_pItemParentClass->finalize(pObject);
}

void DrawnItemGetExtents(AtkComponent* pComponent, gint* pX, gint* pY, gint* pWidth, gint* pHeight, AtkCoordType coords)
{
    const DrawnItem* pItem = AsDrawnItem(pComponent);
    if (const CAccessibleItems* pItems = pItem->pItems)
        pItems->GetExtents(pItem->rect, pX, pY, pWidth, pHeight, coords);
    else
        *pX = *pY = *pWidth = *pHeight = 0;
}

void DrawnItemComponentInit(gpointer pInterface, gpointer)
{
    static_cast<AtkComponentIface*>(pInterface)->get_extents = DrawnItemGetExtents;
}

bool HasAction(AtkAction* pAction)
{
    const DrawnItem* pItem = AsDrawnItem(pAction);
    return pItem->pItems && pItem->action.press != AccessiblePress::None;
}

gint DrawnItemGetNActions(AtkAction* pAction)
{
    return HasAction(pAction) ? 1 : 0;
}

const gchar* DrawnItemGetActionName(AtkAction* pAction, gint nIndex)
{
    return HasAction(pAction) && nIndex == 0 ? kClickName : nullptr;
}

// Runs on a later turn of the loop, so that no nested loop (Read's file chooser) runs inside the
// bridge's call; the item is pressed as it is then, and only if the window still takes it.
gboolean RunPress(gpointer pData)
{
    DrawnItem* pItem = AsDrawnItem(pData);
    pItem->nPressSource = 0;
    // The press may open a box whose loop outlasts the item.
    g_object_ref(pItem);
    if (CAccessibleItems* pItems = pItem->pItems; pItems && pItems->TakesPresses())
        pItems->Press(pItem->action);
    g_object_unref(pItem);
    return G_SOURCE_REMOVE;
}

// Refused where the window would refuse a click; a second press while one is pending adds nothing.
gboolean DrawnItemDoAction(AtkAction* pAction, gint nIndex)
{
    if (!HasAction(pAction) || nIndex != 0)
        return FALSE;
    DrawnItem* pItem = AsDrawnItem(pAction);
    if (!pItem->pItems->TakesPresses())
        return FALSE;
    if (pItem->nPressSource == 0)
        pItem->nPressSource = g_idle_add(RunPress, pItem);
    return TRUE;
}

void DrawnItemActionInit(gpointer pInterface, gpointer)
{
    auto* pIface = static_cast<AtkActionIface*>(pInterface);
    pIface->get_n_actions = DrawnItemGetNActions;
    pIface->get_name = DrawnItemGetActionName;
    pIface->do_action = DrawnItemDoAction;
}

void DrawnItemClassInit(gpointer pClass, gpointer)
{
    g_pItemParentClass = static_cast<GObjectClass*>(g_type_class_peek_parent(pClass));
    G_OBJECT_CLASS(pClass)->finalize = DrawnItemFinalize;
    auto* pAtkClass = static_cast<AtkObjectClass*>(pClass);
    pAtkClass->ref_state_set = DrawnItemRefStateSet;
    pAtkClass->get_parent = DrawnItemGetParent;
    pAtkClass->get_index_in_parent = DrawnItemIndexInParent;
}

GType DrawnItemType()
{
    static const GType type = [] {
        const GType drawnType = g_type_register_static_simple(ATK_TYPE_OBJECT, "TwinflipDrawnItem",
            sizeof(DrawnItemClass), DrawnItemClassInit, sizeof(DrawnItem), nullptr, GTypeFlags{});
        const GInterfaceInfo component{DrawnItemComponentInit, nullptr, nullptr};
        g_type_add_interface_static(drawnType, ATK_TYPE_COMPONENT, &component);
        const GInterfaceInfo action{DrawnItemActionInit, nullptr, nullptr};
        g_type_add_interface_static(drawnType, ATK_TYPE_ACTION, &action);
        return drawnType;
    }();
    return type;
}

} // namespace

DrawnItem* NewDrawnItem(CAccessibleItems* pItems)
{
    DrawnItem* pItem = AsDrawnItem(g_object_new(DrawnItemType(), nullptr));
    pItem->pItems = pItems;
    return pItem;
}

void RetireDrawnItem(DrawnItem* pItem)
{
    DropPendingPress(pItem);
    pItem->pItems = nullptr;
}
