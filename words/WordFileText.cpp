// Reading a word file once: the limits, the checks for text, the one decision on its code page and its
// layout, and rows written out where the file's bytes are not its cells.
#include "words/WordFileText.h"

#include "core/CodePageChoice.h"
#include "core/TextCodec.h"
#include "core/Translate.h"
#include "words/CsvLayout.h"
#include "words/KvtmlFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {
constexpr char kCtrlZ = '\x1A';
constexpr ULONGLONG kMiB = 1ULL << 20;

CString FormatBytes(ULONGLONG nBytes)
{
    CString strBytes;
    if (nBytes % kMiB == 0)
        strBytes.Format(AfxTranslate("%s MiB"), FormatCount(nBytes / kMiB).c_str());
    else
        strBytes.Format(AfxTranslate("%s bytes"), FormatCount(nBytes).c_str());
    return strBytes;
}

// pszWhy has the file's name for its first %s, and the rest, if any, for the others.
template <typename... Rest>
CFileException Refusal(int nCause, const CString& strFileName, LPCTSTR pszWhy, const Rest&... rest)
{
    CString strText;
    strText.Format(pszWhy, strFileName.GetString(), rest...);
    return CFileException(nCause, strFileName, strText);
}

bool HasUtf16Mark(std::string_view text)
{
    return text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF");
}

// Reads to the end, or until nCap bytes: the buffer starts at the size the file gave and grows while
// the reads fill it. A zero byte outside UTF-16 ends the read early: the file is no text, and some
// files of /proc give such bytes without end.
void ReadToEnd(CStdioFile& file, std::string& text, std::size_t nGuess, std::size_t nCap)
{
    constexpr std::size_t kFirstBlock = 64 * 1024;
    std::size_t nHave = 0;
    const std::size_t nFirst = std::min(nCap, std::max(nGuess + 1, kFirstBlock));
    // Its pages mapped at once, not one fault at a time as the zeros and then the bytes go in.
    text.reserve(nFirst);
    PrefaultForWriting(text.data(), nFirst);
    text.resize(nFirst);
    for (;;) {
        const auto nWanted = static_cast<UINT>(text.size() - nHave);
        const UINT nRead = file.Read(text.data() + nHave, nWanted);
        const bool bZero = std::memchr(text.data() + nHave, '\0', nRead) && !HasUtf16Mark(std::string_view(text).substr(0, nHave + nRead));
        nHave += nRead;
        // Fewer bytes than asked for only at the end.
        if (nRead < nWanted || nHave == nCap || bZero)
            break;
        text.resize(std::min(nCap, 2 * text.size()));
    }
    text.resize(nHave);
}

std::size_t CountLines(std::string_view text)
{
    const auto nLf = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return nLf + (!text.empty() && text.back() != '\n' ? 1 : 0);
}
} // namespace

std::string FormatCount(ULONGLONG nCount)
{
    std::string digits = std::to_string(nCount);
    for (std::size_t i = digits.size(); i > 3; i -= 3)
        digits.insert(i - 3, 1, ' ');
    return digits;
}

CFileException TooManyRows(const CString& strFileName, std::size_t nRows, std::size_t nMaxRows)
{
    return Refusal(EFBIG, strFileName, AfxTranslate("%s has %s rows; a word list holds at most %s"),
        FormatCount(nRows).c_str(), FormatCount(nMaxRows).c_str());
}

void CWordFileText::Read(CStdioFile& file, const CWordFileLimits& limits)
{
    const CString strName = file.GetFilePath();
    const ULONGLONG nMaxBytes = std::min<ULONGLONG>(limits.nMaxBytes, UINT_MAX - 1);
    auto tooLarge = [&](ULONGLONG nLength) {
        return Refusal(EFBIG, strName, AfxTranslate("%s is %s bytes; a word file holds at most %s"),
            FormatCount(nLength).c_str(), FormatBytes(limits.nMaxBytes).GetString());
    };
    // What the file says it holds is a first guess only: /proc files say 0, a growing file too little.
    const ULONGLONG nReported = file.GetLength();
    if (nReported > nMaxBytes)
        throw tooLarge(nReported);

    std::string& text = *m_pText;
    ReadToEnd(file, text, static_cast<std::size_t>(nReported), static_cast<std::size_t>(nMaxBytes) + 1);
    if (text.size() > nMaxBytes)
        throw tooLarge(std::max<ULONGLONG>(file.GetLength(), text.size()));

    if (IsKvtmlFile(strName.GetView(), text)) {
        CRowText rows;
        ReadKvtml(text, strName, limits.nMaxRows, rows);
        TakeRows(rows);
        return;
    }
    const bool bLittleEndian = text.starts_with("\xFF\xFE");
    const bool bUtf16 = HasUtf16Mark(text);
    std::size_t nInvalidUtf16 = 0;
    if (bUtf16) {
        // What some spreadsheets save as "Unicode text"; the mark only tells the byte order.
        std::string decoded = DecodeUtf16(std::string_view(text).substr(2), !bLittleEndian, &nInvalidUtf16);
        text.swap(decoded);
    }
    // No text has a zero byte, wherever it is: many binary formats have a Ctrl-Z early on (PNG).
    if (std::memchr(text.data(), '\0', text.size()))
        throw Refusal(EINVAL, strName, AfxTranslate("%s is not a text file"));
    // Neither UTF-8 nor code page 932 has a Ctrl-Z byte inside a character.
    text.resize(std::min(text.find(kCtrlZ), text.size()));
    m_nLines = CountLines(text);
    if (m_nLines > limits.nMaxRows)
        throw TooManyRows(strName, m_nLines, limits.nMaxRows);
    DecideEncoding(strName, bUtf16, nInvalidUtf16);

    const CCsvLayout layout = DecideCsvLayout(text, strName.GetView());
    if (layout.IsPlain()) {
        m_chSeparator = layout.chSeparator;
        return;
    }
    CRowText rows;
    CutRows(text, layout, [&](int, std::string_view cell) { rows.AddCell(cell); }, [&] { rows.EndRow(); });
    // Gone before the rows are taken: a large file is held twice at most.
    std::string().swap(text);
    TakeRows(rows);
}

void CWordFileText::TakeRows(CRowText& rows)
{
    m_pText->swap(rows.m_text);
    m_nLines = rows.m_nRows;
    m_chSeparator = CRowText::kCellEnd;
    m_chRowEnd = CRowText::kRowEnd;
}

void CWordFileText::DecideEncoding(const CString& strName, bool bUtf16, std::size_t nInvalidUtf16)
{
    std::string& text = *m_pText;
    // One decision for the whole file, so that every cell of it is read the same way.
    CodePage codePage = CodePage::Utf8;
    std::size_t nInvalid = nInvalidUtf16;
    if (!bUtf16 && !IsValidUtf8(text)) {
        codePage = ChooseCodePage(text);
        std::string decoded = DecodeCodePage(text, codePage, &nInvalid);
        text.swap(decoded);
    }
    // The one word from a load that otherwise reports nothing but refusals: a player who sees a
    // card with U+FFFD can learn why.
    if (nInvalid > 0) {
        const char* pszCodePage = bUtf16 ? "UTF-16" : CodePageName(codePage);
        if (nInvalid == 1)
            std::fprintf(stderr, AfxTranslate("twinflip: %s: 1 byte is no character in %s and shows as U+FFFD\n"),
                strName.GetString(), pszCodePage);
        else
            std::fprintf(stderr, AfxTranslate("twinflip: %s: %zu bytes are no character in %s and show as U+FFFD\n"),
                strName.GetString(), nInvalid, pszCodePage);
    }
}
