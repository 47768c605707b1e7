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

} // namespace
