// The word files on which the choice of code page is judged, each with the reading it must get: the
// shipped samples, Western lists saved as Windows-1252, kana lists in UTF-8 with a stray byte,
// half-width katakana in Shift-JIS, and short lists of five rows of each. The code-page test asserts
// it; bench_code_pages prints it beside a detector library's answers.
#pragma once

#include "core/CodePageChoice.h"

#include <fstream>
#include <iconv.h>
#include <iterator>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace codepages {

// Builds the cases for judging a code-page choice in memory, apart from two samples read from
// disk. Word pairs are joined into CSV text, that text is encoded with iconv or has stray bytes
// put into it, and each result is stored with the expected code page and the UTF-8 text it should
// decode to. The word lists are function-local statics handed out by reference, and Table() takes
// slices of them by row number, so adding, removing or reordering rows changes which words a case
// holds.
struct CCase {
    std::string strName;
    std::string bytes;
    CodePage expected;
    // The file's text in UTF-8 as the expected reading gives it, U+FFFD for each stray byte.
    std::string strText;
};

using Pairs = std::vector<std::pair<std::string, std::string>>;

// UTF-8 to another code page through glibc's iconv; every character given must exist there.
inline std::string Encode(const std::string& strUtf8, const char* pszCodePage)
{
    // iconv_open takes the target first and the source second.
    iconv_t cd = iconv_open(pszCodePage, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("no converter to ") + pszCodePage);
    // Two output bytes for each input byte is more than enough here: ASCII stays at one byte, a
    // kana shrinks from three to two in CP932, and a half-width one from three to one.
    std::string out(strUtf8.size() * 2 + 4, '\0');
    // iconv's signature wants a non-const pointer, but it only moves the pointer along and leaves
    // the text itself unchanged.
    char* in = const_cast<char*>(strUtf8.data());
    std::size_t inLeft = strUtf8.size();
    char* pOut = out.data();
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(cd, &in, &inLeft, &pOut, &outLeft);
    // Closed before the result is looked at, so that the throw below does not leak the descriptor.
    iconv_close(cd);
    if (done == static_cast<std::size_t>(-1))
        throw std::runtime_error("cannot encode in " + std::string(pszCodePage) + ": " + strUtf8);
    // iconv has lowered outLeft by what it wrote, so the difference is the encoded length and the
    // zero padding goes.
    out.resize(out.size() - outLeft);
    return out;
}

inline std::string Lines(const Pairs& pairs, std::size_t nFrom = 0, std::size_t nCount = SIZE_MAX)
{
    std::string text;
    // Comparing i - nFrom rather than i with nFrom + nCount keeps the default SIZE_MAX from
    // overflowing. A start past the end gives an empty text, and a count that is too large stops
    // at the last row.
    for (std::size_t i = nFrom; i < pairs.size() && i - nFrom < nCount; ++i)
        text += pairs[i].first + "," + pairs[i].second + "\r\n";
    return text;
}

inline const Pairs& French()
{
    // The œ and the curly apostrophe are 0x9C and 0x92 in Windows-1252, in the range where
    // ISO-8859-1 has only control codes. Table() cuts this list into three parts of five, so it
    // needs its 15 rows, as do the other Western lists.
    static const Pairs pairs{{"forest", "forêt"}, {"coffee", "café"}, {"boy", "garçon"}, {"pupil", "élève"},
        {"egg", "œuf"}, {"hospital", "hôpital"}, {"window", "fenêtre"}, {"very", "très"}, {"Christmas", "Noël"},
        {"French", "français"}, {"castle", "château"}, {"where", "où"}, {"heart", "cœur"}, {"the tree", "l’arbre"},
        {"already", "déjà"}};
    return pairs;
}

inline const Pairs& German()
{
    // "Woche" is plain ASCII, so the part with rows 11-15 has only four rows that tell anything
    // about the code page.
    static const Pairs pairs{{"girl", "Mädchen"}, {"street", "Straße"}, {"apples", "Äpfel"}, {"beautiful", "schön"},
        {"door", "Tür"}, {"exercise", "Übung"}, {"oil", "Öl"}, {"tired", "müde"}, {"bridge", "Brücke"},
        {"bigger", "größer"}, {"key", "Schlüssel"}, {"cheese", "Käse"}, {"birds", "Vögel"}, {"to hear", "hören"},
        {"week", "Woche"}};
    return pairs;
}

