// AfxMessageBox behind a facade: the application installs the real box at start-up; with none
// installed nothing is shown and IDOK comes back, which is what tests without a display want.
#pragma once

#include "core/String.h"
#include "core/Types.h"

#include <functional>

constexpr UINT MB_OK = 0x00;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONEXCLAMATION = 0x30;

using MessageBoxBackend = std::function<int(const CString& strText, UINT nType)>;

// Window's thread only. Returns the backend that was installed before.
MessageBoxBackend AfxSetMessageBoxBackend(MessageBoxBackend backend);

int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
