// The two looks' colours (0x00BBGGRR).
#include "render/BoardPalette.h"

namespace {

constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kWhite = 0x00FFFFFF;

constexpr COLORREF kGrey = 0x008C8C8C;
constexpr COLORREF kDarkGrey = 0x00262626;
constexpr COLORREF kRed = 0x000000CC;
constexpr COLORREF kGold = 0x0000D1E5;
constexpr COLORREF kBlue = 0x00CC000C;
constexpr COLORREF kPaper = 0x00FAFAFA;

// The game's own look. Stop's border has the colour of its resting face, unlike the other buttons.
constexpr BoardPalette kDefault{
    .crBoard = kBlack,
    .crMessage = kWhite,
    .title = {kGrey, kDarkGrey, kRed},
    .button = {kGrey, kDarkGrey, kGold},
    .buttonHover = {kGrey, kRed, kGold},
    .stop = {kDarkGrey, kDarkGrey, kGold},
    .stopHover = {kDarkGrey, kRed, kGold},
    .card = {kBlue, kPaper, kRed},
    .crShadow = kGrey,
    .cardBack = {kBlue, kGrey, kGrey},
    .bStripedBacks = FALSE,
    .crRing = kGold,
    .crRingEdge = kBlack,
};

constexpr COLORREF kYellow = 0x0000FFFF;
// Stop's border, on whatever background the desktop's theme gives the window: light or dark, this
// grey stands out from it by 3:1 and more, and from Stop's face.
constexpr COLORREF kMidGrey = 0x00808080;

// White and yellow on black. A button under the mouse turns over to black on yellow; a card's back
// is striped, its face shows the word and no stripes; no shadow shows against the board.
constexpr BoardPalette kHighContrast{
    .crBoard = kBlack,
    .crMessage = kWhite,
    .title = {kWhite, kBlack, kYellow},
    .button = {kWhite, kBlack, kYellow},
    .buttonHover = {kYellow, kYellow, kBlack},
    .stop = {kMidGrey, kBlack, kYellow},
    .stopHover = {kMidGrey, kYellow, kBlack},
    .card = {kWhite, kBlack, kWhite},
    .crShadow = kBlack,
    .cardBack = {kWhite, kBlack, kWhite},
    .bStripedBacks = TRUE,
    .crRing = kYellow,
    .crRingEdge = kBlack,
};

} // namespace

const BoardPalette& GetBoardPalette(BOOL bHighContrast)
{
    return bHighContrast ? kHighContrast : kDefault;
}