inline const Pairs& Spanish()
{
    static const Pairs pairs{{"child", "niño"}, {"tomorrow", "mañana"}, {"heart", "corazón"}, {"tree", "árbol"},
        {"song", "canción"}, {"small", "pequeño"}, {"what?", "¿qué?"}, {"goodbye", "adiós"}, {"garden", "jardín"},
        {"easy", "fácil"}, {"year", "año"}, {"music", "música"}, {"pencil", "lápiz"}, {"Spain", "España"},
        {"thanks!", "¡gracias!"}};
    return pairs;
}

inline const Pairs& Portuguese()
{
    // The ending "ão" is E3 6F in Windows-1252, which is also a well-formed lead and trail byte in
    // Shift-JIS, so words such as "pão" fit both readings.
    static const Pairs pairs{{"heart", "coração"}, {"action", "ação"}, {"no", "não"}, {"bread", "pão"},
        {"sister", "irmã"}, {"grandfather", "avô"}, {"you", "você"}, {"organ", "órgão"}, {"lessons", "lições"},
        {"apple", "maçã"}, {"mother", "mãe"}, {"hand", "mão"}, {"lemon", "limão"}, {"soap", "sabão"},
        {"coffee", "café"}};
    return pairs;
}

// The animals of the samples in hiragana.
inline const Pairs& Kana()
{
    static const Pairs pairs{{"dog", "いぬ"}, {"cat", "ねこ"}, {"bird", "とり"}, {"fish", "さかな"}, {"horse", "うま"},
        {"cow", "うし"}, {"pig", "ぶた"}, {"sheep", "ひつじ"}, {"monkey", "さる"}, {"bear", "くま"}, {"tiger", "とら"},
        {"elephant", "ぞう"}, {"turtle", "かめ"}, {"snake", "へび"}, {"rabbit", "うさぎ"}, {"frog", "かえる"},
        {"owl", "ふくろう"}, {"mouse", "ねずみ"}};
    return pairs;
}

// The seven rows of Kana() whose UTF-8 bytes happen to be clean Shift-JIS as well.
inline Pairs KanaCleanAsShiftJis()
{
    // For example "さる" is E3 81 95 E3 82 8B, which Shift-JIS splits into the pairs E381, 95E3 and
    // 828B with nothing left over. The order of Kana() is kept.
    Pairs clean;
    for (const auto& pair : Kana()) {
        if (pair.second == "さかな" || pair.second == "さる" || pair.second == "くま" || pair.second == "ぞう"
            || pair.second == "かめ" || pair.second == "へび" || pair.second == "ねずみ")
            clean.push_back(pair);
    }
    return clean;
}

inline const Pairs& HalfWidthKatakana()
{
    // Each of these characters is a single byte in CP932, the voicing mark being one of its own.
    // "ﾈｺ" becomes C8 BA, which Windows-1252 reads as "Èº", so the bytes alone do not rule that
    // reading out.
    static const Pairs pairs{{"cat", "ﾈｺ"}, {"dog", "ｲﾇ"}, {"bird", "ﾄﾘ"}, {"fish", "ｻｶﾅ"}, {"horse", "ｳﾏ"},
        {"rabbit", "ｳｻｷﾞ"}, {"frog", "ｶｴﾙ"}, {"owl", "ﾌｸﾛｳ"}, {"mouse", "ﾈｽﾞﾐ"}, {"bear", "ｸﾏ"}};
    return pairs;
}

