// CCsvLayout: how a word file's text is cut, decided once for the whole file, and the rows it gives.
//
// The separator, in this order:
//   1. the one that a header line #separator: names (words/FlashcardExport.h);
//   2. the tab, for a file named *.tsv or *.tab;
//   3. in a file without a single comma, the tab when its rows hold one, else the semicolon when they
//      hold one, else the comma;
//   4. in a file with commas, the comma, unless the rows that are not empty hold different numbers of
//      commas while each holds the same number of tabs, at least one: then the tab; or, failing that,
//      the same number of semicolons: then the semicolon.
// Separators are counted outside quoted fields, as that separator cuts them (words/CsvCutter.h). So a
// file that reads with commas into columns that line up reads with commas as it always did, and so
// does a file in which no other separator lines up.
#pragma once

#include "words/CsvCutter.h"
#include "words/FlashcardExport.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct CCsvLayout {
    char chSeparator = ',';
    // Where the rows start, after any header lines.
    std::size_t nBodyStart = 0;
    bool bHtml = false;
    // Counted from 0.
    std::vector<int> skippedColumns;
    // Some field opens with a quote that closes.
    bool bQuoted = false;

    // The file's own bytes are its cells, cut at the separator, as they always were.
    bool IsPlain() const { return nBodyStart == 0 && !bHtml && skippedColumns.empty() && !bQuoted; }
};

// strFileName only for its extension.
CCsvLayout DecideCsvLayout(std::string_view text, std::string_view strFileName);

// onCell(int nColumn, std::string_view cell) for each field of each row of the text, header lines
// left out, skipped columns left out (and the rest numbered on), quotes and markup taken off;
// onRowEnd() after each row.
template <typename OnCell, typename OnRowEnd>
void CutRows(std::string_view text, const CCsvLayout& layout, OnCell onCell, OnRowEnd onRowEnd)
{
    CCsvCutter cutter(text.substr(layout.nBodyStart), layout.chSeparator);
    int nField = 0;
    int nColumn = 0;
    std::string cell;
    std::string html;
    cutter.Cut(
        [&](const CCsvField& field) {
            const bool bSkipped = std::find(layout.skippedColumns.begin(), layout.skippedColumns.end(), nField)
                != layout.skippedColumns.end();
            ++nField;
            if (bSkipped)
                return;
            std::string_view value = field.rest;
            if (field.bQuoted || layout.bHtml) {
                cell.clear();
                field.AppendTo(cell);
                if (layout.bHtml) {
                    html = HtmlToText(cell);
                    cell.swap(html);
                }
                value = cell;
            }
            onCell(nColumn++, value);
        },
        [&](std::string_view) {
            onRowEnd();
            nField = 0;
            nColumn = 0;
        });
}
