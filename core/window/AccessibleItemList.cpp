// The drawn items kept in step with the dialog: made on the first look, then after each repaint the
// ones gone removed, the new ones added, the rest changed in place, with an event for each change a
// reader follows: children added and removed, names, descriptions, notifications as they show, the
// keyboard's item, and whether the window takes presses.
#include "core/window/AccessibleItemList.h"

#include "core/window/DialogWindow.h"
#include "core/window/DrawnItem.h"

#include <wx/app.h>

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The client area's accessible class as GTK made it, for its real children.
AtkObjectClass* RealClass()
{
    return ATK_OBJECT_CLASS(g_type_class_peek(GTK_TYPE_CONTAINER_ACCESSIBLE));
}

// Every list alive, for the changes of modal windows, which concern them all.
std::vector<CAccessibleItems*>& Lists()
{
    static std::vector<CAccessibleItems*> lists;
    return lists;
}

AtkRole RoleOf(AccessibleRole role)
{
    switch (role) {
    case AccessibleRole::PushButton:
        return ATK_ROLE_PUSH_BUTTON;
    case AccessibleRole::Notification:
        return ATK_ROLE_NOTIFICATION;
    default:
        return ATK_ROLE_LABEL;
    }
}

// Our texts are UTF-8 already; a stray byte would make the bridge drop the whole message. The
// board bounds every name, so this costs little.
std::string Utf8(const CString& str)
{
    const char* pszEnd = nullptr;
    if (g_utf8_validate(str.GetString(), str.GetLength(), &pszEnd))
        return std::string(str.GetString(), static_cast<std::size_t>(str.GetLength()));
    gchar* pszValid = g_utf8_make_valid(str.GetString(), str.GetLength());
    std::string valid(pszValid);
    g_free(pszValid);
    return valid;
}

void Place(DrawnItem* pObject, const AccessibleItem& item)
{
    pObject->rect = item.rect;
    pObject->action = item.action;
    pObject->bFocusable = item.bFocusable;
    pObject->bFocused = item.bFocused;
}

} // namespace

CAccessibleItems::CAccessibleItems(CDialogWindow* pWindow, AtkObject* pAccessible)
    : m_pWindow(pWindow), m_pAccessible(pAccessible)
{
    Lists().push_back(this);
}

CAccessibleItems::~CAccessibleItems()
{
    std::erase(Lists(), this);
    m_pWindow = nullptr;
    while (!m_objects.empty())
        Remove(m_objects.size() - 1, false);
}

int CAccessibleItems::RealChildren() const
{
    return RealClass()->get_n_children(m_pAccessible);
}

int CAccessibleItems::GetCount()
{
    Build();
    return static_cast<int>(m_objects.size());
}

AtkObject* CAccessibleItems::RefAt(int nIndex)
{
    Build();
    if (nIndex < 0 || nIndex >= static_cast<int>(m_objects.size()))
        return nullptr;
    return ATK_OBJECT(g_object_ref(m_objects[static_cast<std::size_t>(nIndex)].pObject));
}

int CAccessibleItems::IndexOf(const DrawnItem* pItem) const
{
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        if (m_objects[i].pObject == pItem)
            return RealChildren() + static_cast<int>(i);
    }
    return -1;
}

bool CAccessibleItems::IsShowing() const
{
    return m_pWindow && m_pWindow->IsShownOnScreen();
}

bool CAccessibleItems::TakesPresses() const
{
    return m_pWindow && m_pWindow->TakesPresses();
}

void CAccessibleItems::Press(const AccessibleAction& action)
{
    if (m_pWindow)
        m_pWindow->PressAccessibleItem(action);
}

