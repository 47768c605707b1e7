// The dialog's wx window: built from its template, and turning wx events into the dialog's handlers
// the way the original platform sends its messages.
#include "core/window/DialogWindow.h"

#include "core/window/AccessibleItems.h"
#include "core/FileUri.h"
#include "core/window/DialogControls.h"
#include "core/DialogUnits.h"
#include "core/Translate.h"
#include "core/window/ProgramEnd.h"
#include "core/window/WinApp.h"
#include "core/draw/DcWx.h"
#include "core/draw/WxHandles.h"

#include <wx/display.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr int kFirstMenuItem = 100;

// The theme's background of a window, which wx takes for a dialog's.
wxColour ThemeDialogBackground()
{
    GtkWidgetPath* pPath = gtk_widget_path_new();
    gtk_widget_path_append_type(pPath, GTK_TYPE_WINDOW);
    gtk_widget_path_iter_set_object_name(pPath, -1, "window");
    gtk_widget_path_iter_add_class(pPath, -1, GTK_STYLE_CLASS_BACKGROUND);
    GtkStyleContext* pContext = gtk_style_context_new();
    gtk_style_context_set_path(pContext, pPath);
    GdkRGBA* pColour = nullptr;
    gtk_style_context_get(pContext, GTK_STATE_FLAG_NORMAL, GTK_STYLE_PROPERTY_BACKGROUND_COLOR, &pColour, nullptr);
    const wxColour colour = pColour ? wxColour(*pColour) : wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    if (pColour)
        gdk_rgba_free(pColour);
    g_object_unref(pContext);
    gtk_widget_path_free(pPath);
    return colour;
}

// GTK's settings, as the player may have changed them; the original platform's defaults without.
DoubleClickLimits SystemDoubleClickLimits(const wxWindow* pWindow)
{
    DoubleClickLimits limits;
    const int nTimeMs = wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC, pWindow);
    if (nTimeMs > 0)
        limits.nTimeMs = static_cast<DWORD>(nTimeMs);
    // wx gives the width of the square around the first press: twice GTK's distance.
    const int nWidth = wxSystemSettings::GetMetric(wxSYS_DCLICK_X, pWindow);
    if (nWidth > 0)
        limits.nDistance = nWidth / 2;
    return limits;
}

UINT MouseFlags(const wxMouseEvent& event)
{
    UINT nFlags = 0;
    if (event.LeftIsDown())
        nFlags |= MK_LBUTTON;
    if (event.RightIsDown())
        nFlags |= MK_RBUTTON;
    if (event.MiddleIsDown())
        nFlags |= MK_MBUTTON;
    if (event.ShiftDown())
        nFlags |= MK_SHIFT;
    if (event.ControlDown())
        nFlags |= MK_CONTROL;
    return nFlags;
}

// The modifiers of the key being handled, for GetKeyState; the window's thread only.
int g_nKeyModifiers = wxMOD_NONE;

struct VirtualKey {
    int nWxKey;
    UINT nChar;
    UINT nFlags;
};

// As the original platform names them: the keypad's keys with Num Lock off are the grey keys
// without the extended bit, its Enter is Return with it.
constexpr VirtualKey kVirtualKeys[] = {
    {WXK_TAB, VK_TAB, 0},
    {WXK_NUMPAD_TAB, VK_TAB, 0},
    {WXK_RETURN, VK_RETURN, 0},
    {WXK_NUMPAD_ENTER, VK_RETURN, KF_EXTENDED},
    {WXK_SPACE, VK_SPACE, 0},
    {WXK_NUMPAD_SPACE, VK_SPACE, 0},
    {WXK_HOME, VK_HOME, KF_EXTENDED},
    {WXK_NUMPAD_HOME, VK_HOME, 0},
    {WXK_END, VK_END, KF_EXTENDED},
    {WXK_NUMPAD_END, VK_END, 0},
    {WXK_LEFT, VK_LEFT, KF_EXTENDED},
    {WXK_NUMPAD_LEFT, VK_LEFT, 0},
    {WXK_UP, VK_UP, KF_EXTENDED},
    {WXK_NUMPAD_UP, VK_UP, 0},
    {WXK_RIGHT, VK_RIGHT, KF_EXTENDED},
    {WXK_NUMPAD_RIGHT, VK_RIGHT, 0},
    {WXK_DOWN, VK_DOWN, KF_EXTENDED},
    {WXK_NUMPAD_DOWN, VK_DOWN, 0},
};

