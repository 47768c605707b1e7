// The fitting of a card's text: shrink, then wrap, measuring no more of a text than can show.
#include "render/CardTextFit.h"

#include <algorithm>

namespace {

// A text is drawn one point smaller at a time, down to half its font.
constexpr int kSizeStep = 10;
constexpr int kMaxLines = 3;
// Every character that draws anything is at least a pixel wide and at most four bytes long, so a
// line of more bytes than this for each pixel of its width cannot fit: none is ever measured.
constexpr std::size_t kBytesPerPixel = 4;
// The first line tried is this many breaks long.
constexpr std::size_t kFirstProbe = 8;

bool IsContinuationByte(char ch)
{
    return (static_cast<unsigned char>(ch) & 0xC0) == 0x80;
}

class CFitter {
public:
    CFitter(std::string_view text, int nWidth, int nHeight, const TextMeasure& measure)
        : m_text(text), m_nWidth(nWidth), m_nHeight(nHeight),
          m_nLineBytes(kBytesPerPixel * static_cast<std::size_t>(std::max(0, nWidth))), m_measure(measure)
    {
        // Only the part that can be laid out decides how the text breaks.
        const std::size_t nLaidOut = std::min(m_text.size(), kMaxLines * m_nLineBytes);
        m_bAtSpaces = m_text.substr(0, nLaidOut).find(' ') != std::string_view::npos;
    }

    bool FitsOnOneLine(int nFontSize) const { return Fits(CardTextLine{0, m_text.size()}, nFontSize); }

    int LineHeight(int nFontSize) const { return m_measure(m_text.substr(0, 0), nFontSize).cy; }

    // How many lines the height holds at that size, at most kMaxLines.
    int LinesHeld(int nFontSize) const
    {
        const int nLineHeight = LineHeight(nFontSize);
        return nLineHeight > 0 ? std::min(kMaxLines, m_nHeight / nLineHeight) : kMaxLines;
    }

    // The text on at most nMaxLines lines, each as long as fits, broken where a line may end; a word
    // too wide takes a line of its own, and the last line takes the rest, fitting or not.
    std::vector<CardTextLine> Wrap(int nFontSize, int nMaxLines) const
    {
        std::vector<CardTextLine> lines;
        std::size_t nPos = SkipSpaces(0);
        while (nPos < m_text.size()) {
            if (static_cast<int>(lines.size()) + 1 >= nMaxLines) {
                lines.push_back(CardTextLine{nPos, EndWithoutSpaces(m_text.size()) - nPos});
                break;
            }
            const std::vector<std::size_t> ends = LineEnds(nPos);
            std::size_t nEnd = LongestFitting(nPos, ends, nFontSize);
            // Not even the first word fits: it has a line of its own, or with no end within a line's
            // reach the rest does.
            if (nEnd == nPos)
                nEnd = ends.empty() ? EndWithoutSpaces(m_text.size()) : ends.front();
            lines.push_back(CardTextLine{nPos, nEnd - nPos});
            nPos = SkipSpaces(nEnd);
        }
        return lines;
    }

private:
    bool Fits(const CardTextLine& line, int nFontSize) const
    {
        return line.nLength <= m_nLineBytes && m_measure(m_text.substr(line.nStart, line.nLength), nFontSize).cx <= m_nWidth;
    }

    std::size_t SkipSpaces(std::size_t nPos) const
    {
        const std::size_t nFound = m_text.find_first_not_of(' ', nPos);
        return nFound == std::string_view::npos ? m_text.size() : nFound;
    }

    std::size_t EndWithoutSpaces(std::size_t nEnd) const
    {
        while (nEnd > 0 && m_text[nEnd - 1] == ' ')
            --nEnd;
        return nEnd;
    }

    // Where a line from nPos may end, in order, no further than a line can reach: before a space
    // that ends a word, or between characters in a text without spaces; the end of the text too.
    std::vector<std::size_t> LineEnds(std::size_t nPos) const
    {
        std::vector<std::size_t> ends;
        const std::size_t nReach = std::min(m_text.size(), nPos + m_nLineBytes);
        for (std::size_t i = nPos + 1; i < nReach; ++i) {
            if (m_bAtSpaces ? m_text[i] == ' ' && m_text[i - 1] != ' ' : !IsContinuationByte(m_text[i]))
                ends.push_back(i);
        }
        if (nReach == m_text.size())
            ends.push_back(EndWithoutSpaces(m_text.size()));
        return ends;
    }

    // The furthest end at which the line from nPos fits, taking a line that fits to fit shorter
    // too; nPos when not even the first does. Found from the shortest, doubling, so that a line is
    // measured at most about twice as long as it turns out: a layout costs its length.
    std::size_t LongestFitting(std::size_t nPos, const std::vector<std::size_t>& ends, int nFontSize) const
    {
        const auto fits = [&](std::size_t i) { return Fits(CardTextLine{nPos, ends[i] - nPos}, nFontSize); };
        // The ends before nFits fit, none from nTooWide on.
        std::size_t nFits = 0;
        std::size_t nTooWide = ends.size();
        for (std::size_t nProbe = kFirstProbe; nProbe <= ends.size(); nProbe *= 2) {
            if (!fits(nProbe - 1)) {
                nTooWide = nProbe - 1;
                break;
            }
            nFits = nProbe;
        }
        while (nFits < nTooWide) {
            const std::size_t nMiddle = nFits + (nTooWide - nFits) / 2;
            if (fits(nMiddle))
                nFits = nMiddle + 1;
            else
                nTooWide = nMiddle;
        }
        return nFits == 0 ? nPos : ends[nFits - 1];
    }

    std::string_view m_text;
    int m_nWidth;
    int m_nHeight;
    std::size_t m_nLineBytes;
    const TextMeasure& m_measure;
    bool m_bAtSpaces = false;
};

// The first size that fits, largest first, taking a size that fits to fit smaller too; 0 for none.
template <typename Fits>
int LargestFitting(const std::vector<int>& sizes, Fits fits)
{
    if (sizes.empty() || !fits(sizes.back()))
        return 0;
    std::size_t nTooLarge = 0;
    std::size_t nFits = sizes.size() - 1;
    while (nTooLarge < nFits) {
        const std::size_t nMiddle = nTooLarge + (nFits - nTooLarge) / 2;
        if (fits(sizes[nMiddle]))
            nFits = nMiddle;
        else
            nTooLarge = nMiddle + 1;
    }
    return sizes[nFits];
}

} // namespace

CardTextFit FitCardText(std::string_view text, int nFontSize, int nWidth, int nHeight, const TextMeasure& measure)
{
    const CardTextFit asAlways{true, nFontSize, {CardTextLine{0, text.size()}}, 0};
    if (text.empty())
        return asAlways;
    CFitter fitter(text, nWidth, nHeight, measure);
    if (fitter.FitsOnOneLine(nFontSize))
        return asAlways;

    const int nSmallest = nFontSize / 2;
    std::vector<int> sizes;
    for (int nSize = nFontSize - kSizeStep; nSize > nSmallest; nSize -= kSizeStep)
        sizes.push_back(nSize);
    sizes.push_back(nSmallest);
    if (const int nSize = LargestFitting(sizes, [&](int n) { return fitter.FitsOnOneLine(n); }))
        return CardTextFit{false, nSize, {CardTextLine{0, text.size()}}, fitter.LineHeight(nSize)};

    const int nHeld = std::max(1, fitter.LinesHeld(nSmallest));
    return CardTextFit{false, nSmallest, fitter.Wrap(nSmallest, nHeld), fitter.LineHeight(nSmallest)};
}
