// The message-box facade.
#include "core/MessageBox.h"

#include <utility>

namespace {
MessageBoxBackend& GetBackend()
{
    static MessageBoxBackend backend;
    return backend;
}
} // namespace

MessageBoxBackend AfxSetMessageBoxBackend(MessageBoxBackend backend)
{
    return std::exchange(GetBackend(), std::move(backend));
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT)
{
    const MessageBoxBackend& backend = GetBackend();
    return backend ? backend(CString(lpszText), nType) : IDOK;
}
