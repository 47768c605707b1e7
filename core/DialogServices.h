// The dialog services the game asks for, the open-file dialog and the message box, behind one facade:
// CFileDialog::DoModal and AfxMessageBox consult the backends installed here. The window layer
// installs the native ones at start-up; with none installed the file dialog answers IDCANCEL and the
// message box IDOK without showing anything, which is what tests without a display want.
//
// Threads: any thread may install; a call copies its backend under the slot's lock and runs it
// outside, since a native dialog runs a nested event loop for as long as it is open.
#pragma once

#include "core/FileDialog.h"
#include "core/MessageBox.h"

struct DialogBackends {
    CFileDialog::Backend fileDialog;
    MessageBoxBackend messageBox;
};

// Installs both (an empty one removes that service's backend) and returns those installed before,
// so that a test can put them back.
DialogBackends AfxInstallDialogBackends(DialogBackends backends);
// A copy of what is installed now.
DialogBackends AfxGetDialogBackends();
