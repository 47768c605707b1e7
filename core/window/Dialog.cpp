// CDialog: the modal dialog's life from template to destruction, its window operations, and repaint
// requests carried from any thread to the window's.
#include "core/window/Dialog.h"

#include "core/ToolkitText.h"
#include "core/window/DialogWindow.h"
#include "core/window/WinApp.h"
#include "core/draw/WxHandles.h"

#include <wx/app.h>

#include <glib.h>

#include <memory>
#include <mutex>
#include <vector>

namespace {
// What the system menu of a dialog holds before the dialog adds to it, in the user's language as the
// system gives it.
std::unique_ptr<CMenu> MakeSystemMenu()
{
    auto pMenu = std::make_unique<CMenu>();
    pMenu->AppendMenu(MF_STRING, SC_CLOSE, AfxToolkitMenuText("_Close"));
    return pMenu;
}
} // namespace

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd), m_pImpl(std::make_unique<Impl>())
{
}

CDialog::~CDialog()
{
    DestroyWindow();
}

INT_PTR CDialog::DoModal()
{
    const DialogTemplate* pTemplate = AfxFindDialogTemplate(m_nIDTemplate);
    if (!pTemplate || !wxTheApp || m_pImpl->pWindow)
        return -1;

    // Without a parent a dialog belongs to the main window, unless it is one with its own taskbar button.
    wxWindow* pParent = AfxGetWxWindow(m_pParentWnd);
    if (!pParent && !(pTemplate->dwExStyle & WS_EX_APPWINDOW) && AfxGetApp() && AfxGetApp()->m_pMainWnd != this)
        pParent = AfxGetWxWindow(AfxGetApp()->m_pMainWnd);

    // wx owns its windows: DestroyWindow hands this one back with Destroy, and wx deletes it.
    auto* pWindow = new CDialogWindow(this, pParent, *pTemplate);
    m_pImpl->pWindow = pWindow;
    m_hWnd = AfxMakeHwnd(pWindow);
    {
        std::lock_guard lock(m_pImpl->pRepaint->mutex);
        m_pImpl->pRepaint->pWindow = pWindow;
        m_pImpl->pRepaint->windowThread = std::this_thread::get_id();
    }
    m_pImpl->bEnded = false;
    m_pImpl->nResult = IDCANCEL;

    pWindow->Build(*pTemplate);
    if (pTemplate->dwStyle & WS_SYSMENU)
        m_pImpl->pSystemMenu = MakeSystemMenu();

    OnInitDialog();
    pWindow->CentreOnParent();

    const int nResult = m_pImpl->bEnded ? m_pImpl->nResult : pWindow->ShowModal();
    DestroyWindow();
    return nResult;
}

void CDialog::EndDialog(int nResult)
{
    m_pImpl->nResult = nResult;
    m_pImpl->bEnded = true;
    if (m_pImpl->pWindow && m_pImpl->pWindow->IsModal())
        m_pImpl->pWindow->EndModal(nResult);
}

BOOL CDialog::DestroyWindow()
{
    CDialogWindow* pWindow = m_pImpl->pWindow;
    if (!pWindow)
        return FALSE;
    m_pImpl->timers.clear();
    {
        std::lock_guard lock(m_pImpl->pRepaint->mutex);
        m_pImpl->pRepaint->pWindow = nullptr;
    }
    m_pImpl->items.clear();
    m_pImpl->pSystemMenu.reset();
    m_pImpl->pWindow = nullptr;
    m_hWnd = nullptr;
    pWindow->Detach();
    pWindow->Destroy();
    return TRUE;
}


BOOL CDialog::InvalidateRect(const RECT* pRect, BOOL bErase)
{
    RepaintChannel& channel = *m_pImpl->pRepaint;
    wxRect rect;
    if (pRect)
        rect = wxRect(wxPoint(pRect->left, pRect->top), wxPoint(pRect->right - 1, pRect->bottom - 1));
    wxWindow* pWindow = nullptr;
    bool bQueue = false;
    {
        std::lock_guard lock(channel.mutex);
        if (!channel.pWindow)
            return TRUE;
        if (std::this_thread::get_id() == channel.windowThread) {
            pWindow = channel.pWindow;
        } else {
            if (pRect && !channel.bWhole)
                channel.rect = channel.rect.IsEmpty() ? rect : channel.rect.Union(rect);
            else
                channel.bWhole = true;
            channel.bErase = channel.bErase || bErase;
            bQueue = !std::exchange(channel.bQueued, true);
        }
    }
    // Only the window's thread writes the pointer, so it cannot go while that thread uses it here.
    if (pWindow)
        RepaintChannel::Repaint(pWindow, bErase != FALSE, pRect ? &rect : nullptr);
    else if (bQueue && wxTheApp)
        wxTheApp->CallAfter([pChannel = m_pImpl->pRepaint] { RepaintChannel::Flush(pChannel); });
    return TRUE;
}

CWnd* CDialog::GetDlgItem(int nID) const
{
    for (const std::unique_ptr<CDialogItem>& pItem : m_pImpl->items) {
        if (pItem->GetID() == nID)
            return pItem.get();
    }
    return nullptr;
}

