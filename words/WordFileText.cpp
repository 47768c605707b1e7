// Reading a word file once: the limits, the checks for text, and the one decision on its encoding.
#include "words/WordFileText.h"

#include "core/TextCodec.h"
#include "core/Translate.h"

#include <algorithm>
#include <cerrno>
#include <climits>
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

// A Shift-JIS text reads as UTF-8 with an invalid byte for nearly every kanji or kana (their lead
// bytes 81-9F are UTF-8 continuation bytes) and few well-formed sequences, by accident; a UTF-8 text
// with a stray byte (a Latin-1 letter, a cut character) has many well-formed sequences and that one
// bad byte. Half-width katakana alone can look like the second, so a text that is clean Shift-JIS
// stays Shift-JIS.
constexpr std::size_t kMultiBytePerInvalid = 2;

bool LooksLikeUtf8ButForAFewBytes(const Utf8Census& census)
{
    return census.nMultiByte >= kMultiBytePerInvalid * census.nInvalid;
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

    const bool bLittleEndian = text.starts_with("\xFF\xFE");
    const bool bUtf16 = HasUtf16Mark(text);
    if (bUtf16) {
        // What some spreadsheets save as "Unicode text"; the mark only tells the byte order.
        std::string decoded = DecodeUtf16(std::string_view(text).substr(2), !bLittleEndian);
        text.swap(decoded);
    }
    // No text has a zero byte, wherever it is: many binary formats have a Ctrl-Z early on (PNG).
    if (std::memchr(text.data(), '\0', text.size()))
        throw Refusal(EINVAL, strName, AfxTranslate("%s is not a text file"));
    // Neither UTF-8 nor code page 932 has a Ctrl-Z byte inside a character.
    text.resize(std::min(text.find(kCtrlZ), text.size()));
    m_nLines = CountLines(text);
    if (m_nLines > limits.nMaxRows)
        throw Refusal(EFBIG, strName, AfxTranslate("%s has %s rows; a word list holds at most %s"),
            FormatCount(m_nLines).c_str(), FormatCount(limits.nMaxRows).c_str());
    // One decision for the whole file, so that every cell of it is read the same way.
    DecideEncoding(text, bUtf16);
    CSeparatorChoice separator;
    separator.See(text);
    m_chSeparator = separator.Get();
}

void CWordFileText::DecideEncoding(std::string& text, bool bUtf16)
{
    if (bUtf16)
        return;
    const Utf8Census census = CountUtf8(text);
    if (census.nInvalid == 0)
        return;
    std::size_t nInvalidAsShiftJis = 0;
    std::string decoded = DecodeCodePage932(text, &nInvalidAsShiftJis);
    if (nInvalidAsShiftJis > 0 && LooksLikeUtf8ButForAFewBytes(census)) {
        // Gone before the other decoding is made: a large file is held twice at most.
        std::string().swap(decoded);
        decoded = ReplaceInvalidUtf8(text);
    }
    text.swap(decoded);
}
