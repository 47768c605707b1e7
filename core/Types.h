// The class library's basic scalar names, so that the game reads as it was written.
#pragma once

#include <cstdint>

using BOOL = int;
using SHORT = std::int16_t;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LPVOID = void*;
using LPCTSTR = const char*;

// Macros, as on the original platform, so that GLib's own TRUE and FALSE do not clash with them.
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles are opaque to the game; the window and drawing layers give them meaning.
struct HWND__;
using HWND = HWND__*;
struct HICON__;
using HICON = HICON__*;
struct HDC__;
using HDC = HDC__*;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
