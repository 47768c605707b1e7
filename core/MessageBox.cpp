// The message box's call, which consults the installed backend.
#include "core/MessageBox.h"

#include "core/DialogServices.h"

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    const MessageBoxBackend backend = AfxGetDialogBackends().messageBox;
    return backend ? backend(CString(lpszText), nType) : IDOK;
}
