// Deciding a word file's separator by counting each candidate on every row.
#include "words/CsvLayout.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// What one separator does to the rows that are not empty.
struct CSeparatorCount {
    bool bAny = false;
    // Every such row holds the same number; nPerRow is that number.
    bool bLinesUp = true;
    std::size_t nPerRow = 0;
    bool bQuoted = false;

    void SeeRow(std::size_t nCount)
    {
        if (nCount > 0)
            bAny = true;
        if (!m_bSeenRow)
            nPerRow = nCount;
        else if (nCount != nPerRow)
            bLinesUp = false;
        m_bSeenRow = true;
    }

    // Two fields or more on every row.
    bool LinesUpInColumns() const { return bAny && bLinesUp && nPerRow > 0; }

private:
    bool m_bSeenRow = false;
};

CSeparatorCount Count(std::string_view text, char chSeparator)
{
    CSeparatorCount count;
    // Without a quote the rows are the lines, and counting is a plain scan.
    if (text.find('"') == std::string_view::npos) {
        for (std::size_t nStart = 0; nStart < text.size();) {
            const auto* pLf = static_cast<const char*>(std::memchr(text.data() + nStart, '\n', text.size() - nStart));
            const std::size_t nEnd = pLf ? static_cast<std::size_t>(pLf - text.data()) : text.size();
            if (nEnd > nStart && !(nEnd == nStart + 1 && text[nStart] == '\r' && pLf))
                count.SeeRow(static_cast<std::size_t>(std::count(text.data() + nStart, text.data() + nEnd, chSeparator)));
            nStart = nEnd + 1;
        }
        return count;
    }
    CCsvCutter cutter(text, chSeparator);
    std::size_t nInRow = 0;
    cutter.Cut(
        [&](const CCsvField& field) {
            nInRow += field.bEndsAtSeparator ? 1 : 0;
            count.bQuoted = count.bQuoted || field.bQuoted;
        },
        [&](std::string_view row) {
            if (!row.empty())
                count.SeeRow(nInRow);
            nInRow = 0;
        });
    return count;
}

bool EndsWithNoCase(std::string_view text, std::string_view suffix)
{
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
        [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

char ChooseSeparator(std::string_view body, std::string_view strFileName)
{
    if (EndsWithNoCase(strFileName, ".tsv") || EndsWithNoCase(strFileName, ".tab"))
        return '\t';
    // Without quotes a separator anywhere is one outside them, and a scan for it is enough.
    const bool bQuotes = body.find('"') != std::string_view::npos;
    auto any = [&](char ch) { return bQuotes ? Count(body, ch).bAny : body.find(ch) != std::string_view::npos; };
    if (!any(','))
        return any('\t') ? '\t' : any(';') ? ';' : ',';
    // Only tabs or semicolons that line up turn a file with commas; most files have neither.
    const bool bTabs = any('\t');
    const bool bSemicolons = any(';');
    if ((!bTabs && !bSemicolons) || Count(body, ',').bLinesUp)
        return ',';
    if (bTabs && Count(body, '\t').LinesUpInColumns())
        return '\t';
    if (bSemicolons && Count(body, ';').LinesUpInColumns())
        return ';';
    return ',';
}

} // namespace

CCsvLayout DecideCsvLayout(std::string_view text, std::string_view strFileName)
{
    const CFlashcardHeader header = ReadFlashcardHeader(text);
    CCsvLayout layout;
    layout.nBodyStart = header.nLength;
    layout.bHtml = header.bHtml;
    layout.skippedColumns = header.skippedColumns;
    const std::string_view body = text.substr(header.nLength);
    layout.chSeparator = header.chSeparator ? header.chSeparator : ChooseSeparator(body, strFileName);
    layout.bQuoted = body.find('"') != std::string_view::npos && Count(body, layout.chSeparator).bQuoted;
    return layout;
}
