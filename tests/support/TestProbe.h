// A test-only view of what the window last painted, written to the file that TWINFLIP_TEST_PROBE
// names; without that variable nothing is written. Linked only into twinflip_probed, where it installs
// itself as the window's paint observer.
#pragma once

#include "core/String.h"

class CGameDlg;

void WriteTestProbe(CGameDlg& dlg, const CString& strStatus);