// The first look: no one has seen the items yet, so no event tells of them. Each goes into the list
// before it gets its role and name, as the bridge asks for its state (and index) at once.
void CAccessibleItems::Build()
{
    if (m_bBuilt || !m_pWindow)
        return;
    m_bBuilt = true;
    m_bTookPresses = TakesPresses();
    const std::vector<AccessibleItem> items = m_pWindow->GetAccessibleItems();
    for (const AccessibleItem& item : items) {
        DrawnItem* pObject = NewDrawnItem(this);
        Place(pObject, item);
        m_objects.push_back(Entry{item.strKey, pObject});
    }
    bool bAnnouncing = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        Describe(m_objects[i].pObject, items[i]);
        if (items[i].bFocused)
            m_strFocusedKey = items[i].strKey;
        bAnnouncing = bAnnouncing || items[i].role == AccessibleRole::Notification;
    }
    // What was announced before anyone looked (a list named at start) is told once someone has.
    if (bAnnouncing && wxTheApp) {
        wxTheApp->CallAfter([pWeak = weak_from_this()] {
            if (const std::shared_ptr<CAccessibleItems> pItems = pWeak.lock())
                pItems->TellNotificationsShown();
        });
    }
}

void CAccessibleItems::TellNotificationsShown()
{
    for (const Entry& entry : m_objects) {
        if (atk_object_get_role(ATK_OBJECT(entry.pObject)) == ATK_ROLE_NOTIFICATION)
            atk_object_notify_state_change(ATK_OBJECT(entry.pObject), ATK_STATE_SHOWING, TRUE);
    }
}

// Setting an unchanged name or description sends no event.
void CAccessibleItems::Describe(DrawnItem* pObject, const AccessibleItem& item)
{
    AtkObject* pAtk = ATK_OBJECT(pObject);
    if (atk_object_get_role(pAtk) != RoleOf(item.role))
        atk_object_set_role(pAtk, RoleOf(item.role));
    const std::string name = Utf8(item.strName);
    const char* pszName = atk_object_get_name(pAtk);
    if (!pszName || name != pszName)
        atk_object_set_name(pAtk, name.c_str());
    const std::string description = Utf8(item.strDescription);
    const char* pszDescription = atk_object_get_description(pAtk);
    if (!pszDescription || description != pszDescription)
        atk_object_set_description(pAtk, description.c_str());
}

// Once the accessible itself goes, it is told nothing: its readers learn of it from GTK.
void CAccessibleItems::Remove(std::size_t nIndex, bool bTellParent)
{
    DrawnItem* pObject = m_objects[nIndex].pObject;
    const int nChild = bTellParent ? RealChildren() + static_cast<int>(nIndex) : 0;
    m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(nIndex));
    RetireDrawnItem(pObject);
    if (bTellParent)
        g_signal_emit_by_name(m_pAccessible, "children-changed::remove", nChild, pObject);
    atk_object_notify_state_change(ATK_OBJECT(pObject), ATK_STATE_DEFUNCT, TRUE);
    g_object_unref(pObject);
}

// A repaint is asked for inside the handler that changed the screen: the items are read once it
// has done so, and once for a burst of repaints.
void CAccessibleItems::UpdateSoon()
{
    if (!m_bBuilt || m_bUpdateQueued || !wxTheApp)
        return;
    m_bUpdateQueued = true;
    wxTheApp->CallAfter([pWeak = weak_from_this()] {
        if (const std::shared_ptr<CAccessibleItems> pItems = pWeak.lock()) {
            pItems->m_bUpdateQueued = false;
            pItems->Update();
        }
    });
}

