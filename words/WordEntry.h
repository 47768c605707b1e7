// CWordEntry: one row of the word list; texts 1 and 2 become the two cards of a pair.
//
// A loaded entry keeps no text of its own: it sees its row in the loaded file's text, which the word
// list holds once for all its entries, so that an entry is 16 bytes with no count to make or drop,
// and a million rows cost little more than the file. The first five cells of the row each end in a
// zero byte there, so that a text given out shares that buffer: a dealt card holds no second copy of
// a long cell, and keeps the text after the list has moved on. Only an entry given its texts one by
// one (AddEntry, the setters) holds a copy of its own.
#pragma once

#include "core/String.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

class CWordEntry {
public:
    // Columns 0 to 4 of a row: texts 2, 1, 4, 5 and 6, in that order.
    static constexpr int kCells = 5;

    CWordEntry() = default;

    void Reset();

    CString GetText1() const { return GetText(1); }
    CString GetText2() const { return GetText(0); }
    // Nothing in the game reads texts 4 to 6; they are kept so that the row's mapping can be seen.
    CString GetText4() const { return GetText(2); }
    CString GetText5() const { return GetText(3); }
    CString GetText6() const { return GetText(4); }
    void SetText1(CString strText) { SetCell(1, strText); }
    void SetText2(CString strText) { SetCell(0, strText); }
    void SetText4(CString strText) { SetCell(2, strText); }
    void SetText5(CString strText) { SetCell(3, strText); }
    void SetText6(CString strText) { SetCell(4, strText); }

    // Makes the texts views of a row of text, which its holder keeps for as long as the entry lives:
    // cells 0 to nCells - 1 lie one after another from nRowStart, each ended by a zero byte, and the
    // cells after them are empty. A row too far into a huge text is copied instead.
    void SeeCells(const CSharedText& text, std::size_t nRowStart, int nCells)
    {
        if (nRowStart > kMaxRowStart) {
            CopyCellsOf(text, nRowStart, nCells);
            return;
        }
        m_text = CSharedTextRef::Seeing(text);
        m_nPlace = static_cast<std::uint32_t>(nRowStart << kCellBits) | static_cast<std::uint32_t>(nCells);
    }
    // Copies the five cells, in column order. A cell ends at a zero byte in it, as a C string does:
    // the walk from cell to cell knows no other end.
    void CopyCells(const std::array<std::string_view, kCells>& cells);

private:
    static constexpr unsigned kCellBits = 3;
    static constexpr std::uint32_t kMaxRowStart = (std::uint32_t{1} << (32 - kCellBits)) - 1;

    void CopyCellsOf(const CSharedText& text, std::size_t nRowStart, int nCells);
    CString GetText(int nColumn) const;
    std::string_view GetCell(int nColumn) const;
    void SetCell(int nColumn, const CString& strText);

    // Seen when loaded, held when copied.
    CSharedTextRef m_text;
    // The row's start in the text, and below it how many cells lead up to the last one with text: the
    // cells from there on are empty.
    std::uint32_t m_nPlace = 0;

public:
    // Only Reset clears it and nothing reads it; it fills what would otherwise be padding.
    int m_nExtra = 0;
};
