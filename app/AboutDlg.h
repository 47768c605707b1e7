// CAboutDlg: the About box, opened from the system menu; its OK button ends it.
#pragma once

#include "core/window/Dialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
