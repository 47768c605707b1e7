// Loading a word list: the path or the open-file dialog, one read of the file, one entry per row.
#include "core/File.h"
#include "core/FileDialog.h"
#include "words/WordFileText.h"
#include "words/WordList.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace {
constexpr DWORD kDialogFlags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
constexpr const char* kDialogFilter =
    "CsvFiles(*.csv)|*.csv|Word lists (*.csv *.tsv *.txt *.kvtml)|*.csv;*.tsv;*.txt;*.kvtml|AllFiles(*.*)|*.*||";
// Read only, text mode.
constexpr UINT kOpenFlags = 0;

// The first separator from nFrom on in a line, or the line's end. Most cells are shorter than a few
// words: eight bytes at a time while they lie in the text, then memchr for what a long cell has left.
std::size_t FindSeparator(const char* pLine, std::size_t nFrom, std::size_t nLength, const char* pTextEnd, char ch)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    constexpr int kWords = 4;
    std::size_t i = nFrom;
    // Only in memory order on a little-endian machine: a match's borrow can mark the bytes after it.
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t nPattern = kOnes * static_cast<unsigned char>(ch);
        for (int n = 0; n < kWords && i < nLength && pLine + i + sizeof(std::uint64_t) <= pTextEnd; ++n) {
            std::uint64_t nWord;
            std::memcpy(&nWord, pLine + i, sizeof nWord);
            const std::uint64_t nDiff = nWord ^ nPattern;
            if (const std::uint64_t nFound = (nDiff - kOnes) & ~nDiff & kHighs)
                return std::min(nLength, i + static_cast<std::size_t>(std::countr_zero(nFound)) / 8);
            i += sizeof nWord;
        }
    }
    if (i >= nLength)
        return nLength;
    const void* pFound = std::memchr(pLine + i, ch, nLength - i);
    return pFound ? static_cast<std::size_t>(static_cast<const char*>(pFound) - pLine) : nLength;
}

// Ends each of the first five cells of a line with a zero byte, in place: each separator ends one,
// and the line's end (its LF or CR, or the text's own end) the last. Returns how many cells lead up
// to the last one with text; the cells past it are empty.
int EndCells(char* pLine, std::size_t nLength, const char* pTextEnd, char chSeparator)
{
    int nCells = 0;
    std::size_t nStart = 0;
    for (int k = 0; k < CWordEntry::kCells && nStart <= nLength; ++k) {
        const std::size_t nEnd = FindSeparator(pLine, nStart, nLength, pTextEnd, chSeparator);
        if (pLine + nEnd < pTextEnd)
            pLine[nEnd] = '\0';
        if (nEnd > nStart)
            nCells = k + 1;
        nStart = nEnd + 1;
    }
    return nCells;
}

// One entry per row of the text. A row limit above 0 gives that many entries, empty past the text's
// end; a text whose lines are all empty gives none, as a table without columns has no rows. The byte
// after each cell an entry holds becomes a zero byte, so that the cell is shared as a string.
std::vector<CWordEntry> MakeEntries(
    CSharedText& shared, std::size_t nLines, char chSeparator, char chRowEnd, int nRowLimit, std::size_t nMaxRows)
{
    std::string& text = *shared.GetIfAlone();
    const std::size_t nWanted = nRowLimit > 0 ? std::min(static_cast<std::size_t>(nRowLimit), nMaxRows) : nLines;
    std::vector<CWordEntry> entries;
    entries.reserve(nWanted);
    PrefaultForWriting(entries.data(), nWanted * sizeof(CWordEntry));
    bool bAnyField = false;
    ForEachRow(text, chRowEnd, [&](std::string_view line) {
        bAnyField = bAnyField || !line.empty();
        if (entries.size() >= nWanted)
            return;
        // A separator or this line's end, which the walk is done with.
        const auto nRowStart = static_cast<std::size_t>(line.data() - text.data());
        const int nCells = EndCells(text.data() + nRowStart, line.size(), text.data() + text.size(), chSeparator);
        entries.emplace_back().SeeCells(shared, nRowStart, nCells);
    });
    if (nRowLimit <= 0 && !bAnyField)
        entries.clear();
    entries.resize(std::max(entries.size(), nRowLimit > 0 ? nWanted : 0));
    return entries;
}
} // namespace

BOOL FileExists(CString strPath)
{
    return _access(strPath, 0) == 0;
}

std::optional<CString> CWordList::ChooseWordFile(const CString& strPath)
{
    if (FileExists(strPath))
        return strPath;
    CFileDialog dialog(TRUE, "*", "*.*", kDialogFlags, kDialogFilter, nullptr);
    if (dialog.DoModal() != IDOK)
        return std::nullopt;
    return dialog.GetPathName();
}

BOOL CWordList::LoadWordList(CString strPath, int nRowLimit)
{
    const std::optional<CString> path = ChooseWordFile(strPath);
    if (!path)
        return TRUE;
    CStdioFile file;
    LoadFromFile(file, *path, nRowLimit, CWordFileLimits{});
    return TRUE;
}

void CWordList::LoadWordFile(const CString& strPath)
{
    CStdioFile file;
    LoadFromFile(file, strPath, 0, CWordFileLimits{});
}

void CWordList::LoadFromFile(CStdioFile& file, const CString& strPath, int nRowLimit, const CWordFileLimits& limits)
{
    Replace(ReadWordFile(file, strPath, nRowLimit, limits));
}

CWordListContents CWordList::ReadWordFile(
    CStdioFile& file, const CString& strPath, int nRowLimit, const CWordFileLimits& limits)
{
    // Unlike the rest of the game, a file that cannot be opened is reported (the window shows the
    // reason): a player who picked it would otherwise get no answer at all.
    CFileException error;
    if (!file.Open(strPath, kOpenFlags, &error))
        throw error;
    CWordFileText text;
    CWordListContents contents;
    try {
        text.Read(file, limits);
        contents.text = CSharedText(std::move(*text.m_pText));
        contents.entries = MakeEntries(contents.text, text.m_nLines, text.m_chSeparator, text.m_chRowEnd, nRowLimit, limits.nMaxRows);
        contents.strPath = strPath;
    } catch (const std::bad_alloc&) {
        throw CFileException(ENOMEM, strPath);
    }
    file.Close();
    return contents;
}

void CWordList::Replace(CWordListContents contents)
{
    {
        CSingleLock lock(&m_csEntries, TRUE);
        m_entries.swap(contents.entries);
        std::swap(m_text, contents.text);
    }
    std::swap(m_strPath, contents.strPath);
    // The old entries and their text go here, outside the lock.
}
