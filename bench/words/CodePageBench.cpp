// The code-page table read two ways: the game's own rule and the uchardet library, each decision
// beside the one the file needs and whether every row then reads right, with the rule's scores. The library is the measure
// the rule was kept against; the game does not link it.
//
//   bench_code_pages
#include "core/CodePageChoice.h"
#include "core/TextCodec.h"
#include "tests/support/CodePageTable.h"

#include <cstdio>
#include <string>
#include <uchardet.h>

namespace {

std::string Detect(const std::string& bytes)
{
    uchardet_t detector = uchardet_new();
    uchardet_handle_data(detector, bytes.data(), bytes.size());
    uchardet_data_end(detector);
    std::string strCharset = uchardet_get_charset(detector);
    uchardet_delete(detector);
    return strCharset;
}

// The library's answer as one of the game's readings; Latin-1 is taken as Windows-1252, its superset,
// as browsers do. Anything else reads no row of this table right.
bool ToCodePage(const std::string& strCharset, CodePage* pCodePage)
{
    if (strCharset == "UTF-8" || strCharset == "ASCII")
        *pCodePage = CodePage::Utf8;
    else if (strCharset == "SHIFT_JIS")
        *pCodePage = CodePage::ShiftJis;
    else if (strCharset == "WINDOWS-1252" || strCharset == "ISO-8859-1" || strCharset == "ISO-8859-15")
        *pCodePage = CodePage::Windows1252;
    else
        return false;
    return true;
}

} // namespace

int main()
{
    int nOursRight = 0;
    int nLibraryRight = 0;
    int nCases = 0;
    std::printf("%-72s | %-12s | %-12s %-5s %-18s | %-14s %-5s\n", "file", "needs", "our rule", "rows",
        "scores 8 / SJ / W", "uchardet", "rows");
    for (const codepages::CCase& c : codepages::Table(TWINFLIP_SAMPLES_DIR)) {
        const CodePage ours = ChooseCodePage(c.bytes);
        const bool bOursRight = DecodeCodePage(c.bytes, ours) == c.strText;
        const std::string strCharset = Detect(c.bytes);
        CodePage library = CodePage::Utf8;
        const bool bLibraryRight = ToCodePage(strCharset, &library) && DecodeCodePage(c.bytes, library) == c.strText;
        nOursRight += bOursRight;
        nLibraryRight += bLibraryRight;
        ++nCases;
        const CodePageScores scores = ScoreCodePages(c.bytes);
        const std::string strScores = std::to_string(scores.nUtf8) + " / " + std::to_string(scores.nShiftJis) + " / "
            + std::to_string(scores.nWindows1252);
        std::printf("%-72s | %-12s | %-12s %-5s %-18s | %-14s %-5s\n", c.strName.c_str(), CodePageName(c.expected),
            CodePageName(ours), bOursRight ? "right" : "WRONG", IsValidUtf8(c.bytes) ? "(valid UTF-8)" : strScores.c_str(),
            strCharset.c_str(), bLibraryRight ? "right" : "WRONG");
    }
    std::printf("files read right: our rule %d of %d, uchardet %d of %d\n", nOursRight, nCases, nLibraryRight, nCases);
    return 0;
}
