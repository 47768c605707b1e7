// CFileDialog's modal call, which consults the installed backend.
#include "core/FileDialog.h"

#include "core/DialogServices.h"

#include <mutex>
#include <utility>

namespace {
// The shortcuts every file dialog offers; set at start-up, read by each dialog made.
struct PlacesSlot {
    std::mutex mutex;
    std::vector<CString> places;
};

PlacesSlot& GetPlacesSlot()
{
    static PlacesSlot slot;
    return slot;
}
} // namespace

void CFileDialog::SetPlaces(std::vector<CString> places)
{
    PlacesSlot& slot = GetPlacesSlot();
    std::lock_guard lock(slot.mutex);
    slot.places = std::move(places);
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
    LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_request{bOpenFileDialog, CString(lpszDefExt), CString(lpszFileName), dwFlags, CString(lpszFilter), pParentWnd, {}}
{
    PlacesSlot& slot = GetPlacesSlot();
    std::lock_guard lock(slot.mutex);
    m_request.places = slot.places;
}

INT_PTR CFileDialog::DoModal()
{
    const Backend backend = AfxGetDialogBackends().fileDialog;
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