// An item that stays keeps its object, so that its changes land on what the reader already knows.
void CAccessibleItems::Update()
{
    if (!m_bBuilt)
        return;
    const std::vector<AccessibleItem> items = m_pWindow ? m_pWindow->GetAccessibleItems() : std::vector<AccessibleItem>{};
    const auto isListed = [&](const CString& strKey) {
        return std::any_of(items.begin(), items.end(), [&](const AccessibleItem& item) { return item.strKey == strKey; });
    };
    for (std::size_t i = m_objects.size(); i-- > 0;) {
        if (!isListed(m_objects[i].strKey))
            Remove(i, true);
    }
    CString strFocusedKey;
    std::vector<DrawnItem*> shown;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const AccessibleItem& item = items[i];
        if (item.bFocused)
            strFocusedKey = item.strKey;
        const auto found = std::find_if(m_objects.begin() + static_cast<std::ptrdiff_t>(i), m_objects.end(),
            [&](const Entry& entry) { return entry.strKey == item.strKey; });
        if (found != m_objects.end()) {
            // Drawn items keep their order; should one move, it moves without an event.
            std::rotate(m_objects.begin() + static_cast<std::ptrdiff_t>(i), found, found + 1);
            DrawnItem* pObject = m_objects[i].pObject;
            Place(pObject, item);
            Describe(pObject, item);
            continue;
        }
        DrawnItem* pObject = NewDrawnItem(this);
        Place(pObject, item);
        m_objects.insert(m_objects.begin() + static_cast<std::ptrdiff_t>(i), Entry{item.strKey, pObject});
        Describe(pObject, item);
        g_signal_emit_by_name(m_pAccessible, "children-changed::add", RealChildren() + static_cast<int>(i), pObject);
        if (item.role == AccessibleRole::Notification)
            shown.push_back(pObject);
    }
    // A notification is spoken when it shows, not when it merely appears.
    for (DrawnItem* pObject : shown)
        atk_object_notify_state_change(ATK_OBJECT(pObject), ATK_STATE_SHOWING, TRUE);
    if (strFocusedKey != m_strFocusedKey) {
        for (const Entry& entry : m_objects) {
            if (entry.strKey == m_strFocusedKey)
                atk_object_notify_state_change(ATK_OBJECT(entry.pObject), ATK_STATE_FOCUSED, FALSE);
        }
        m_strFocusedKey = strFocusedKey;
        AnnounceFocus();
    }
}

void CAccessibleItems::AnnounceFocus()
{
    for (const Entry& entry : m_objects) {
        if (entry.strKey == m_strFocusedKey)
            atk_object_notify_state_change(ATK_OBJECT(entry.pObject), ATK_STATE_FOCUSED, TRUE);
    }
}

void CAccessibleItems::TellPresses()
{
    const bool bTakes = TakesPresses();
    if (!m_bBuilt || bTakes == std::exchange(m_bTookPresses, bTakes))
        return;
    for (const Entry& entry : m_objects) {
        atk_object_notify_state_change(ATK_OBJECT(entry.pObject), ATK_STATE_ENABLED, bTakes);
        atk_object_notify_state_change(ATK_OBJECT(entry.pObject), ATK_STATE_SENSITIVE, bTakes);
    }
}

void CAccessibleItems::PressesMayHaveChanged()
{
    for (CAccessibleItems* pItems : Lists())
        pItems->TellPresses();
}

// As GTK's widgets report theirs: window coordinates from the top-level window's origin, parent
// coordinates from the client area's own extents.
void CAccessibleItems::GetExtents(
    const RECT& rect, gint* pX, gint* pY, gint* pWidth, gint* pHeight, AtkCoordType coords) const
{
    *pX = *pY = *pWidth = *pHeight = 0;
    if (!m_pWindow)
        return;
    wxPoint origin = m_pWindow->ClientToScreen(wxPoint(0, 0));
    if (coords == ATK_XY_WINDOW) {
        if (GdkWindow* pGdkWindow = gtk_widget_get_window(m_pWindow->m_wxwindow)) {
            gint nLeft = 0;
            gint nTop = 0;
            gdk_window_get_origin(gdk_window_get_toplevel(pGdkWindow), &nLeft, &nTop);
            origin -= wxPoint(nLeft, nTop);
        }
    } else if (coords == ATK_XY_PARENT) {
        gint nLeft = 0;
        gint nTop = 0;
        gint nWidth = 0;
        gint nHeight = 0;
        atk_component_get_extents(ATK_COMPONENT(m_pAccessible), &nLeft, &nTop, &nWidth, &nHeight, ATK_XY_SCREEN);
        origin -= wxPoint(nLeft, nTop);
    }
    *pX = origin.x + rect.left;
    *pY = origin.y + rect.top;
    *pWidth = rect.right - rect.left;
    *pHeight = rect.bottom - rect.top;
}

void CAccessibleItems::Release()
{
    m_pWindow = nullptr;
    while (!m_objects.empty())
        Remove(m_objects.size() - 1, true);
}
