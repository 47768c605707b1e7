// Clipping: the context keeps its clipping box beside wx's, so that it can tell it without asking
// wx, whose box for a paint context is the whole window rather than the area being repainted.
#include "core/draw/DcImpl.h"

#include <algorithm>

namespace {

wxRect SurfaceBox(const CDC::Impl& impl)
{
    if (impl.memory)
        return wxRect(wxPoint(0, 0), impl.memory->GetSelectedBitmap().GetSize());
    return wxRect(wxPoint(0, 0), impl.dc->GetSize());
}

// Where drawing can reach before any clipping of the program's own.
wxRect UnclippedBox(const CDC::Impl& impl)
{
    return impl.paintArea ? *impl.paintArea : SurfaceBox(impl);
}

int RegionKind(const wxRect& box)
{
    return box.IsEmpty() ? NULLREGION : SIMPLEREGION;
}

} // namespace

bool IsClippedAway(const CDC::Impl& impl, const PixelRect& rect)
{
    const std::optional<wxRect>& box = impl.clip ? impl.clip : impl.paintArea;
    return box && !box->Intersects(wxRect(rect.x, rect.y, rect.width, rect.height));
}

int CDC::GetClipBox(RECT* lpRect) const
{
    if (!lpRect)
        return ERROR;
    if (!m_pImpl->CanDraw()) {
        *lpRect = RECT{};
        return ERROR;
    }
    const wxRect box = m_pImpl->clip ? *m_pImpl->clip : UnclippedBox(*m_pImpl);
    *lpRect = RECT{box.x, box.y, box.x + box.width, box.y + box.height};
    return RegionKind(box);
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    if (!m_pImpl->CanDraw())
        return ERROR;
    const wxRect rect(wxPoint(x1, y1), wxSize(std::max(0, x2 - x1), std::max(0, y2 - y1)));
    wxRect box = (m_pImpl->clip ? *m_pImpl->clip : UnclippedBox(*m_pImpl)).Intersect(rect);
    if (box.IsEmpty())
        box = wxRect(box.GetPosition(), wxSize(0, 0));
    // wx intersects a new clipping region with the one it has.
    m_pImpl->dc->SetClippingRegion(box);
    m_pImpl->clip = box;
    return RegionKind(box);
}

int CDC::SelectClipRgn(CRgn* pRgn)
{
    if (pRgn || !m_pImpl->CanDraw())
        return ERROR;
    if (m_pImpl->clip) {
        m_pImpl->dc->DestroyClippingRegion();
        // Taking wx's clipping away takes the repainted area's too: it is put back.
        if (m_pImpl->paintArea)
            m_pImpl->dc->SetClippingRegion(*m_pImpl->paintArea);
        m_pImpl->clip.reset();
    }
    return RegionKind(UnclippedBox(*m_pImpl));
}