const VirtualKey* FindVirtualKey(int nWxKey)
{
    for (const VirtualKey& key : kVirtualKeys) {
        if (key.nWxKey == nWxKey)
            return &key;
    }
    return nullptr;
}

wxSize ClientSizeOf(const DialogTemplate& dialogTemplate, DialogBaseUnits units)
{
    return wxSize(DialogUnitsToPixelsX(dialogTemplate.cx, units), DialogUnitsToPixelsY(dialogTemplate.cy, units));
}

long StyleOf(const DialogTemplate& dialogTemplate)
{
    long style = 0;
    if ((dialogTemplate.dwStyle & WS_CAPTION) == WS_CAPTION)
        style |= wxCAPTION;
    if (dialogTemplate.dwStyle & WS_SYSMENU)
        style |= wxSYSTEM_MENU | wxCLOSE_BOX;
    // A window with its own taskbar button is nobody's transient.
    if (dialogTemplate.dwExStyle & WS_EX_APPWINDOW)
        style |= wxDIALOG_NO_PARENT;
    return style;
}

// Another X client destroyed the window (a session manager, a crashed window manager). GTK would
// destroy the widget under wx's feet; it is taken as the close box instead.
gboolean OnDestroyedFromOutside(GtkWidget*, GdkEvent*, gpointer pWindow)
{
    static_cast<CDialogWindow*>(pWindow)->DestroyedFromOutside();
    return TRUE;
}

} // namespace

SHORT GetKeyState(int nVirtKey)
{
    int nModifier = wxMOD_NONE;
    switch (nVirtKey) {
    case VK_SHIFT:
        nModifier = wxMOD_SHIFT;
        break;
    case VK_CONTROL:
        nModifier = wxMOD_CONTROL;
        break;
    case VK_MENU:
        nModifier = wxMOD_ALT;
        break;
    default:
        return 0;
    }
    return (g_nKeyModifiers & nModifier) ? static_cast<SHORT>(-128) : 0;
}

namespace {
// XDND on X11, the data device on Wayland. The drop's URI list is taken as it came, not as wx's file
// names, which would turn another machine's file:// URI into a local path: every way in takes a URI
// by one rule (core/FileUri.h).
class CFileDropTarget : public wxDropTarget {
public:
    explicit CFileDropTarget(CDialogWindow* pWindow)
        : wxDropTarget(new wxCustomDataObject(wxDataFormat(wxString("text/uri-list")))), m_pWindow(pWindow)
    {
    }

    wxDragResult OnData(wxCoord, wxCoord, wxDragResult defaultResult) override
    {
        if (!GetData())
            return wxDragNone;
        const auto* pData = static_cast<wxCustomDataObject*>(GetDataObject());
        const std::string uriList(static_cast<const char*>(pData->GetData()), pData->GetSize());
        return m_pWindow->FilesDropped(uriList) ? defaultResult : wxDragNone;
    }

private:
    CDialogWindow* m_pWindow;
};

// text/uri-list: one URI a line, lines ending in CR LF (or LF), those that begin with '#' comments.
std::vector<std::string> UrisOf(std::string_view uriList)
{
    std::vector<std::string> uris;
    while (!uriList.empty()) {
        const std::size_t nEnd = std::min(uriList.find('\n'), uriList.size());
        std::string_view line = uriList.substr(0, nEnd);
        uriList.remove_prefix(std::min(nEnd + 1, uriList.size()));
        while (!line.empty() && (line.back() == '\r' || line.back() == '\0'))
            line.remove_suffix(1);
        if (!line.empty() && !line.starts_with('#'))
            uris.emplace_back(line);
    }
    return uris;
}
} // namespace

