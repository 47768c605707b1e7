// Icons: pictures the application registers under a resource id and loads as HICON handles.
#pragma once

#include "core/Types.h"

#include <cstddef>
#include <span>

// The two sizes of every icon, as the original platform's system metrics give them.
constexpr int kLargeIconSize = 32;
constexpr int kSmallIconSize = 16;
// A picture as PNG data, static.
struct IconPng {
    const unsigned char* pData;
    std::size_t nSize;
};

// Two XPM pictures, the large (32 x 32) and the small (16 x 16) one, as static data; pictures of other
// sizes may come as PNG, for the desktops that show a window's icon larger.
void AfxRegisterIcon(UINT nID, const char* const* ppszLargeXpm, const char* const* ppszSmallXpm,
    std::span<const IconPng> morePngs = {});

// Loads once and keeps the icon for the life of the program, like a shared resource icon;
// null for an id nobody registered or without a display. The PNG pictures, which only a window's
// icon shows, are decoded when a window first asks for them.
HICON AfxLoadIcon(UINT nID);
