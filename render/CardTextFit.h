// How a card's text fits its face: at the card font when it fits the square it is centred in, else
// smaller down to half that font, else on up to three lines; only what is still too wide is cut.
// Plain C++ over a measuring function, so that the rule is tested without a display.
#pragma once

#include "core/Rect.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

// One line of a text in the labels' font of a size (tenths of a point): its width and line height.
using TextMeasure = std::function<CSize(std::string_view line, int nFontSize)>;

// A line of the text, by its bytes, so that a line of a huge text is not copied.
struct CardTextLine {
    std::size_t nStart = 0;
    std::size_t nLength = 0;
    friend bool operator==(const CardTextLine&, const CardTextLine&) = default;
};

struct CardTextFit {
    // It fits at its font: drawn as any label, the other fields as for one line at that font.
    bool bAsAlways = false;
    int nFontSize = 0;
    std::vector<CardTextLine> lines;
    // Of a line at that size; 0 for a text drawn as it always was.
    int nLineHeight = 0;
};

// The text at nFontSize on one line is drawn as it always was. Otherwise at the largest size, one
// point at a time down to half of nFontSize, at which it fits nWidth on one line; else at half the
// size on as many lines as nHeight holds, one to three, each as long as fits nWidth, broken at spaces
// (between any two characters in a text without spaces, as Japanese). A word wider than a line has a
// line of its own, and the last line holds the rest of the text: what is still too wide is cut.
// Spaces where a line breaks are not shown.
CardTextFit FitCardText(std::string_view text, int nFontSize, int nWidth, int nHeight, const TextMeasure& measure);