BOOL CDialog::EnableWindow(BOOL bEnable)
{
    if (!m_pImpl->pWindow)
        return CWnd::EnableWindow(bEnable);
    const BOOL bWasDisabled = !m_pImpl->pWindow->IsThisEnabled();
    m_pImpl->pWindow->Enable(bEnable != FALSE);
    return bWasDisabled;
}

void CDialog::GetWindowRect(RECT* pRect) const
{
    if (!m_pImpl->pWindow)
        return CWnd::GetWindowRect(pRect);
    const wxRect rect = m_pImpl->pWindow->GetScreenRect();
    SetRect(pRect, rect.x, rect.y, rect.GetRight() + 1, rect.GetBottom() + 1);
}

void CDialog::GetClientRect(RECT* pRect) const
{
    if (!m_pImpl->pWindow)
        return CWnd::GetClientRect(pRect);
    const wxSize size = m_pImpl->pWindow->GetClientSize();
    SetRect(pRect, 0, 0, size.x, size.y);
}

void CDialog::ScreenToClient(RECT* pRect) const
{
    if (!m_pImpl->pWindow || !pRect)
        return;
    const wxPoint origin = ClientOrigin(m_pImpl->pWindow);
    OffsetRect(pRect, -origin.x, -origin.y);
}

BOOL CDialog::IsIconic() const
{
    return m_pImpl->pWindow && m_pImpl->pWindow->IsIconized();
}

CMenu* CDialog::GetSystemMenu(BOOL bRevert)
{
    if (!m_pImpl->pSystemMenu)
        return nullptr;
    if (bRevert) {
        m_pImpl->pSystemMenu = MakeSystemMenu();
        return nullptr;
    }
    return m_pImpl->pSystemMenu.get();
}

UINT_PTR CDialog::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC)
{
    if (!m_pImpl->pWindow)
        return 0;
    auto pTimer = std::make_unique<CDialogTimer>(m_pImpl->pWindow, nIDEvent);
    pTimer->Start(static_cast<int>(nElapse));
    m_pImpl->timers[nIDEvent] = std::move(pTimer);
    // The platform answers a non-zero id; timer 0 is a valid event id all the same.
    return nIDEvent ? nIDEvent : 1;
}

BOOL CDialog::KillTimer(UINT_PTR nIDEvent)
{
    return m_pImpl->timers.erase(nIDEvent) ? TRUE : FALSE;
}

namespace {
struct PostedCommand {
    std::shared_ptr<RepaintChannel> pChannel;
    int nID;
};

// Commands posted from other threads, waiting for the window's thread; taken there under the same
// lock, which is what orders them (GLib's own lock does too, but no race detector sees it).
std::mutex g_mutexPosted;
std::vector<PostedCommand> g_posted;

// On the window's thread. Only that thread clears a window's pointer, so it stays while used here.
gboolean RunPostedCommands(gpointer)
{
    std::vector<PostedCommand> posted;
    {
        std::lock_guard lock(g_mutexPosted);
        posted.swap(g_posted);
    }
    for (const PostedCommand& command : posted) {
        wxWindow* pWindow;
        {
            std::lock_guard lock(command.pChannel->mutex);
            pWindow = command.pChannel->pWindow;
        }
        if (pWindow)
            static_cast<CDialogWindow*>(pWindow)->Command(command.nID);
    }
    return G_SOURCE_REMOVE;
}
} // namespace

BOOL CDialog::PostMessage(UINT message, WPARAM wParam, LPARAM)
{
    if (message != WM_COMMAND)
        return FALSE;
    const int nID = static_cast<int>(wParam & 0xFFFF);
    const std::shared_ptr<RepaintChannel>& pChannel = m_pImpl->pRepaint;
    {
        std::lock_guard lock(pChannel->mutex);
        if (!pChannel->pWindow)
            return FALSE;
        // The window's own posts come after what is waiting, the first paint among them, and go with
        // the window.
        if (std::this_thread::get_id() == pChannel->windowThread) {
            CDialogWindow* pWindow = m_pImpl->pWindow;
            pWindow->CallAfter([pWindow, nID] { pWindow->Command(nID); });
            return TRUE;
        }
    }
    bool bFirst;
    {
        std::lock_guard lock(g_mutexPosted);
        g_posted.push_back(PostedCommand{pChannel, nID});
        bFirst = g_posted.size() == 1;
    }
    // GLib's loop takes a source from any thread. Ahead of input, not after it as wx's idle-time
    // calls come: a load's end posted before a press reaches the window before that press does.
    if (bFirst)
        g_idle_add_full(G_PRIORITY_HIGH, RunPostedCommands, nullptr, nullptr);
    return TRUE;
}

void CDialog::DragAcceptFiles(BOOL bAccept)
{
    if (m_pImpl->pWindow)
        m_pImpl->pWindow->AcceptDroppedFiles(bAccept != FALSE);
}

HICON CDialog::SetIcon(HICON hIcon, BOOL bBigIcon)
{
    HICON& hSlot = bBigIcon ? m_pImpl->hBigIcon : m_pImpl->hSmallIcon;
    HICON hOld = std::exchange(hSlot, hIcon);
    if (m_pImpl->pWindow)
        m_pImpl->pWindow->ApplyIcons();
    return hOld;
}

LRESULT CDialog::Default()
{
    if (!m_pImpl->messages.empty())
        m_pImpl->messages.back()->bDefault = true;
    return 0;
}
