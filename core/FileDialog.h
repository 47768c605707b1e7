// CFileDialog: the open-file dialog behind the dialog-services facade (core/DialogServices.h), so that
// the game and its tests need no toolkit.
//
// The dialog shows nothing itself: DoModal hands what was asked for (a CFileDialog::Request) to the
// installed backend and takes back a chosen path, or nothing for cancel. Used on the window's thread.
#pragma once

#include "core/String.h"
#include "core/Types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CWnd;

using INT_PTR = std::intptr_t;

constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

class CFileDialog {
public:
    // The constructor's arguments as given; null texts become empty ones.
    struct Request {
        BOOL bOpenFileDialog = TRUE;
        CString strDefExt;
        CString strFileName;
        DWORD dwFlags = 0;
        // As the class library takes it: "name|pattern|" pairs, ending in "||".
        CString strFilter;
        CWnd* pParentWnd = nullptr;
        // The folders given to SetPlaces, as they were when the dialog was constructed.
        std::vector<CString> places;
    };
    // Returns the chosen file's full path, or std::nullopt when the player cancelled.
    using Backend = std::function<std::optional<CString>(const Request&)>;

    // Folders that every file dialog offers as shortcuts, as the platform's places bar does.
    static void SetPlaces(std::vector<CString> places);

    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
        DWORD dwFlags = OFN_HIDEREADONLY, LPCTSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;
    virtual ~CFileDialog() = default;

    // IDOK with a path chosen, IDCANCEL otherwise (also when no backend is installed).
    virtual INT_PTR DoModal();
    // The path chosen by the last DoModal that gave IDOK; empty before.
    CString GetPathName() const;
    const Request& GetRequest() const { return m_request; }

private:
    Request m_request;
    CString m_strPathName;
};
