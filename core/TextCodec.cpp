// Texts to UTF-8: checking UTF-8, code page 932 through glibc's iconv, Windows-1252 and UTF-16 by hand.
#include "core/TextCodec.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace {

// Turns the bytes of a text into UTF-8, keeping no state between calls. Utf8SequenceLength alone
// judges what is well-formed: the check, the census and the replacement step through a text by its
// result, moving one byte where it gives 0. The decoders of other encodings put U+FFFD, the three
// bytes below, where they cannot decode, and count each one; Windows-1252 and UTF-16 build their
// output through AppendUtf8. DecodeTextBytes joins the two halves, converting only what fails the
// check.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Owns one conversion descriptor for the length of a call. It cannot be copied, since two owners
// would close the same descriptor twice.
class CIconv {
public:
    CIconv() : m_cd(iconv_open("UTF-8", "CP932")) {}
    CIconv(const CIconv&) = delete;
    CIconv& operator=(const CIconv&) = delete;
    ~CIconv()
    {
        if (IsOpen())
            iconv_close(m_cd);
    }
    // iconv_open reports failure as -1, not as null, and such a value must not reach iconv_close.
    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return m_cd; }

private:
    iconv_t m_cd;
};

} // namespace

// The lead byte fixes the length and the range of the second byte; later bytes need only lie in 80
// to BF. Byte 0 is read unasked, so an empty view must not come here.
std::size_t Utf8SequenceLength(std::string_view bytes)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only begin overlong forms of ASCII, so they fall through to 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 9F BF would spell U+07FF, which fits two bytes, and ED A0 80 the surrogate U+D800;
        // the narrowed second byte refuses both.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // Likewise F0 8F BF BF would be an overlong U+FFFF, and F4 90 80 80 would be U+110000,
        // past the last code point.
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // Must come before the reads below; a sequence cut off by the end of the text counts as
    // invalid.
    if (bytes.size() < length)
        return 0;
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

namespace {
// Runs of ASCII eight bytes at a time, word files being mostly ASCII; the rest sequence by sequence.
// visit is given each sequence's length, 0 for a byte that begins none; it returns false to stop.
template <typename Visit>
void ForEachUtf8Sequence(std::string_view bytes, Visit visit)
{
    while (!bytes.empty()) {
        std::uint64_t block = 0;
        if (bytes.size() >= sizeof block) {
            std::memcpy(&block, bytes.data(), sizeof block);
            // The mask tests the top bit of all eight bytes, so byte order does not matter. Blocks
            // skipped here never reach visit, which therefore cannot be used to count ASCII.
            if ((block & 0x8080808080808080ULL) == 0) {
                bytes.remove_prefix(sizeof block);
                continue;
            }
        }
        const std::size_t length = Utf8SequenceLength(bytes);
        if (!visit(length))
            return;
        // An invalid byte still moves on by one, or the loop would not end: E3 81 41 gives 0, 0,
        // 1.
        bytes.remove_prefix(std::max<std::size_t>(length, 1));
    }
}
} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    bool bValid = true;
    // The assignment is also the answer to the walk, which stops at the first invalid byte.
    ForEachUtf8Sequence(bytes, [&](std::size_t length) { return bValid = length != 0; });
    return bValid;
}

Utf8Census CountUtf8(std::string_view bytes)
{
    Utf8Census census;
    ForEachUtf8Sequence(bytes, [&](std::size_t length) {
        census.nInvalid += length == 0 ? 1 : 0;
        census.nMultiByte += length > 1 ? 1 : 0;
        return true;
    });
    return census;
}

std::string ReplaceInvalidUtf8(std::string_view bytes)
{
    std::string result;
    result.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = Utf8SequenceLength(bytes);
        if (length == 0) {
            result += kReplacement;
            bytes.remove_prefix(1);
        } else {
            result.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
        }
    }
    return result;
}