// Holds the keyboard focus for a dialog none of whose controls takes it, as the dialog itself does on
// the original platform, so that Escape and the menu keys reach it. It lies outside the client area.
class CKeySink : public wxWindow {
public:
    explicit CKeySink(wxWindow* pParent) : wxWindow(pParent, wxID_ANY, wxPoint(-4, -4), wxSize(1, 1), wxWANTS_CHARS)
    {
    }
    bool AcceptsFocus() const override { return true; }
};

// wx asks GDK for hinted pointer moves. GDK then drops a move that the X server reports before it has
// read the requests the program sent last, and with the hint spent no further move comes until the
// program asks again: a pointer brought onto a button in one movement could leave it unlit. Every move
// is delivered instead; GDK still folds the moves of one frame into one.
static void DeliverEveryMove(GtkWidget* pWidget, gpointer)
{
    if (GdkWindow* pWindow = gtk_widget_get_window(pWidget)) {
        const int nEvents = gdk_window_get_events(pWindow) & ~GDK_POINTER_MOTION_HINT_MASK;
        gdk_window_set_events(pWindow, static_cast<GdkEventMask>(nEvents));
    }
}

CDialogWindow::CDialogWindow(CDialog* pOwner, wxWindow* pParent, const DialogTemplate& dialogTemplate)
    : wxDialog(pParent, wxID_ANY, WxTextFromBytes(dialogTemplate.pszCaption), wxDefaultPosition, wxDefaultSize,
          StyleOf(dialogTemplate)),
      m_pOwner(pOwner)
{
    Bind(wxEVT_PAINT, &CDialogWindow::OnPaintEvent, this);
    Bind(wxEVT_MOTION, &CDialogWindow::OnMouse, this);
    Bind(wxEVT_LEFT_DOWN, &CDialogWindow::OnLeftPress, this);
    Bind(wxEVT_LEFT_DCLICK, &CDialogWindow::OnLeftPress, this);
    Bind(wxEVT_LEFT_UP, &CDialogWindow::OnMouse, this);
    Bind(wxEVT_CONTEXT_MENU, &CDialogWindow::OnContextMenu, this);
    Bind(wxEVT_CHAR_HOOK, &CDialogWindow::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CDialogWindow::OnCloseEvent, this);
    Bind(wxEVT_BUTTON, &CDialogWindow::OnButton, this);
    Bind(wxEVT_SHOW, &CDialogWindow::OnShowEvent, this);
    Bind(wxEVT_SYS_COLOUR_CHANGED, &CDialogWindow::OnSysColourChanged, this);
    g_signal_connect(GetHandle(), "destroy-event", G_CALLBACK(OnDestroyedFromOutside), this);
    g_signal_connect_after(m_wxwindow, "realize", G_CALLBACK(DeliverEveryMove), nullptr);
    AfxInstallAccessibleItems();
    AfxAttachAccessibleItems(this);
}

CDialogWindow::~CDialogWindow()
{
    AfxDetachAccessibleItems(this);
}

std::vector<AccessibleItem> CDialogWindow::GetAccessibleItems()
{
    return m_pOwner ? m_pOwner->GetAccessibleItems() : std::vector<AccessibleItem>{};
}

void CDialogWindow::PressAccessibleItem(const AccessibleAction& action)
{
    Dispatch([&action](CDialog* pDialog) { pDialog->OnAccessibleAction(action); });
}

bool CDialogWindow::TakesPresses() const
{
    return m_pOwner && IsModal() && !m_pOwner->m_pImpl->bEnded && !m_bMenuOpen && AfxIsInnermostModalWindow(this);
}

