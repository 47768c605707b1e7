// CCsvCutter: cuts a word file's text into rows and fields, quoting as spreadsheets write it.
//
// A field whose first character is a double quote runs to the next double quote that is not doubled;
// inside it a doubled quote is one quote, and separators and line breaks are text. What follows the
// closing quote up to the next separator is text too. A quote anywhere else is ordinary text, and a
// field whose opening quote is never closed before the end of the text is read the old way, the
// quote as text and the field cut at the next separator, so that a stray quote in a hand-written list
// never swallows the rows after it. Each separator ends one field; after the last one on a line, the
// rest is a field only when it is not empty (or quoted). LF ends a row, a CR right before it goes with
// it, and a last row without LF is a row unless it is empty.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct CCsvField {
    // Between the quotes, doubled quotes and CR LF as written; empty unless bQuoted.
    std::string_view quoted;
    // The whole field when not quoted, else what follows the closing quote.
    std::string_view rest;
    bool bQuoted = false;
    // Ended by a separator rather than by the row's end.
    bool bEndsAtSeparator = false;

    // The field's text: the quoted part with each doubled quote one quote and each CR LF an LF, then
    // the rest.
    void AppendTo(std::string& out) const;
};

class CCsvCutter {
public:
    using Separators = std::array<bool, 256>;

    // With bRows false the whole text is one line, LF included, as SplitLine takes it.
    CCsvCutter(std::string_view text, const Separators& separators, bool bRows = true);
    CCsvCutter(std::string_view text, char chSeparator);

    // onField(const CCsvField&) for each field, onRowEnd(std::string_view row) after each row with the
    // row's text as written (without its line end), in order.
    template <typename OnField, typename OnRowEnd>
    void Cut(OnField onField, OnRowEnd onRowEnd);

private:
    bool IsSeparator(char ch) const { return m_separators[static_cast<unsigned char>(ch)]; }
    bool IsRowEnd(char ch) const { return m_bRows && ch == '\n'; }
    // The closing quote of the field opened at nOpen, or npos when there is none.
    std::size_t FindClosingQuote(std::size_t nOpen);

    std::string_view m_text;
    Separators m_separators{};
    bool m_bRows;
    // Quotes already seen doubled on a way to the text's end without a closing quote: a search that
    // reaches one ends the same way, so that many unclosed quotes cost one walk, not one each.
    std::vector<bool> m_bLeadsToNoClose;
};

template <typename OnField, typename OnRowEnd>
void CCsvCutter::Cut(OnField onField, OnRowEnd onRowEnd)
{
    const std::size_t nSize = m_text.size();
    std::size_t nPos = 0;
    while (nPos < nSize) {
        const std::size_t nRowStart = nPos;
        for (;;) {
            CCsvField field;
            std::size_t nRestStart = nPos;
            if (nPos < nSize && m_text[nPos] == '"') {
                const std::size_t nClose = FindClosingQuote(nPos);
                if (nClose != std::string_view::npos) {
                    field.bQuoted = true;
                    field.quoted = m_text.substr(nPos + 1, nClose - nPos - 1);
                    nRestStart = nClose + 1;
                }
            }
            std::size_t nEnd = nRestStart;
            while (nEnd < nSize && !IsSeparator(m_text[nEnd]) && !IsRowEnd(m_text[nEnd]))
                ++nEnd;
            field.rest = m_text.substr(nRestStart, nEnd - nRestStart);
            if (nEnd < nSize && IsSeparator(m_text[nEnd])) {
                field.bEndsAtSeparator = true;
                onField(field);
                nPos = nEnd + 1;
                continue;
            }
            const bool bLineEnd = nEnd < nSize;
            if (bLineEnd && !field.rest.empty() && field.rest.back() == '\r')
                field.rest.remove_suffix(1);
            if (field.bQuoted || !field.rest.empty())
                onField(field);
            std::string_view row = m_text.substr(nRowStart, nEnd - nRowStart);
            if (bLineEnd && !row.empty() && row.back() == '\r')
                row.remove_suffix(1);
            if (bLineEnd || nEnd > nRowStart)
                onRowEnd(row);
            nPos = bLineEnd ? nEnd + 1 : nEnd;
            break;
        }
    }
}
