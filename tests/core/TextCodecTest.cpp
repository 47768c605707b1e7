// Byte texts to what is shown: UTF-8 as it is, code page 932 otherwise, never a failure.
#include "core/TextCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, DecodeTextBytes_ShowsUtf8AsItIsAndAnythingElseAsCodePage932)
{
    struct Case {
        std::string_view bytes;
        std::string_view shown;
        const char* why;
    } cases[] = {
        {"Start", "Start", "ASCII is UTF-8"},
        {"日本語", "日本語", "valid UTF-8 is kept"},
        {"\x93\xFA\x96\x7B\x8C\xEA", "日本語", "Shift-JIS kanji"},
        {"A\x82\xA0" "B", "AあB", "Shift-JIS between ASCII"},
        {"\xB1\xB2", "ｱｲ", "half-width katakana are single bytes"},
        {"\x81\x60\x87\x40", "～①", "code page 932's own mappings, not plain Shift_JIS"},
        {"\xC0\xAF", "ﾀｯ", "an overlong UTF-8 form is not UTF-8"},
        {"\xFF", "\xEF\xBF\xBD", "a byte that decodes to nothing is marked"},
        {"A\x82", "A\xEF\xBF\xBD", "a lead byte cut off at the end is marked"},
        {"\xFF" "A\x93\xFA", "\xEF\xBF\xBD" "A日", "decoding goes on after a bad byte"},
        {"", "", "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(DecodeTextBytes(c.bytes), c.shown);
    }
}

TEST(TextCodec, IsValidUtf8_RefusesOverlongSurrogatesAndCutOffSequences)
{
    struct Case {
        std::string_view bytes;
        bool bValid;
        const char* why;
    } cases[] = {
        {"\xF0\x9F\x83\x8F", true, "four bytes, U+1F0CF"},
        {"\xE0\x80\xAF", false, "overlong three bytes"},
        {"\xED\xA0\x80", false, "a surrogate"},
        {"\xF4\x90\x80\x80", false, "past U+10FFFF"},
        {"\xE6\x97", false, "cut off"},
        {"\x80", false, "a lone continuation byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(IsValidUtf8(c.bytes), c.bValid);
    }
}

TEST(TextCodec, ReplaceInvalidUtf8_KeepsValidSequencesAndMarksEachBadByte)
{
    struct Case {
        std::string_view bytes;
        std::string_view shown;
        const char* why;
    } cases[] = {
        {"caf\xC3\xA9 \xE6\x97\xA5", "caf\xC3\xA9 \xE6\x97\xA5", "valid UTF-8 is kept"},
        {"\x93\xFA", "\xEF\xBF\xBD\xEF\xBF\xBD", "Shift-JIS is not guessed at: one mark per byte"},
        {"A\xE6\x97", "A\xEF\xBF\xBD\xEF\xBF\xBD", "a cut-off sequence"},
        {"\xC0\xAF!", "\xEF\xBF\xBD\xEF\xBF\xBD!", "an overlong form"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(ReplaceInvalidUtf8(c.bytes), c.shown);
    }
}

TEST(TextCodec, DecodeUtf16_BothByteOrdersSurrogatePairsAndWhatIsBroken)
{
    using namespace std::string_view_literals;
    struct Case {
        std::string_view bytes;
        bool bBigEndian;
        std::string_view utf8;
        std::size_t nInvalid;
        const char* why;
    } cases[] = {
        {"a\0,\0\xAC\x72"sv, false, "a,\xE7\x8A\xAC", 0, "little-endian ASCII and a kanji"},
        {"\0a\0,\x72\xAC"sv, true, "a,\xE7\x8A\xAC", 0, "big-endian"},
        {"\xE9\0"sv, false, "\xC3\xA9", 0, "two UTF-8 bytes"},
        {"\x3C\xD8\xCF\xDC"sv, false, "\xF0\x9F\x83\x8F", 0, "a surrogate pair, U+1F0CF"},
        {"\x3C\xD8" "a\0"sv, false, "\xEF\xBF\xBD" "a", 1, "a high surrogate without its low one"},
        {"\xCF\xDC"sv, false, "\xEF\xBF\xBD", 1, "a lone low surrogate"},
        {"a\0b"sv, false, "a\xEF\xBF\xBD", 1, "a cut-off last byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::size_t nInvalid = 99;
        EXPECT_EQ(DecodeUtf16(c.bytes, c.bBigEndian, &nInvalid), c.utf8);
        EXPECT_EQ(nInvalid, c.nInvalid);
    }
}

TEST(TextCodec, IsValidUtf8_LooksAtEveryBytePastLongAsciiRuns)
{
    // The ASCII fast path takes eight bytes at a time; a bad byte at each place in a block is found.
    for (std::size_t i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        std::string text(24, 'a');
        EXPECT_TRUE(IsValidUtf8(text));
        text[i] = '\x80';
        EXPECT_FALSE(IsValidUtf8(text));
    }
}

} // namespace