// Without its main window the program has nothing left to show: it ends, whatever else is open.
void CDialogWindow::DestroyedFromOutside()
{
    AfxWindowDestroyedFromOutside();
    if (m_pOwner && AfxGetApp() && AfxGetApp()->m_pMainWnd == m_pOwner)
        AfxEndProgram();
    else
        Close();
}

void CDialogWindow::ApplyIcons()
{
    if (!m_pOwner)
        return;
    const CDialog::Impl& impl = *m_pOwner->m_pImpl;
    wxIconBundle bundle;
    // The big icon brings its larger pictures too, for the desktops that show it larger. Decoding and
    // sending those costs the first frame milliseconds, so they follow it.
    if (impl.hBigIcon) {
        m_bLargerIconsToCome = !m_bPainted && impl.hBigIcon->HasLargerPicturesToCome();
        const wxIconBundle& big = m_bPainted ? impl.hBigIcon->WithLargerPictures() : impl.hBigIcon->bundle;
        bundle.AddIcon(big.GetIcon(wxSize(kLargeIconSize, kLargeIconSize)));
        for (std::size_t i = 0; i < big.GetIconCount(); ++i) {
            if (big.GetIconByIndex(i).GetWidth() > kLargeIconSize)
                bundle.AddIcon(big.GetIconByIndex(i));
        }
    }
    if (impl.hSmallIcon)
        bundle.AddIcon(impl.hSmallIcon->bundle.GetIcon(wxSize(kSmallIconSize, kSmallIconSize)));
    if (!bundle.IsEmpty())
        SetIcons(bundle);
    // GDK drops a pointer move that the X server reports before it has read the requests sent so
    // far; the pictures make a large one. Waited for here, while no move is being handled.
    if (m_bPainted)
        gdk_display_sync(gtk_widget_get_display(GetHandle()));
}

void CDialogWindow::Build(const DialogTemplate& dialogTemplate)
{
    CDialog::Impl& impl = *m_pOwner->m_pImpl;
    wxFont font = MakeDialogFont(dialogTemplate);
    DialogBaseUnits units = MeasureDialogBaseUnits(dialogTemplate, font, *this);
    FitTextResolution(dialogTemplate, &font, &units);
    SetFont(font);
    // Colours of its own spare every paint a lookup in GTK's style system. No erase pass: the paint
    // fills what its copies and boxes leave uncovered in the same colour (see CPaintCoverage). They
    // are wx's defaults for a dialog, read without wx's default font; the window's GTK style is left
    // as the theme made it, which they are, and restyling it would cost the launch a CSS pass.
    wxWindowBase::SetBackgroundColour(ThemeDialogBackground());
    wxWindowBase::SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    SetBackgroundStyle(wxBG_STYLE_PAINT);

    impl.clientSize = ClientSizeOf(dialogTemplate, units);
    SetClientSize(impl.clientSize);
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        const RECT rc = DialogItemRect(item.x, item.y, item.cx, item.cy, units);
        // Nothing shows a hidden control later, so no toolkit widget is made for it.
        if (!(item.dwStyle & WS_VISIBLE)) {
            impl.items.push_back(std::make_unique<CDialogItem>(item, rc, m_pOwner));
            continue;
        }
        wxWindow* pItem = CreateDialogControl(this, item, rc);
        // The template's font is every control's, as DS_SETFONT makes it on the original platform.
        pItem->SetFont(font);
        impl.items.push_back(std::make_unique<CDialogItem>(item.nID, pItem, m_pOwner));
    }
    // After the controls, so that a control that takes the focus comes first.
    m_pKeySink = new CKeySink(this);
    m_pKeySink->Bind(wxEVT_KEY_UP, &CDialogWindow::OnKeyUp, this);
    m_pKeySink->Bind(wxEVT_KILL_FOCUS, &CDialogWindow::OnKeySinkFocusLost, this);
}

