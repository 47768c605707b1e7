// What the desktop asks of every program's look, as SystemParametersInfo answers it: here only
// whether it wants high contrast. A change comes to each dialog's OnSysColorChange.
//
// Threads: the window's thread only.
#pragma once

#include "core/Types.h"

constexpr UINT SPI_GETHIGHCONTRAST = 0x0042;
constexpr DWORD HCF_HIGHCONTRASTON = 0x00000001;

struct HIGHCONTRAST {
    UINT cbSize;
    DWORD dwFlags;
    char* lpszDefaultScheme;
};

// SPI_GETHIGHCONTRAST into the HIGHCONTRAST at pvParam (its cbSize set), which gets no scheme name;
// FALSE for any other action. Without a toolkit high contrast is never on.
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni);
