// CFileDialog's facade: the backend slot and the modal call that consults it.
#include "core/FileDialog.h"

#include <mutex>
#include <utility>

namespace {
struct BackendSlot {
    std::mutex mutex;
    CFileDialog::Backend backend;
    std::vector<CString> places;
};

BackendSlot& GetBackendSlot()
{
    static BackendSlot slot;
    return slot;
}
} // namespace

void CFileDialog::SetBackend(Backend backend)
{
    BackendSlot& slot = GetBackendSlot();
    std::lock_guard lock(slot.mutex);
    slot.backend = std::move(backend);
}

void CFileDialog::SetPlaces(std::vector<CString> places)
{
    BackendSlot& slot = GetBackendSlot();
    std::lock_guard lock(slot.mutex);
    slot.places = std::move(places);
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
    LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_request{bOpenFileDialog, CString(lpszDefExt), CString(lpszFileName), dwFlags, CString(lpszFilter), pParentWnd, {}}
{
    BackendSlot& slot = GetBackendSlot();
    std::lock_guard lock(slot.mutex);
    m_request.places = slot.places;
}

INT_PTR CFileDialog::DoModal()
{
    Backend backend;
    {
        BackendSlot& slot = GetBackendSlot();
        std::lock_guard lock(slot.mutex);
        backend = slot.backend;
    }
    // Called outside the lock: a native dialog runs a nested event loop for as long as it is open.
    std::optional<CString> path = backend ? backend(m_request) : std::nullopt;
    if (!path)
        return IDCANCEL;
    m_strPathName = std::move(*path);
    return IDOK;
}

CString CFileDialog::GetPathName() const
{
    return m_strPathName;
}
