// What the screen shows of a window's client area, as an image to compare with a recorded frame.
#pragma once

#include "tests/support/XSession.h"

#include <wx/image.h>

#include <vector>

namespace xsession {

// The client area at origin (screen pixels) of the given size; all black when it cannot be read.
inline wxImage GrabClientArea(const CXServer& server, POINT origin, POINT size)
{
    const std::vector<unsigned long> pixels = server.GetPixels(origin.x, origin.y, size.x, size.y);
    wxImage image(size.x, size.y);
    if (pixels.size() != static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y))
        return image;
    unsigned char* pData = image.GetData();
    for (unsigned long pixel : pixels) {
        *pData++ = static_cast<unsigned char>(pixel >> 16);
        *pData++ = static_cast<unsigned char>(pixel >> 8);
        *pData++ = static_cast<unsigned char>(pixel);
    }
    return image;
}

} // namespace xsession
