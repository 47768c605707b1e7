// CCsvCutter: finding closing quotes in linear time over the whole text, and unquoting a field.
#include "words/CsvCutter.h"

void CCsvField::AppendTo(std::string& out) const
{
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        const char ch = quoted[i];
        const bool bPairs = i + 1 < quoted.size() && ((ch == '"' && quoted[i + 1] == '"') || (ch == '\r' && quoted[i + 1] == '\n'));
        if (bPairs) {
            out += ch == '"' ? '"' : '\n';
            ++i;
        } else {
            out += ch;
        }
    }
    out.append(rest);
}

CCsvCutter::CCsvCutter(std::string_view text, const Separators& separators, bool bRows)
    : m_text(text), m_separators(separators), m_bRows(bRows)
{
}

CCsvCutter::CCsvCutter(std::string_view text, char chSeparator) : m_text(text), m_bRows(true)
{
    m_separators[static_cast<unsigned char>(chSeparator)] = true;
}

std::size_t CCsvCutter::FindClosingQuote(std::size_t nOpen)
{
    // The quotes passed as doubled on the way, each marked once the way is known to end unclosed.
    std::vector<std::size_t> passed;
    auto unclosed = [&] {
        if (m_bLeadsToNoClose.empty())
            m_bLeadsToNoClose.resize(m_text.size());
        for (std::size_t nQuote : passed)
            m_bLeadsToNoClose[nQuote] = true;
        return std::string_view::npos;
    };
    for (std::size_t nFrom = nOpen + 1;;) {
        const std::size_t nQuote = m_text.find('"', nFrom);
        if (nQuote == std::string_view::npos)
            return unclosed();
        if (!m_bLeadsToNoClose.empty() && m_bLeadsToNoClose[nQuote])
            return unclosed();
        if (nQuote + 1 >= m_text.size() || m_text[nQuote + 1] != '"')
            return nQuote;
        passed.push_back(nQuote);
        nFrom = nQuote + 2;
    }
}
