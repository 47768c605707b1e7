// The game's texts are UTF-8. A word file is turned into UTF-8 once, as a whole, when it is loaded;
// what is drawn is taken as UTF-8 and never guessed at piece by piece.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

bool IsValidUtf8(std::string_view bytes);

// The length of the UTF-8 sequence at the start of bytes (not empty), or 0 when it is not a valid one
// (overlong forms, surrogates and values past U+10FFFF are not).
std::size_t Utf8SequenceLength(std::string_view bytes);

// How a text reads as UTF-8: its well-formed sequences of two bytes or more, and the bytes that begin
// none (each shown as U+FFFD).
struct Utf8Census {
    std::size_t nMultiByte = 0;
    std::size_t nInvalid = 0;
};
Utf8Census CountUtf8(std::string_view bytes);

// A code point (at most U+10FFFF) appended as UTF-8.
void AppendUtf8(std::string& out, char32_t code);

// Valid UTF-8 sequences as they are, each byte of an invalid one as U+FFFD: what a text shows.
std::string ReplaceInvalidUtf8(std::string_view bytes);

// Code page 932 (Shift-JIS) to UTF-8, each byte that decodes to nothing giving U+FFFD; how many did
// goes into pnInvalid when given.
std::string DecodeCodePage932(std::string_view bytes, std::size_t* pnInvalid = nullptr);

// Windows-1252 (the Western code page of Windows) to UTF-8; its five unassigned bytes give U+FFFD, counted
// into pnInvalid when given.
std::string DecodeWindows1252(std::string_view bytes, std::size_t* pnInvalid = nullptr);

// UTF-16 without its byte-order mark to UTF-8; an unpaired surrogate or a cut-off last byte gives U+FFFD,
// counted into pnInvalid when given.
std::string DecodeUtf16(std::string_view bytes, bool bBigEndian, std::size_t* pnInvalid = nullptr);

// A name given either way (a face name): valid UTF-8 unchanged, anything else as code page 932.
std::string DecodeTextBytes(std::string_view bytes);
