// Taking the merged repaint requests on the window's thread.
#include "core/window/RepaintChannel.h"

void RepaintChannel::Flush(const std::shared_ptr<RepaintChannel>& pChannel)
{
    wxWindow* pWindow;
    bool bErase;
    bool bWhole;
    wxRect rect;
    {
        std::lock_guard lock(pChannel->mutex);
        pWindow = pChannel->pWindow;
        bErase = pChannel->bErase;
        bWhole = pChannel->bWhole;
        rect = pChannel->rect;
        pChannel->bQueued = pChannel->bErase = pChannel->bWhole = false;
        pChannel->rect = wxRect();
    }
    if (pWindow)
        pWindow->Refresh(bErase, bWhole ? nullptr : &rect);
}
