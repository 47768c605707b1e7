// A test-only view of what the window last painted, written to the file that TWINFLIP_TEST_PROBE
// names; without that variable nothing is written.
#pragma once

#include "core/String.h"

class CGameDlg;

void WriteTestProbe(CGameDlg& dlg, const CString& strStatus);