// A window that would not fit the screen's work area at the text resolution asked for is made at the
// largest one that fits, the text and the board with it; never below 96 dpi, the size it was drawn
// for, which the window manager is left to place as it always was.
void CDialogWindow::FitTextResolution(const DialogTemplate& dialogTemplate, wxFont* pFont, DialogBaseUnits* pUnits)
{
    const int nDisplay = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay(nDisplay == wxNOT_FOUND ? 0U : static_cast<unsigned>(nDisplay)).GetClientArea();
    // Not shown yet: wx's estimate of the frame the window manager will add.
    const wxSize frame = GetSize() - GetClientSize();
    const auto fits = [&](DialogBaseUnits units) {
        const wxSize size = ClientSizeOf(dialogTemplate, units) + frame;
        return size.x <= area.width && size.y <= area.height;
    };
    const int nAsked = TextPixelsPerInch();
    if (area.IsEmpty() || nAsked <= kDefaultPixelsPerInch || fits(*pUnits))
        return;
    const auto measureAt = [&](int nPixelsPerInch) {
        SetTextPixelsPerInch(nPixelsPerInch);
        *pFont = MakeDialogFont(dialogTemplate);
        *pUnits = MeasureDialogBaseUnits(dialogTemplate, *pFont, *this);
    };
    // The size grows about in proportion, so the first guess is near; font sizes are whole pixels and
    // the base units whole units, so the rest is a search between one that fits and one too large.
    const wxSize asked = ClientSizeOf(dialogTemplate, *pUnits) + frame;
    const double dScale = std::min(static_cast<double>(area.width) / asked.x, static_cast<double>(area.height) / asked.y);
    int nFitting = kDefaultPixelsPerInch;
    int nTooLarge = nAsked;
    int nTry = std::clamp(static_cast<int>(nAsked * dScale), nFitting + 1, nTooLarge - 1);
    while (nTooLarge - nFitting > 1) {
        measureAt(nTry);
        (fits(*pUnits) ? nFitting : nTooLarge) = nTry;
        nTry = (nFitting + nTooLarge) / 2;
    }
    if (TextPixelsPerInch() != nFitting)
        measureAt(nFitting);
    std::fprintf(stderr, AfxTranslate("twinflip: the window at %d dpi would not fit the screen's work area of %d x %d; shown at %d dpi\n"),
        nAsked, area.width, area.height, nFitting);
}

template <typename Handler>
bool CDialogWindow::Dispatch(Handler handler)
{
    CDialog* pOwner = m_pOwner;
    if (!pOwner)
        return false;
    CurrentMessage current;
    pOwner->m_pImpl->messages.push_back(&current);
    handler(pOwner);
    pOwner->m_pImpl->messages.pop_back();
    return current.bDefault;
}

void CDialogWindow::ShowSystemMenu(wxPoint point)
{
    if (!m_pOwner || !m_pOwner->m_pImpl->pSystemMenu)
        return;
    // As the platform sends WM_INITMENUPOPUP: the dialog checks and greys its items first.
    CMenu* pSystemMenu = m_pOwner->m_pImpl->pSystemMenu.get();
    Dispatch([pSystemMenu](CDialog* pDialog) { pDialog->OnInitMenuPopup(pSystemMenu, 0, TRUE); });
    if (!m_pOwner || !m_pOwner->m_pImpl->pSystemMenu)
        return;
    // wx item ids must stay below 0x8000, which SC_CLOSE is not: items go by their position.
    const std::vector<MenuItem>& items = m_pOwner->m_pImpl->pSystemMenu->GetItems();
    wxMenu menu;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        if (item.nFlags & MF_SEPARATOR) {
            menu.AppendSeparator();
            continue;
        }
        const wxItemKind kind =
            (item.nFlags & MFT_RADIOCHECK) ? wxITEM_RADIO : (item.bCheckItem ? wxITEM_CHECK : wxITEM_NORMAL);
        wxMenuItem* pItem = menu.Append(kFirstMenuItem + static_cast<int>(i), WxTextFromBytes(item.strText), wxString(), kind);
        if (kind != wxITEM_NORMAL)
            pItem->Check((item.nFlags & MF_CHECKED) != 0);
        pItem->Enable((item.nFlags & MF_GRAYED) == 0);
    }
    // The menu holds the window's thread in a loop of its own, and the input, until it goes.
    m_bMenuOpen = true;
    AfxAccessiblePressesMayHaveChanged();
    const int nChosen = GetPopupMenuSelectionFromUser(menu, point);
    m_bMenuOpen = false;
    AfxAccessiblePressesMayHaveChanged();
    if (nChosen >= kFirstMenuItem && nChosen < kFirstMenuItem + static_cast<int>(items.size()))
        SystemCommand(static_cast<UINT>(items[static_cast<std::size_t>(nChosen - kFirstMenuItem)].nID));
}

