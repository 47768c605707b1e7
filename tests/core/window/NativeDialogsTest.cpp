// The file dialog's filter as the GTK chooser takes it: names kept, patterns matching either case, *.*
// every file.
#include "core/window/NativeDialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(NativeDialogsTest, FileDialogWildcard_KeepsNamesAndMakesPatternsCaseBlind)
{
    struct Case {
        const char* pszFilter;
        const char* pszExpected;
        const char* pszWhy;
    };
    const Case cases[] = {
        {"CsvFiles(*.csv)|*.csv|AllFiles(*.*)|*.*||", "CsvFiles(*.csv)|*.[cC][sS][vV]|AllFiles(*.*)|*",
            "the loader's two filters, CSV first; *.* is every file, also one without a dot; the closing bars go"},
        {"Some|a*.*x||", "Some|[aA]*.*[xX]", "only *.* alone means every file"},
        {"Text|*.txt;*.CSV||", "Text|*.[tT][xX][tT];*.[cC][sS][vV]", "a list of patterns, each made case-blind"},
        {"", "", "no filter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        EXPECT_EQ(FileDialogWildcard(c.pszFilter), CString(c.pszExpected));
    }
}

} // namespace
