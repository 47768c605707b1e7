// CWordFileText: a word file's text as a load takes it: read once, bounded, turned into UTF-8 whole,
// its code page, separator and rows decided once.
#pragma once

#include "core/File.h"
#include "words/RowText.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// The most that a load takes. No vocabulary list comes near either; they keep a stray file (a disk
// image, a log, /proc) from freezing the game or using up the memory.
struct CWordFileLimits {
    ULONGLONG nMaxBytes = 64ULL << 20;
    std::size_t nMaxRows = 1'000'000;
};

class CWordFileText {
public:
    // Reads the open file to its end, whatever length it reports, and makes its text one whole in UTF-8
    // with its rows and cells marked:
    // - a KVTML file (words/KvtmlFile.h) gives its entries as rows;
    // - any other file is a table of rows and fields (words/CsvLayout.h): after a UTF-16 byte-order
    //   mark it is UTF-16; otherwise valid UTF-8 is UTF-8, and anything else is read in the code page
    //   that explains it best, Shift-JIS, UTF-8 but for a few bytes, or Windows-1252
    //   (core/CodePageChoice.h). The text ends at a Ctrl-Z.
    // A file with bytes that are no character in its code page says so once on standard error; they
    // show as U+FFFD. Throws CFileException: a read error with the system's reason, or a refusal (too
    // large, too many rows, not a text file, a KVTML file that cannot be read) with its own message;
    // std::bad_alloc when memory runs out.
    void Read(CStdioFile& file, const CWordFileLimits& limits);

    // On the heap, so that views of it stay valid when it changes hands.
    std::unique_ptr<std::string> m_pText = std::make_unique<std::string>();
    // The rows of the text, each ended by m_chRowEnd and cut into cells at m_chSeparator: the file's
    // own lines and separator where its bytes are its cells, else the marks of CRowText.
    std::size_t m_nLines = 0;
    char m_chSeparator = ',';
    char m_chRowEnd = '\n';

private:
    void DecideEncoding(const CString& strName, bool bUtf16, std::size_t nInvalidUtf16);
    void TakeRows(CRowText& rows);
};

// The refusal of a file with more rows than a word list holds.
CFileException TooManyRows(const CString& strFileName, std::size_t nRows, std::size_t nMaxRows);

// Each row of the text, ended by chRowEnd; for LF, each line as a text-mode read gives it, a CR right
// before the LF going with it. A last row without its end is a row unless it is empty.
template <typename Visit>
void ForEachRow(std::string_view text, char chRowEnd, Visit visit)
{
    while (!text.empty()) {
        const std::size_t nEnd = text.find(chRowEnd);
        if (nEnd == std::string_view::npos) {
            visit(text);
            return;
        }
        std::string_view row = text.substr(0, nEnd);
        if (chRowEnd == '\n' && !row.empty() && row.back() == '\r')
            row.remove_suffix(1);
        visit(row);
        text.remove_prefix(nEnd + 1);
    }
}

// 3200000 as "3 200 000".
std::string FormatCount(ULONGLONG nCount);