// As the platform: a system command the handler lets through closes on SC_CLOSE, which a dialog
// turns into IDCANCEL.
void CDialogWindow::SystemCommand(UINT nID)
{
    const bool bDefault = Dispatch([nID](CDialog* pDialog) { pDialog->OnSysCommand(nID, 0); });
    if (bDefault && (nID & 0xFFF0) == SC_CLOSE)
        Command(IDCANCEL);
}

void CDialogWindow::Command(int nID)
{
    Dispatch([nID](CDialog* pDialog) { pDialog->OnCommand(static_cast<WPARAM>(nID), 0); });
}

void CDialogWindow::Timer(UINT_PTR nIDEvent)
{
    AfxCheckXErrors();
    Dispatch([nIDEvent](CDialog* pDialog) { pDialog->OnTimer(nIDEvent); });
}

// wx sends it on a change of GTK's theme, SystemParameters.cpp on one of GNOME's high-contrast key.
// The controls and wx's own colours follow it whatever the dialog does.
void CDialogWindow::OnSysColourChanged(wxSysColourChangedEvent& event)
{
    event.Skip();
    Dispatch([](CDialog* pDialog) { pDialog->OnSysColorChange(); });
}

void CDialogWindow::AcceptDroppedFiles(bool bAccept)
{
    // The window owns its drop target.
    SetDropTarget(bAccept ? new CFileDropTarget(this) : nullptr);
}

bool CDialogWindow::FilesDropped(std::string_view uriList)
{
    DropFiles drop;
    for (const std::string& uri : UrisOf(uriList)) {
        if (std::optional<std::string> path = PathFromFileUri(uri))
            drop.files.emplace_back(std::move(*path));
    }
    if (drop.files.empty())
        return false;
    // The source hears the answer at once; the load and any box it shows come after, on the next
    // turn of the loop, not inside the drop, which keeps the dragging program waiting.
    CallAfter([this, drop = std::move(drop)]() mutable {
        Dispatch([&drop](CDialog* pDialog) { pDialog->OnDropFiles(&drop); });
    });
    return true;
}

void CDialogWindow::FocusKeySinkIfIdle()
{
    wxWindow* pFocus = FindFocus();
    if (m_pKeySink && (!pFocus || pFocus == this || wxGetTopLevelParent(pFocus) != this))
        m_pKeySink->SetFocus();
}

void CDialogWindow::OnPaintEvent(wxPaintEvent& event)
{
    {
        CPaintCoverage coverage(this);
        if (Dispatch([](CDialog* pDialog) { pDialog->OnPaint(); }))
            event.Skip();
    }
    if (!std::exchange(m_bPainted, true) && m_bLargerIconsToCome)
        CallAfter([this] { ApplyIcons(); });
}