std::string DecodeCodePage932(std::string_view bytes, std::size_t* pnInvalid)
{
    std::size_t nUncounted = 0;
    std::size_t& nInvalid = pnInvalid ? *pnInvalid : nUncounted;
    nInvalid = 0;
    std::string result;
    CIconv converter;
    if (!converter.IsOpen()) {
        // Without the converter show the ASCII and mark the rest.
        for (char ch : bytes) {
            if (static_cast<unsigned char>(ch) < 0x80) {
                result += ch;
            } else {
                result += kReplacement;
                ++nInvalid;
            }
        }
        return result;
    }

    // Mostly two-byte characters that become three bytes; the output goes through a small buffer so
    // that a large file never needs three times its size at once.
    result.reserve(bytes.size() + bytes.size() / 2);
    std::array<char, 64 * 1024> buffer;
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* out = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t done = iconv(converter.Get(), &in, &inLeft, &out, &outLeft);
        // Taken before the result is looked at: a call that fails has still converted what
        // precedes the failure.
        result.append(buffer.data(), buffer.size() - outLeft);
        if (done != static_cast<std::size_t>(-1))
            break;
        // The output buffer was full; in and inLeft already stand at the first unconverted byte,
        // so the next round goes on from there.
        if (errno == E2BIG)
            continue;
        // An invalid or cut-off sequence: mark its first byte and go on after it.
        result += kReplacement;
        ++nInvalid;
        ++in;
        --inLeft;
        // Returns the converter to its initial state, so that nothing of the failed sequence
        // affects the next.
        iconv(converter.Get(), nullptr, nullptr, nullptr, nullptr);
    }
    return result;
}

// U+3042 takes the three-byte branch and gives E3 81 82. Surrogates are not refused here, so
// DecodeUtf16 sorts them out beforehand.
void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

namespace {
// Bytes 80 to 9F of Windows-1252; 0 where the code page assigns nothing. The rest is Latin-1.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
} // namespace

std::string DecodeWindows1252(std::string_view bytes, std::size_t* pnInvalid)
{
    std::size_t nInvalid = 0;
    std::string result;
    result.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        const char32_t code = byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
        // A zero from the table means unassigned, but a zero byte in the text is a character of
        // its own and is kept.
        if (code == 0 && byte != 0) {
            result += kReplacement;
            ++nInvalid;
        } else {
            AppendUtf8(result, code);
        }
    }
    if (pnInvalid)
        *pnInvalid = nInvalid;
    return result;
}

std::string DecodeUtf16(std::string_view bytes, bool bBigEndian, std::size_t* pnInvalid)
{
    const auto unit = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bBigEndian ? static_cast<char32_t>(first << 8 | second) : static_cast<char32_t>(second << 8 | first);
    };
    std::size_t nInvalid = 0;
    std::string result;
    result.reserve(bytes.size() + bytes.size() / 2);
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t code = unit(i);
        // The size test makes sure the whole second unit is there before it is read.
        if (code >= 0xD800 && code <= 0xDBFF && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // D83D DE00 gives 10000 + (3D << 10) + 200, all hexadecimal, which is U+1F600.
                AppendUtf8(result, 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                // With the loop's own step this passes the pair's four bytes.
                i += 2;
                continue;
            }
        }
        // Only the unpaired unit is marked; the one after it is read afresh and may be an ordinary
        // character.
        if (code >= 0xD800 && code <= 0xDFFF) {
            result += kReplacement;
            ++nInvalid;
        } else {
            AppendUtf8(result, code);
        }
    }
    // True only for an odd number of bytes, whose last one makes no unit.
    if (i < bytes.size()) {
        result += kReplacement;
        ++nInvalid;
    }
    if (pnInvalid)
        *pnInvalid = nInvalid;
    return result;
}

std::string DecodeTextBytes(std::string_view bytes)
{
    return IsValidUtf8(bytes) ? std::string(bytes) : DecodeCodePage932(bytes);
}
