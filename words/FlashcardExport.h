// The settings a flashcard program writes at the top of its plain-text export of notes, and the HTML
// its fields may hold.
//
// Header lines have the form #key:value with the keys such exports write (separator, html, tags,
// columns, notetype, deck, and "guid column", "notetype column", "deck column", "tags column"), the
// key in any case; they are read as settings, not rows, from the first line to the first line that is
// not one. The columns named by the four column keys (counted from 1) are skipped, so that a note's
// first two fields are the word and its counterpart.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct CFlashcardHeader {
    // The bytes of the header lines, their line ends included; 0 for any other file.
    std::size_t nLength = 0;
    // 0 when no header line names one.
    char chSeparator = 0;
    bool bHtml = false;
    // Counted from 0, in no particular order.
    std::vector<int> skippedColumns;
};

CFlashcardHeader ReadFlashcardHeader(std::string_view text);

// A field's HTML as the card shows it: tags removed, <br> and <div> as line breaks, and the entities
// &amp; &lt; &gt; &quot; &apos; &nbsp; and numeric ones decoded (one that would give a control
// character stays as written).
std::string HtmlToText(std::string_view html);
