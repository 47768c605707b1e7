// The word file's table rules stated plainly, a character at a time, for the fuzzers to hold the
// reader and the load to: rows, quoting and the choice of separator. Slow and obvious on purpose.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plain {

struct Row {
    std::vector<std::string> fields;
    // Separators outside quoted fields.
    std::size_t nSeparators = 0;
    // The row's text as written is empty.
    bool bEmpty = true;
};

// LF ends a row and a CR right before it goes with it; a last row without LF is a row unless it is
// empty. A field opening with a quote that a later quote closes (a doubled quote being one quote
// inside) holds separators and line breaks, and what follows its closing quote up to the next
// separator is text too; any other quote is text. Each separator ends a field; after the last one
// the rest is a field only when it is not empty or was quoted. Inside quotes CR LF is LF.
inline std::vector<Row> Cut(std::string_view text, char separator)
{
    std::vector<Row> rows;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        Row row;
        const std::size_t nRowStart = i;
        for (;;) {
            std::string value;
            bool bQuoted = false;
            if (i < n && text[i] == '"') {
                std::size_t nClose = std::string_view::npos;
                for (std::size_t j = i + 1; j < n; ++j) {
                    if (text[j] != '"')
                        continue;
                    if (j + 1 < n && text[j + 1] == '"') {
                        ++j;
                        continue;
                    }
                    nClose = j;
                    break;
                }
                if (nClose != std::string_view::npos) {
                    bQuoted = true;
                    for (std::size_t j = i + 1; j < nClose; ++j) {
                        if ((text[j] == '"' || text[j] == '\r') && j + 1 < nClose && text[j + 1] == (text[j] == '"' ? '"' : '\n')) {
                            value += text[j] == '"' ? '"' : '\n';
                            ++j;
                        } else {
                            value += text[j];
                        }
                    }
                    i = nClose + 1;
                }
            }
            std::string rest;
            while (i < n && text[i] != separator && text[i] != '\n')
                rest += text[i++];
            if (i < n && text[i] == separator) {
                row.fields.push_back(value + rest);
                ++row.nSeparators;
                ++i;
                continue;
            }
            const bool bLf = i < n;
            if (bLf && !rest.empty() && rest.back() == '\r')
                rest.pop_back();
            if (bQuoted || !rest.empty())
                row.fields.push_back(value + rest);
            std::size_t nRowEnd = i;
            if (bLf && nRowEnd > nRowStart && text[nRowEnd - 1] == '\r')
                --nRowEnd;
            row.bEmpty = nRowEnd == nRowStart;
            if (bLf || i > nRowStart)
                rows.push_back(row);
            i = bLf ? i + 1 : i;
            break;
        }
    }
    return rows;
}

// Every row that is not empty holds the same number of separators, at least nAtLeast.
inline bool LinesUp(const std::vector<Row>& rows, std::size_t nAtLeast)
{
    bool bFirst = true;
    std::size_t nCount = 0;
    for (const Row& row : rows) {
        if (row.bEmpty)
            continue;
        if (bFirst)
            nCount = row.nSeparators;
        if (row.nSeparators != nCount)
            return false;
        bFirst = false;
    }
    return !bFirst && nCount >= nAtLeast;
}

inline bool Any(const std::vector<Row>& rows)
{
    for (const Row& row : rows) {
        if (row.nSeparators > 0)
            return true;
    }
    return false;
}

// Without a comma (outside quotes), the tab if there is one, else the semicolon if there is one;
// with commas, the comma unless they are ragged and the tabs, else the semicolons, line up in two
// columns or more.
inline char Separator(std::string_view text)
{
    const std::vector<Row> commas = Cut(text, ',');
    if (!Any(commas)) {
        if (Any(Cut(text, '\t')))
            return '\t';
        return Any(Cut(text, ';')) ? ';' : ',';
    }
    if (LinesUp(commas, 1))
        return ',';
    if (LinesUp(Cut(text, '\t'), 1))
        return '\t';
    if (LinesUp(Cut(text, ';'), 1))
        return ';';
    return ',';
}

} // namespace plain
