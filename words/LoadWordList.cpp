// Loading a word list: the path or the open-file dialog, one read of the file, one entry per row.
#include "core/File.h"
#include "core/FileDialog.h"
#include "words/WordFileText.h"
#include "words/WordList.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <utility>

namespace {
constexpr DWORD kDialogFlags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
constexpr const char* kDialogFilter =
    "CsvFiles(*.csv)|*.csv|Word lists (*.csv *.tsv *.txt *.kvtml)|*.csv;*.tsv;*.txt;*.kvtml|AllFiles(*.*)|*.*||";
// Read only, text mode.
constexpr UINT kOpenFlags = 0;

// Where the first five cells of a line end: each separator ends one; a cell past the line's last
// field is empty.
CWordEntry::CellEnds CellEndsOf(std::string_view line, char chSeparator)
{
    CWordEntry::CellEnds nEnds{};
    std::size_t nStart = 0;
    for (std::uint32_t& nEnd : nEnds) {
        std::size_t nSeparator = nStart <= line.size() ? line.find(chSeparator, nStart) : std::string_view::npos;
        const std::size_t nCellEnd = nSeparator != std::string_view::npos ? nSeparator : std::max(nStart, line.size());
        nEnd = static_cast<std::uint32_t>(nCellEnd);
        nStart = nCellEnd + 1;
    }
    return nEnds;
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
    bool bAnyField = false;
    ForEachRow(text, chRowEnd, [&](std::string_view line) {
        bAnyField = bAnyField || !line.empty();
        if (entries.size() >= nWanted)
            return;
        const CWordEntry::CellEnds nEnds = CellEndsOf(line, chSeparator);
        // A separator or this line's end, which the walk is done with; the text's end is a zero already.
        char* pRow = text.data() + (line.data() - text.data());
        for (std::uint32_t nEnd : nEnds) {
            if (nEnd <= line.size() && pRow + nEnd < text.data() + text.size())
                pRow[nEnd] = '\0';
        }
        entries.emplace_back().SetCells(shared, pRow, nEnds);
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

BOOL CWordList::LoadWordList(CString strPath, int nRowLimit)
{
    CFileDialog dialog(TRUE, "*", "*.*", kDialogFlags, kDialogFilter, nullptr);
    const BOOL bShowDialog = !FileExists(strPath);
    if (bShowDialog && dialog.DoModal() != IDOK)
        return TRUE;
    if (bShowDialog)
        strPath = dialog.GetPathName();
    CStdioFile file;
    LoadFromFile(file, strPath, nRowLimit, CWordFileLimits{});
    return TRUE;
}

void CWordList::LoadWordFile(const CString& strPath)
{
    CStdioFile file;
    LoadFromFile(file, strPath, 0, CWordFileLimits{});
}

void CWordList::LoadFromFile(CStdioFile& file, const CString& strPath, int nRowLimit, const CWordFileLimits& limits)
{
    // Unlike the rest of the game, a file that cannot be opened is reported (the window shows the
    // reason): a player who picked it would otherwise get no answer at all.
    CFileException error;
    if (!file.Open(strPath, kOpenFlags, &error))
        throw error;
    CWordFileText text;
    CSharedText shared;
    std::vector<CWordEntry> entries;
    CString strNewPath;
    try {
        text.Read(file, limits);
        shared = CSharedText(std::move(*text.m_pText));
        entries = MakeEntries(shared, text.m_nLines, text.m_chSeparator, text.m_chRowEnd, nRowLimit, limits.nMaxRows);
        strNewPath = strPath;
    } catch (const std::bad_alloc&) {
        throw CFileException(ENOMEM, strPath);
    }
    file.Close();
    {
        CSingleLock lock(&m_csEntries, TRUE);
        m_entries.swap(entries);
        std::swap(m_text, shared);
    }
    std::swap(m_strPath, strNewPath);
    // The old entries and their text go here, outside the lock.
}
