// The toolkit's own boxes behind the dialog-services facade (core/DialogServices.h): the GTK file
// chooser for CFileDialog and a message dialog for AfxMessageBox.
#pragma once

#include "core/String.h"

// The file dialog's filter, "name|pattern|...||", as wx takes it; patterns match letters in any case,
// as they do on the original platform.
CString FileDialogWildcard(const CString& strFilter);

// Window's thread, once the toolkit is up.
void AfxInstallNativeDialogs();
void AfxRemoveNativeDialogs();
