// The client area's accessible: a subclass of GTK's accessible for wx's client-area widget that adds
// the drawn items after its real children (core/window/AccessibleItemList.h), as GTK's own icon view
// does for the icons it draws; and the window layer's entry points to it.
#include "core/window/AccessibleItems.h"

#include "core/window/AccessibleItemList.h"
#include "core/window/DialogWindow.h"

#include <atk/atk.h>
#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <memory>
#include <utility>

namespace {

constexpr char kWindowKey[] = "twinflip-dialog-window";
constexpr char kItemsKey[] = "twinflip-accessible-items";

// The client area's accessible class as GTK made it, for the real children and every other wx window.
AtkObjectClass* g_pClientParentClass = nullptr;

// A wx window of ours that draws items gets them as children after its real ones; every other wx
// window is left as GTK made it.
std::shared_ptr<CAccessibleItems> FindItems(AtkObject* pAccessible)
{
    const auto* pItems = static_cast<std::shared_ptr<CAccessibleItems>*>(g_object_get_data(G_OBJECT(pAccessible), kItemsKey));
    return pItems ? *pItems : nullptr;
}

void DeleteItems(gpointer pItems)
{
    delete static_cast<std::shared_ptr<CAccessibleItems>*>(pItems);
}

gboolean AnnounceFocusOnce(gpointer pAccessible)
{
    if (const std::shared_ptr<CAccessibleItems> pItems = FindItems(ATK_OBJECT(pAccessible)))
        pItems->AnnounceFocus();
    return G_SOURCE_REMOVE;
}

// GTK reports its own key widget focused from an idle callback when the window gets the keyboard
// back; the item the keyboard acts on is reported after it, at a lower priority.
gboolean OnWindowFocusIn(GtkWidget*, GdkEvent*, gpointer pAccessible)
{
    g_idle_add_full(G_PRIORITY_LOW, AnnounceFocusOnce, g_object_ref(pAccessible), g_object_unref);
    return FALSE;
}

void ClientInitialize(AtkObject* pAccessible, gpointer pData)
{
    g_pClientParentClass->initialize(pAccessible, pData);
    if (!GTK_IS_WIDGET(pData))
        return;
    auto* pWindow = static_cast<CDialogWindow*>(g_object_get_data(G_OBJECT(pData), kWindowKey));
    if (!pWindow)
        return;
    auto* pItems = new std::shared_ptr<CAccessibleItems>(std::make_shared<CAccessibleItems>(pWindow, pAccessible));
    g_object_set_data_full(G_OBJECT(pAccessible), kItemsKey, pItems, DeleteItems);
    // The window finds its items by its widget; only from now on does a repaint cost anything.
    g_object_set_data(G_OBJECT(pData), kItemsKey, pItems->get());
    g_signal_connect_object(
        pWindow->GetHandle(), "focus-in-event", G_CALLBACK(OnWindowFocusIn), pAccessible, G_CONNECT_AFTER);
}

gint ClientGetNChildren(AtkObject* pAccessible)
{
    const gint nReal = g_pClientParentClass->get_n_children(pAccessible);
    const std::shared_ptr<CAccessibleItems> pItems = FindItems(pAccessible);
    return pItems ? nReal + pItems->GetCount() : nReal;
}

AtkObject* ClientRefChild(AtkObject* pAccessible, gint nIndex)
{
    const gint nReal = g_pClientParentClass->get_n_children(pAccessible);
    if (nIndex < nReal)
        return g_pClientParentClass->ref_child(pAccessible, nIndex);
    const std::shared_ptr<CAccessibleItems> pItems = FindItems(pAccessible);
    return pItems ? pItems->RefAt(nIndex - nReal) : nullptr;
}

void ClientClassInit(gpointer pClass, gpointer)
{
    g_pClientParentClass = static_cast<AtkObjectClass*>(g_type_class_peek_parent(pClass));
    auto* pAtkClass = static_cast<AtkObjectClass*>(pClass);
    pAtkClass->initialize = ClientInitialize;
    pAtkClass->get_n_children = ClientGetNChildren;
    pAtkClass->ref_child = ClientRefChild;
}

CAccessibleItems* ItemsOfWindow(wxWindow* pWindow)
{
    if (!pWindow || !pWindow->m_wxwindow)
        return nullptr;
    return static_cast<CAccessibleItems*>(g_object_get_data(G_OBJECT(pWindow->m_wxwindow), kItemsKey));
}

} // namespace

void AfxInstallAccessibleItems()
{
    static bool bInstalled = false;
    if (std::exchange(bInstalled, true))
        return;
    // wx's client-area widget is a GtkContainer, whose accessible type GTK leaves it.
    const GType pizzaType = g_type_from_name("wxPizza");
    if (!pizzaType || !g_type_is_a(pizzaType, GTK_TYPE_CONTAINER))
        return;
    GTypeQuery parent;
    g_type_query(GTK_TYPE_CONTAINER_ACCESSIBLE, &parent);
    const GType clientType = g_type_register_static_simple(GTK_TYPE_CONTAINER_ACCESSIBLE, "TwinflipClientAccessible",
        parent.class_size, ClientClassInit, parent.instance_size, nullptr, GTypeFlags{});
    auto* pPizzaClass = static_cast<GtkWidgetClass*>(g_type_class_ref(pizzaType));
    gtk_widget_class_set_accessible_type(pPizzaClass, clientType);
    g_type_class_unref(pPizzaClass);
}

void AfxAttachAccessibleItems(CDialogWindow* pWindow)
{
    if (pWindow->m_wxwindow)
        g_object_set_data(G_OBJECT(pWindow->m_wxwindow), kWindowKey, pWindow);
}

void AfxDetachAccessibleItems(CDialogWindow* pWindow)
{
    if (!pWindow->m_wxwindow)
        return;
    g_object_set_data(G_OBJECT(pWindow->m_wxwindow), kWindowKey, nullptr);
    if (CAccessibleItems* pItems = ItemsOfWindow(pWindow))
        pItems->Release();
    g_object_set_data(G_OBJECT(pWindow->m_wxwindow), kItemsKey, nullptr);
}

void AfxAccessibleRepaintAsked(wxWindow* pWindow)
{
    if (CAccessibleItems* pItems = ItemsOfWindow(pWindow))
        pItems->UpdateSoon();
}

void AfxAccessiblePressesMayHaveChanged()
{
    CAccessibleItems::PressesMayHaveChanged();
}
