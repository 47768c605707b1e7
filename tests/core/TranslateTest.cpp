// Our messages through gettext: themselves until the catalogues are bound and under a locale without
// a catalogue, the Japanese catalogue's under ja_JP.UTF-8, and the design's own texts never
// translated, in any locale.
#include "core/Translate.h"
#include "tests/support/JapaneseLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

TEST(Translate, EachLocale_GivesItsCataloguesTextOrTheMessageItself)
{
    {
        const JapaneseLocale locale;
        ASSERT_TRUE(locale.IsSet()) << "no ja_JP.UTF-8 locale: scripts/install-deps.sh makes it";
        EXPECT_STREQ(AfxTranslate("face down"), "face down") << "nothing is bound yet";
    }
    // The catalogues as the build makes them for the game's programs.
    AfxBindTranslations("twinflip", TWINFLIP_BUILD_LOCALE_DIR);

    struct Case {
        const char* pszMessage;
        const char* pszInJapanese;
        const char* pszWhy;
    };
    const Case cases[] = {
        {"face down", "裏向き", "a card's accessible name"},
        {"%s is not a text file", "%s はテキストファイルではありません", "a refusal, its format kept"},
        {"%s · next: rows %s of %d", "%s · 次: %s 行目 (全 %d 行)", "the title line: a message not all ASCII"},
        {"Reading %s…", "%s を読み込み中…", "the title line during a load, its ellipsis one character"},
        {"Preview 3 seconds", "最初に 3 秒間見せる", "a window menu item, marked in its table"},
        {"Start", "Start", "a button's label: the design's own text, in no catalogue"},
        {"Perfect!!", "Perfect!!", "the verdict likewise"},
        {"", "", "the empty text, which gettext would answer with the catalogue's header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        {
            const JapaneseLocale locale;
            ASSERT_TRUE(locale.IsSet());
            EXPECT_STREQ(AfxTranslate(c.pszMessage), c.pszInJapanese);
        }
        const std::string old = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "C.UTF-8");
        EXPECT_STREQ(AfxTranslate(c.pszMessage), c.pszMessage) << "no catalogue for this locale";
        std::setlocale(LC_ALL, old.c_str());
    }
}

} // namespace