inline std::string ReadFile(const std::string& strPath)
{
    // Binary mode and the unformatted stream iterator keep every byte, line ends and blanks
    // included.
    std::ifstream in(strPath, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + strPath);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<CCase> Table(const std::string& strSamplesDir)
{
    const std::string kReplacement = "\xEF\xBF\xBD";
    std::vector<CCase> cases;
    // Serves as the expected text of both samples, so the two files must hold the same characters,
    // down to the line ends.
    const std::string strUtf8Sample = ReadFile(strSamplesDir + "/animals-en-ja.utf8.csv");
    cases.push_back({"sample, UTF-8", strUtf8Sample, CodePage::Utf8, strUtf8Sample});
    cases.push_back({"sample, Shift-JIS", ReadFile(strSamplesDir + "/animals-en-ja.sjis.csv"), CodePage::ShiftJis,
        strUtf8Sample});

    const std::pair<const char*, const Pairs*> western[] = {
        {"French", &French()}, {"German", &German()}, {"Spanish", &Spanish()}, {"Portuguese", &Portuguese()}};
    for (const auto& [pszLanguage, pPairs] : western) {
        const std::string strName = pszLanguage;
        // The names count rows from 1 but nFrom counts from 0: "rows 6-10" starts at 5. The tuples
        // must all have one type to stand in a braced list, hence the UL on each number.
        for (const auto& [strPart, nFrom, nCount] : {std::tuple{std::string(", 15 rows"), 0UL, 15UL},
                 std::tuple{std::string(", rows 1-5"), 0UL, 5UL}, std::tuple{std::string(", rows 6-10"), 5UL, 5UL},
                 std::tuple{std::string(", rows 11-15"), 10UL, 5UL}}) {
            const std::string strText = Lines(*pPairs, nFrom, nCount);
            cases.push_back({strName + ", Windows-1252" + strPart, Encode(strText, "CP1252"), CodePage::Windows1252, strText});
        }
    }

    const Pairs clean = KanaCleanAsShiftJis();
    // The third list takes the first five clean rows, so KanaCleanAsShiftJis() must return at
    // least five.
    const std::pair<std::string, Pairs> kanaLists[] = {
        {"7 kana rows clean as Shift-JIS", clean}, {"18 kana rows", Kana()},
        {"5 kana rows clean as Shift-JIS", Pairs(clean.begin(), clean.begin() + 5)}};
    for (const auto& [strList, pairs] : kanaLists) {
        const std::string strText = Lines(pairs);
        // B1 is a whole katakana in Shift-JIS, but in UTF-8 a continuation byte with no lead, so
        // it becomes one U+FFFD.
        cases.push_back({"UTF-8, " + strList + ", a stray half-width katakana byte first", "\xB1" + strText,
            CodePage::Utf8, kReplacement + strText});
        // E3 81 is the start of a three-byte character. The expected text has one U+FFFD for each
        // of the two bytes, not one for the broken sequence, while Shift-JIS would take them as a
        // complete pair.
        cases.push_back({"UTF-8, " + strList + ", a character cut off at the end", strText + "fox,\xE3\x81",
            CodePage::Utf8, strText + "fox," + kReplacement + kReplacement});
        // E9 announces two continuation bytes, but a comma follows. Only E9 is replaced and the
        // comma must survive, or the row would lose its separator.
        cases.push_back({"UTF-8, " + strList + ", a Latin-1 letter", strText + "caf\xE9,coffee\r\n", CodePage::Utf8,
            strText + "caf" + kReplacement + ",coffee\r\n"});
    }

    const Pairs& halfWidth = HalfWidthKatakana();
    for (const auto& [strPart, nFrom, nCount] : {std::tuple{std::string(", 10 rows"), 0UL, 10UL},
             std::tuple{std::string(", rows 1-5"), 0UL, 5UL}, std::tuple{std::string(", rows 6-10"), 5UL, 5UL}}) {
        const std::string strText = Lines(halfWidth, nFrom, nCount);
        cases.push_back({"Shift-JIS, half-width katakana" + strPart, Encode(strText, "CP932"), CodePage::ShiftJis, strText});
    }
    const std::string strKanaFive = Lines(Kana(), 0, 5);
    cases.push_back({"Shift-JIS, kana, rows 1-5", Encode(strKanaFive, "CP932"), CodePage::ShiftJis, strKanaFive});
    // Index 13 is row 14, "snake", and five rows from there reach the end of the 18.
    const std::string strSampleFive = Lines(Kana(), 13, 5);
    cases.push_back({"Shift-JIS, kana, rows 14-18", Encode(strSampleFive, "CP932"), CodePage::ShiftJis, strSampleFive});
    return cases;
}

} // namespace codepages
