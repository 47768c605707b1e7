// CCsvFile: reads a comma-separated word file into a table of text cells, offered column by column.
//
// Bytes are kept as they are (Shift-JIS and UTF-8 alike, a byte-order mark stays in the first cell):
// no double-byte character has a separator or quote byte in it, so cutting at those bytes is always
// safe. Rows, fields, quoting, the separator and a flashcard export's header lines are as
// words/CsvLayout.h decides them; there is no header row of column titles. Only cells with text are
// stored, so a wide first line over many short lines costs what the file holds, not rows times
// columns. Used on the loading thread only. The word list loads its files in one read of its own
// (words/WordFileText.h), cut by the same rules.
#pragma once

#include "core/File.h"
#include "core/String.h"
#include "core/Types.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Appends the fields of strLine, cut at every byte found in strDelimiters, to pFields (not emptied
// first). Each delimiter ends one field, empty or not; text after the last one is a field only when
// it is not empty, so an empty line gives none. A field that opens with a double quote runs to the
// quote that closes it, as words/CsvCutter.h reads quotes; one never closed on the line is text.
void SplitLine(CString strLine, CString strDelimiters, CStringList* pFields);

class CCsvFile;

// One column of a parsed table: one cell per row of the file, read from the table. It lives until the
// table is cleared.
class CStringColumn {
public:
    CStringColumn(const CCsvFile& table, int nNumber) : m_table(table), m_nNumber(nNumber) {}
    CStringColumn(const CStringColumn&) = delete;
    CStringColumn& operator=(const CStringColumn&) = delete;

    int GetCount() const;
    // A copy of the cell's text; empty for a row without one or beyond the end.
    CString GetAt(int nRow) const;

private:
    const CCsvFile& m_table;
    int m_nNumber;
};

class CCsvFile : public CStdioFile {
public:
    CCsvFile();
    CCsvFile(const CCsvFile&) = delete;
    CCsvFile& operator=(const CCsvFile&) = delete;
    ~CCsvFile() override;

    // Reads the open file from its start: one pass counts the rows, a second fills the cells.
    // A read error, or more lines than an int counts, leaves by CFileException. Always TRUE otherwise.
    BOOL Parse();

    // Empty for a missing row or column. Like GetColumn, it creates the next free column.
    CString GetCell(int nColumn, int nRow);
    // The column with that number. The next free number creates an empty column when the table has
    // rows; otherwise a missing column gives null.
    CStringColumn* GetColumn(int nColumn);
    int GetColumnLength(int nColumn);
    int GetColumnCount() const { return m_nColumnCount; }
    BOOL HasColumn(int nColumn) const;
    // The rows of the file when any line had a field, else 0.
    int GetMaxRows() const;
    void Clear();

private:
    friend class CStringColumn;

    // A cell with text; its bytes end at nEnd in m_strCellText and start where the previous cell's end.
    struct Cell {
        int nRow;
        int nColumn;
        std::size_t nEnd;
    };

    // Makes nColumn exist when it is the next free number and the table has rows.
    BOOL EnsureColumn(int nColumn);
    void StoreCell(int nRow, int nColumn, std::string_view cell);
    CString GetCellText(int nColumn, int nRow) const;

    int m_nRowCount = 0;
    int m_nColumnCount = 0;
    // Ordered by row, then column, as the parse appends them.
    std::vector<Cell> m_cells;
    std::string m_strCellText;
    // Where the last lookup ended; a hint only, so that reading row after row takes constant time.
    mutable std::size_t m_nLookupHint = 0;
    // Only the columns that GetColumn handed out.
    std::map<int, std::unique_ptr<CStringColumn>> m_Columns;
};
