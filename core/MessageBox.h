// AfxMessageBox behind the dialog-services facade (core/DialogServices.h): with no backend installed
// nothing is shown and IDOK comes back.
#pragma once

#include "core/String.h"
#include "core/Types.h"

#include <functional>

constexpr UINT MB_OK = 0x00;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONEXCLAMATION = 0x30;

using MessageBoxBackend = std::function<int(const CString& strText, UINT nType)>;

int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
