// The dialog services' one backend slot.
#include "core/DialogServices.h"

#include <mutex>
#include <utility>

namespace {
struct BackendSlot {
    std::mutex mutex;
    DialogBackends backends;
};

BackendSlot& GetBackendSlot()
{
    static BackendSlot slot;
    return slot;
}
} // namespace

DialogBackends AfxInstallDialogBackends(DialogBackends backends)
{
    BackendSlot& slot = GetBackendSlot();
    std::lock_guard lock(slot.mutex);
    return std::exchange(slot.backends, std::move(backends));
}

DialogBackends AfxGetDialogBackends()
{
    BackendSlot& slot = GetBackendSlot();
    std::lock_guard lock(slot.mutex);
    return slot.backends;
}
