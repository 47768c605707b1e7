// The Windows Japanese faces the game names are shown with the IPA Gothic faces.
#include "core/FontFace.h"

#include <gtest/gtest.h>

namespace {

TEST(FontFace, MapFontFace_GivesIpaGothicForTheGothicFacesAndSansSerifOtherwise)
{
    struct Case {
        std::string_view face;
        std::string_view mapped;
        const char* why;
    } cases[] = {
        {"ＭＳ ゴシック", "IPAGothic", "the labels' face in UTF-8"},
        {"ＭＳ Ｐゴシック", "IPAPGothic", "the dialog's proportional face"},
        {"\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E", "IPAGothic", "the labels' face in code page 932"},
        {"\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E", "IPAPGothic", "the proportional one in 932"},
        {"ＭＳ ゴシック ", "", "a near miss is another face"},
        {"ＭＳ 明朝", "", "a face we do not stand in for"},
        {"", "", "no face"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(MapFontFace(c.face), c.mapped);
    }
}

} // namespace
