// Reading a flashcard export's header lines, and its fields' HTML as plain text.
#include "words/FlashcardExport.h"

#include "core/TextCodec.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace {

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return lower;
}

// Strips spaces only. A tab must survive, since a header line may give the tab itself as its
// separator and SeparatorNamed then has to see it.
std::string_view Trim(std::string_view text)
{
    const std::size_t nStart = text.find_first_not_of(' ');
    if (nStart == std::string_view::npos)
        return {};
    return text.substr(nStart, text.find_last_not_of(' ') - nStart + 1);
}

// The separators by the names exports give them, or as the character itself.
char SeparatorNamed(std::string_view value)
{
    static constexpr std::array<std::pair<std::string_view, char>, 6> kNames{{
        {"tab", '\t'}, {"comma", ','}, {"semicolon", ';'}, {"pipe", '|'}, {"colon", ':'}, {"space", ' '}}};
    const std::string lower = Lower(value);
    for (const auto& [name, chSeparator] : kNames) {
        if (lower == name)
            return chSeparator;
    }
    // The space is absent from this list: Trim has already removed a space given as itself, so it
    // can only be named by its word.
    if (value.size() == 1 && std::string_view("\t,;|:").find(value[0]) != std::string_view::npos)
        return value[0];
    return 0;
}

// Expects the key trimmed and in lower case. ReadSetting does nothing with tags, columns, notetype
// and deck, yet they must be listed here, or their lines would end the header and be read as rows.
bool IsHeaderKey(std::string_view key)
{
    static constexpr std::array<std::string_view, 10> kKeys{"separator", "html", "tags", "columns", "notetype", "deck",
        "guid column", "notetype column", "deck column", "tags column"};
    return std::find(kKeys.begin(), kKeys.end(), key) != kKeys.end();
}

// A column number of the export, counted from 1; more columns than any note has are not skipped.
constexpr int kMaxColumn = 1000;

void ReadSetting(std::string_view key, std::string_view value, CFlashcardHeader& header)
{
    if (key == "separator") {
        header.chSeparator = SeparatorNamed(value);
    } else if (key == "html") {
        header.bHtml = Lower(value) == "true";
    } else if (key.ends_with(" column")) {
        int nColumn = 0;
        const auto [pEnd, error] = std::from_chars(value.data(), value.data() + value.size(), nColumn);
        // The whole value must be a number from 1 to 1000: "3" skips column 2 counted from 0,
        // while "3x", "0" and an empty value skip nothing.
        if (error == std::errc() && pEnd == value.data() + value.size() && nColumn >= 1 && nColumn <= kMaxColumn)
            header.skippedColumns.push_back(nColumn - 1);
    }
}

// The character an entity's name stands for (without & and ;); false for any other name.
bool DecodeEntity(std::string_view name, std::string& out)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kNamed{{{"amp", "&"}, {"lt", "<"},
        {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}}};
    for (const auto& [entity, text] : kNamed) {
        if (name == entity) {
            out += text;
            return true;
        }
    }
    if (name.size() < 2 || name[0] != '#')
        return false;
    const bool bHex = name[1] == 'x' || name[1] == 'X';
    // Drops # or #x: "#x41" leaves "41", read in base 16 as 65, the letter A, just as "#65" is in
    // base 10.
    const std::string_view digits = name.substr(bHex ? 2 : 1);
    std::uint32_t nCode = 0;
    const auto [pEnd, error] = std::from_chars(digits.data(), digits.data() + digits.size(), nCode, bHex ? 16 : 10);
    const bool bNumber = !digits.empty() && error == std::errc() && pEnd == digits.data() + digits.size();
    // Control characters other than tab and line ends stay written out: a zero byte or a Ctrl-Z would
    // end the cell or the row.
    const bool bControl = nCode < 0x20 && nCode != '\t' && nCode != '\n' && nCode != '\r';
    // Surrogates and codes above 0x10FFFF are no characters that UTF-8 can encode. Nothing has
    // been added to out on this path, so HtmlToText can copy the & as it stands.
    if (!bNumber || bControl || nCode > 0x10FFFF || (nCode >= 0xD800 && nCode <= 0xDFFF))
        return false;
    AppendUtf8(out, nCode);
    return true;
}

// Keeps a < that opens no tag as text, as in "a < b" or "<3".
bool IsTagStart(char ch)
{
    return std::isalpha(static_cast<unsigned char>(ch)) || ch == '/' || ch == '!';
}

} // namespace

CFlashcardHeader ReadFlashcardHeader(std::string_view text)
{
    CFlashcardHeader header;
    while (header.nLength < text.size() && text[header.nLength] == '#') {
        std::string_view rest = text.substr(header.nLength);
        const std::size_t nLf = rest.find('\n');
        std::string_view line = rest.substr(0, nLf);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::size_t nColon = line.find(':');
        if (nColon == std::string_view::npos)
            break;
        const std::string key = Lower(Trim(line.substr(1, nColon - 1)));
        if (!IsHeaderKey(key))
            break;
        ReadSetting(key, Trim(line.substr(nColon + 1)), header);
        // Only an accepted line is counted in, so the first line that is no setting stays in the
        // body. "#separator:tab" with its line feed moves nLength from 0 to 15; a last line
        // without one takes the rest of the text and ends the loop.
        header.nLength += nLf == std::string_view::npos ? rest.size() : nLf + 1;
    }
    return header;
}

std::string HtmlToText(std::string_view html)
{
    // The longest entity decoded, &#x10FFFF; or &#1114111;.
    constexpr std::size_t kLongestEntity = 10;
    std::string out;
    out.reserve(html.size());
    for (std::size_t i = 0; i < html.size();) {
        const char ch = html[i];
        if (ch == '<' && i + 1 < html.size() && IsTagStart(html[i + 1])) {
            const bool bComment = html.substr(i).starts_with("<!--");
            // A comment may hold > inside it, so it ends only at -->.
            const std::size_t nClose = bComment ? html.find("-->", i) : html.find('>', i);
            if (nClose == std::string_view::npos) {
                // A tag that never closes is text: the rest is copied as written, its entities
                // undecoded.
                out.append(html.substr(i));
                break;
            }
            const std::string_view tag = html.substr(i + 1, nClose - i - 1);
            // A closing div adds no break, so "a<div>b</div><div>c</div>" becomes a, b and c on
            // three lines.
            const bool bClosing = tag.starts_with('/');
            std::string_view name = tag.substr(bClosing ? 1 : 0);
            name = name.substr(0, std::min(name.size(), name.find_first_of(" \t\r\n/>")));
            const std::string lower = Lower(name);
            // A <div> opens a line of its own, unless it opens the field or follows a line break.
            if (lower == "br" || (lower == "div" && !bClosing && !out.empty() && out.back() != '\n'))
                out += '\n';
            i = nClose + (bComment ? 3 : 1);
            continue;
        }
        if (ch == '&') {
            const std::size_t nSemicolon = html.substr(i, kLongestEntity + 2).find(';');
            // The result goes to out and is not scanned again, so "&amp;lt;" gives "&lt;" and not
            // "<".
            if (nSemicolon != std::string_view::npos && DecodeEntity(html.substr(i + 1, nSemicolon - 1), out)) {
                i += nSemicolon + 1;
                continue;
            }
        }
        // An & that starts no known entity is copied alone and the scan resumes right after it:
        // "&&lt;" gives "&<".
        out += ch;
        ++i;
    }
    return out;
}
