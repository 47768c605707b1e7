// The platform's texts from GTK's labels: mnemonics turned into the platform's, and GTK's own
// Japanese for the system menu's Close and the file dialog's title.
#include "core/ToolkitText.h"
#include "tests/support/JapaneseLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

TEST(ToolkitTextTest, GtkLabels_BecomeMenuTextsAndTitles)
{
    struct Case {
        const char* pszLabel;
        const char* pszMenu;
        const char* pszTitle;
        const char* pszWhy;
    };
    const Case cases[] = {
        {"_Close", "&Close", "Close", "the mnemonic's mark changes, and a title has none"},
        {"閉じる(_C)", "閉じる(&C)", "閉じる", "Japanese appends the mnemonic in brackets; a title drops them whole"},
        {"Save _As", "Save &As", "Save As", "a mnemonic within the label"},
        {"snake__case", "snake_case", "snake_case", "a doubled underscore is a literal one"},
        {"R&D", "R&&D", "R&D", "a literal ampersand doubles in a menu"},
        {"end_", "end_", "end_", "an underscore with nothing after it stays"},
        {"(_O) first", "(&O) first", "(O) first", "brackets elsewhere are text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        EXPECT_EQ(MenuTextFromGtkLabel(c.pszLabel), CString(c.pszMenu));
        EXPECT_EQ(TitleTextFromGtkLabel(c.pszLabel), CString(c.pszTitle));
    }
}

TEST(ToolkitTextTest, UnderAJapaneseLocale_GtkGivesTheSystemsJapaneseTexts)
{
    const JapaneseLocale locale;
    ASSERT_TRUE(locale.IsSet()) << "no ja_JP.UTF-8 locale: scripts/install-deps.sh makes it";

    EXPECT_EQ(AfxToolkitMenuText("_Close"), CString("閉じる(&C)"));
    EXPECT_EQ(AfxToolkitTitleText("_Open"), CString("開く"));
}

TEST(ToolkitTextTest, UnderTheCLocale_GtkGivesItsEnglish)
{
    EXPECT_EQ(AfxToolkitMenuText("_Close"), CString("&Close"));
    EXPECT_EQ(AfxToolkitTitleText("_Open"), CString("Open"));
}

} // namespace
