// CFileDialog's modal call, which consults the installed backend.
#include "core/FileDialog.h"

#include "core/DialogServices.h"

#include <utility>

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
    LPCTSTR lpszFilter, CWnd* pParentWnd)
    : m_request{bOpenFileDialog, CString(lpszDefExt), CString(lpszFileName), dwFlags, CString(lpszFilter), pParentWnd}
{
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
