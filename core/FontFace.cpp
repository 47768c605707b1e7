// Maps the game's Windows Japanese face names to the IPA fonts of fonts-ipafont-gothic.
#include "core/FontFace.h"

#include "core/TextCodec.h"

std::string MapFontFace(std::string_view faceBytes)
{
    struct Alias {
        std::string_view windowsFace;
        std::string_view linuxFace;
    };
    static constexpr Alias aliases[] = {
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"MS Gothic", "IPAGothic"},
        {"MS PGothic", "IPAPGothic"},
    };
    const std::string face = DecodeTextBytes(faceBytes);
    for (const Alias& alias : aliases) {
        if (face == alias.windowsFace)
            return std::string(alias.linuxFace);
    }
    return {};
}
