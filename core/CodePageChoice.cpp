// Scoring the three readings of a word file byte by byte, from the structure of each code page alone.
#include "core/CodePageChoice.h"

#include "core/TextCodec.h"

#include <cstddef>

namespace {

// What a byte that no reading can place costs: more than any one character gains, so that a reading
// full of holes never wins on a few lucky characters.
constexpr long kUnreadable = -2;

unsigned char At(std::string_view bytes, std::size_t i)
{
    return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
}

bool IsAsciiLetter(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// The byte before i, or 0 at the start.
unsigned char Before(std::string_view bytes, std::size_t i)
{
    return i > 0 ? static_cast<unsigned char>(bytes[i - 1]) : 0;
}

// Well-formed sequences are worth their length: random bytes rarely make one, so many of them are
// the file's own text; each byte that begins none is a hole.
long ScoreUtf8(std::string_view bytes)
{
    long nScore = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        if (At(bytes, i) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t nLength = Utf8SequenceLength(bytes.substr(i));
        nScore += nLength > 0 ? static_cast<long>(nLength) : kUnreadable;
        i += nLength > 0 ? nLength : 1;
    }
    return nScore;
}

bool IsShiftJisLead(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsShiftJisTrail(unsigned char byte)
{
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

bool IsHalfWidthKatakana(unsigned char byte)
{
    return byte >= 0xA1 && byte <= 0xDF;
}

// A double-byte character by its lead and trail: kana and Japanese punctuation read as Japanese
// wherever they are; a kanji does only where no Latin letter touches it, since a Western accented
// letter read as Shift-JIS takes the next letter as its trail byte ("for" + ê t gives "for黎").
long ScoreShiftJisPair(unsigned char lead, unsigned char trail, bool bTouchesLatin)
{
    // Rows 85, 86, EB, EC and EF hold nothing in code page 932.
    if (lead == 0x85 || lead == 0x86 || lead == 0xEB || lead == 0xEC || lead == 0xEF)
        return kUnreadable;
    // Symbols, full-width Latin and hiragana, katakana.
    if (lead >= 0x81 && lead <= 0x83)
        return 2;
    if (bTouchesLatin)
        return kUnreadable;
    // The common kanji (JIS level 1) run from 889F to 9872; the rare ones and the extensions after.
    const bool bCommonKanji = (lead >= 0x88 && lead <= 0x97) || (lead == 0x98 && trail <= 0x72);
    if (bCommonKanji)
        return 2;
    // User-defined characters.
    if (lead >= 0xF0 && lead <= 0xF9)
        return -1;
    return 0;
}

long ScoreShiftJis(std::string_view bytes)
{
    // Half-width katakana stand between ASCII punctuation or the file's ends, as the words of a
    // list do; touching a letter or a double-byte character, they are Western capitals or a cut.
    auto isBoundary = [](unsigned char byte) { return byte < 0x80 && !IsAsciiLetter(byte); };
    long nScore = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char byte = At(bytes, i);
        if (byte < 0x80) {
            ++i;
        } else if (IsHalfWidthKatakana(byte)) {
            std::size_t nEnd = i;
            while (nEnd < bytes.size() && IsHalfWidthKatakana(At(bytes, nEnd)))
                ++nEnd;
            const long nRun = static_cast<long>(nEnd - i);
            const bool bBounded = isBoundary(Before(bytes, i)) && isBoundary(At(bytes, nEnd));
            nScore += bBounded ? nRun : -nRun;
            i = nEnd;
        } else if (IsShiftJisLead(byte) && i + 1 < bytes.size() && IsShiftJisTrail(At(bytes, i + 1))) {
            const bool bTouchesLatin = IsAsciiLetter(Before(bytes, i)) || IsAsciiLetter(At(bytes, i + 2));
            nScore += ScoreShiftJisPair(byte, At(bytes, i + 1), bTouchesLatin);
            i += 2;
        } else {
            nScore += kUnreadable;
            ++i;
        }
    }
    return nScore;
}

bool IsWindows1252Letter(unsigned char byte)
{
    switch (byte) {
    case 0x8A: case 0x8C: case 0x8E: case 0x9A: case 0x9C: case 0x9E: case 0x9F:
        return true;
    default:
        return byte >= 0xC0 && byte != 0xD7 && byte != 0xF7;
    }
}

// An accented letter counts where it sits in a Latin word, typographic punctuation where it sits
// against one; anything else is a symbol that a word list seldom holds.
long ScoreWindows1252(std::string_view bytes)
{
    long nScore = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char byte = At(bytes, i);
        if (byte < 0x80)
            continue;
        const unsigned char before = Before(bytes, i);
        const unsigned char after = At(bytes, i + 1);
        const bool bLetterBefore = IsAsciiLetter(before);
        const bool bLetterAfter = IsAsciiLetter(after) || IsWindows1252Letter(after);
        bool bFits = false;
        switch (byte) {
        case 0x81: case 0x8D: case 0x8F: case 0x90: case 0x9D:
            nScore += kUnreadable;
            continue;
        case 0xA0:  // no-break space, as French puts before its punctuation
            continue;
        case 0x92:  // apostrophe
            bFits = bLetterBefore && bLetterAfter;
            break;
        case 0x91: case 0x93: case 0xAB: case 0xBF: case 0xA1:  // opening quotes, ¿ and ¡
            bFits = bLetterAfter;
            break;
        case 0x94: case 0xBB:  // closing quotes
            bFits = bLetterBefore || before == '.' || before == '!' || before == '?';
            break;
        case 0x96: case 0x97:  // dashes between spaces
            if (before == ' ' || after == ' ')
                continue;
            break;
        case 0x85:  // ellipsis
            if (bLetterBefore || after == ' ' || after == '\r' || after == '\n')
                continue;
            break;
        default:
            bFits = IsWindows1252Letter(byte) && (bLetterBefore || IsAsciiLetter(after));
            break;
        }
        nScore += bFits ? 1 : -1;
    }
    return nScore;
}

} // namespace

CodePageScores ScoreCodePages(std::string_view bytes)
{
    return CodePageScores{ScoreUtf8(bytes), ScoreShiftJis(bytes), ScoreWindows1252(bytes)};
}

CodePage ChooseCodePage(std::string_view bytes)
{
    if (IsValidUtf8(bytes))
        return CodePage::Utf8;
    const CodePageScores scores = ScoreCodePages(bytes);
    if (scores.nShiftJis >= scores.nUtf8 && scores.nShiftJis >= scores.nWindows1252)
        return CodePage::ShiftJis;
    return scores.nUtf8 >= scores.nWindows1252 ? CodePage::Utf8 : CodePage::Windows1252;
}

std::string DecodeCodePage(std::string_view bytes, CodePage codePage, std::size_t* pnInvalid)
{
    switch (codePage) {
    case CodePage::ShiftJis:
        return DecodeCodePage932(bytes, pnInvalid);
    case CodePage::Windows1252:
        return DecodeWindows1252(bytes, pnInvalid);
    case CodePage::Utf8:
        break;
    }
    if (pnInvalid)
        *pnInvalid = CountUtf8(bytes).nInvalid;
    return ReplaceInvalidUtf8(bytes);
}

const char* CodePageName(CodePage codePage)
{
    switch (codePage) {
    case CodePage::Utf8:
        return "UTF-8";
    case CodePage::ShiftJis:
        return "Shift-JIS";
    case CodePage::Windows1252:
        return "Windows-1252";
    }
    return "";
}