void CDialogWindow::OnMouse(wxMouseEvent& event)
{
    const UINT nFlags = MouseFlags(event);
    const POINT point{event.GetPosition().x, event.GetPosition().y};
    bool bDefault = true;
    if (event.GetEventType() == wxEVT_MOTION)
        bDefault = Dispatch([&](CDialog* pDialog) { pDialog->OnMouseMove(nFlags, point); });
    else if (event.GetEventType() == wxEVT_LEFT_UP)
        bDefault = Dispatch([&](CDialog* pDialog) { pDialog->OnLButtonUp(nFlags, point); });
    if (bDefault)
        event.Skip();
}

// wx drops the surplus press GDK sends before its double and triple clicks, so each press comes
// exactly once, as a left-down (a plain press or GDK's triple click) or a double-click; which of the
// two is decided here again, by the original platform's rule.
void CDialogWindow::OnLeftPress(wxMouseEvent& event)
{
    const UINT nFlags = MouseFlags(event);
    const POINT point{event.GetPosition().x, event.GetPosition().y};
    const PressKind kind =
        m_leftPresses.Press(static_cast<DWORD>(event.GetTimestamp()), point, SystemDoubleClickLimits(this));
    bool bDefault;
    if (kind == PressKind::DoubleClick)
        bDefault = Dispatch([&](CDialog* pDialog) { pDialog->OnLButtonDblClk(nFlags, point); });
    else
        bDefault = Dispatch([&](CDialog* pDialog) { pDialog->OnLButtonDown(nFlags, point); });
    if (bDefault)
        event.Skip();
}

// A right click; the keys for the menu come through OnCharHook.
void CDialogWindow::OnContextMenu(wxContextMenuEvent& event)
{
    wxPoint point = event.GetPosition();
    point = point == wxDefaultPosition ? wxPoint(0, 0) : ScreenToClient(point);
    ShowSystemMenu(point);
}

void CDialogWindow::OnCharHook(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // A key held down comes again with no release in between. wxGTK leaves the event's own repeat
    // flag unset (uninitialised), so the dialog keeps count itself.
    const bool bRepeat = key == m_nKeyDown;
    m_nKeyDown = key;
    if (key == WXK_ESCAPE) {
        Command(IDCANCEL);
        return;
    }
    if (key == WXK_MENU || (key == WXK_F10 && event.GetModifiers() == wxMOD_SHIFT)) {
        ShowSystemMenu(wxPoint(0, 0));
        return;
    }
    if (const VirtualKey* pKey = FindVirtualKey(key)) {
        g_nKeyModifiers = event.GetModifiers();
        const UINT nFlags = pKey->nFlags | (bRepeat ? KF_REPEAT : 0);
        if (!Dispatch([&](CDialog* pDialog) { pDialog->OnKeyDown(pKey->nChar, 1, nFlags); }))
            return;
    }
    event.Skip();
}

void CDialogWindow::OnKeyUp(wxKeyEvent& event)
{
    if (event.GetKeyCode() == m_nKeyDown)
        m_nKeyDown = 0;
    event.Skip();
}

// Its release goes to whichever window has the focus now, a file chooser or a menu.
void CDialogWindow::OnKeySinkFocusLost(wxFocusEvent& event)
{
    m_nKeyDown = 0;
    event.Skip();
}

// The close box sends the system command Close, as on the original platform.
void CDialogWindow::OnCloseEvent(wxCloseEvent& event)
{
    if (event.CanVeto())
        event.Veto();
    SystemCommand(SC_CLOSE);
}

void CDialogWindow::OnButton(wxCommandEvent& event)
{
    Command(event.GetId());
}

// Under GTK a dialog sized before it is shown can stay 1 x 1 under Xvfb.
void CDialogWindow::OnShowEvent(wxShowEvent& event)
{
    if (event.IsShown() && m_pOwner) {
        SetClientSize(m_pOwner->m_pImpl->clientSize);
        CallAfter([this] { FocusKeySinkIfIdle(); });
    }
    event.Skip();
}
