// The Linux face that shows a face name the game asks for.
#pragma once

#include <string>
#include <string_view>

// "ＭＳ ゴシック" and "ＭＳ Ｐゴシック" (in UTF-8 or code page 932) become the IPA Gothic faces that
// stand in for them, as fontconfig has no alias for them; anything else gives "", the system's
// sans-serif.
std::string MapFontFace(std::string_view faceBytes);
