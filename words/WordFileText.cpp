// Reading a word file once: the limits, the checks for text, and the one decision on its encoding.
#include "words/WordFileText.h"

#include "core/TextCodec.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace {
constexpr char kCtrlZ = '\x1A';
constexpr ULONGLONG kMiB = 1ULL << 20;

std::string FormatBytes(ULONGLONG nBytes)
{
    if (nBytes % kMiB == 0)
        return FormatCount(nBytes / kMiB) + " MiB";
    return FormatCount(nBytes) + " bytes";
}

CFileException Refusal(int nCause, const CString& strFileName, const std::string& strWhy)
{
    return CFileException(nCause, strFileName, strFileName + CString(" " + strWhy));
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
    // A file that grows meanwhile (or a special file that claims to be regular) is read only this far.
    const ULONGLONG nLength = file.GetLength();
    if (nLength > limits.nMaxBytes || nLength > UINT_MAX)
        throw Refusal(EFBIG, strName, "is " + FormatCount(nLength) + " bytes; a word file holds at most "
            + FormatBytes(limits.nMaxBytes));

    std::string& text = *m_pText;
    text.resize(static_cast<std::size_t>(nLength));
    text.resize(file.Read(text.data(), static_cast<UINT>(nLength)));

    const bool bLittleEndian = text.starts_with("\xFF\xFE");
    const bool bUtf16 = bLittleEndian || text.starts_with("\xFE\xFF");
    if (bUtf16) {
        // What some spreadsheets save as "Unicode text"; the mark only tells the byte order.
        std::string decoded = DecodeUtf16(std::string_view(text).substr(2), !bLittleEndian);
        text.swap(decoded);
    }
    // No text has a zero byte, wherever it is: many binary formats have a Ctrl-Z early on (PNG).
    if (std::memchr(text.data(), '\0', text.size()))
        throw Refusal(EINVAL, strName, "is not a text file");
    // Neither UTF-8 nor code page 932 has a Ctrl-Z byte inside a character.
    text.resize(std::min(text.find(kCtrlZ), text.size()));
    m_nLines = CountLines(text);
    if (m_nLines > limits.nMaxRows)
        throw Refusal(EFBIG, strName, "has " + FormatCount(m_nLines) + " rows; a word list holds at most "
            + FormatCount(limits.nMaxRows));
    // One decision for the whole file, so that every cell of it is read the same way.
    if (!bUtf16 && !IsValidUtf8(text)) {
        std::string decoded = DecodeCodePage932(text);
        text.swap(decoded);
    }
}
