// Which code page a word file that is not valid UTF-8 was saved in, decided once for the whole file.
//
// Each reading is scored by how much of the file it explains as text that someone would write, and the
// best wins: a UTF-8 file with a stray byte is mostly well-formed sequences; a Japanese file in
// Shift-JIS is mostly kana, kanji and runs of half-width katakana between ASCII punctuation; a Western
// file in Windows-1252 has accented letters inside Latin words, which read as Shift-JIS give kanji
// glued to Latin letters or bytes that are no character at all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class CodePage { Utf8, ShiftJis, Windows1252 };

// How well each reading explains the bytes: higher is better.
struct CodePageScores {
    long nUtf8 = 0;
    long nShiftJis = 0;
    long nWindows1252 = 0;
};
CodePageScores ScoreCodePages(std::string_view bytes);

// Valid UTF-8 is UTF-8; otherwise the reading with the best score, Shift-JIS (the game's own code
// page) before UTF-8 before Windows-1252 on a tie.
CodePage ChooseCodePage(std::string_view bytes);

// The bytes read in that code page, each byte that is no character in it as U+FFFD; how many were
// goes into pnInvalid when given.
std::string DecodeCodePage(std::string_view bytes, CodePage codePage, std::size_t* pnInvalid = nullptr);

const char* CodePageName(CodePage codePage);
