// CRowText: rows written out cell by cell for the loader, when a file's own bytes cannot be cut where
// they lie (quoted fields, markup, XML): each cell ends with a zero byte and each row with a Ctrl-Z,
// bytes that no word file's text holds (a zero byte is refused and a Ctrl-Z ends the text).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct CRowText {
    static constexpr char kCellEnd = '\0';
    static constexpr char kRowEnd = '\x1A';

    void AddCell(std::string_view cell)
    {
        m_text.append(cell);
        m_text += kCellEnd;
    }
    void EndRow()
    {
        m_text += kRowEnd;
        ++m_nRows;
    }

    std::string m_text;
    std::size_t m_nRows = 0;
};
