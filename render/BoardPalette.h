// The colours of the board in each of its looks: the game's own, and the high-contrast one taken when
// the desktop asks for it. Only colours and the mark on a card's back differ between them; the layout,
// the sizes and the fonts are the same.
#pragma once

#include "core/draw/Dc.h"

// A box and the text drawn in it. A card's back has no text: crText is the colour of its mark.
struct BoxColors {
    COLORREF crFrame;
    COLORREF crFace;
    COLORREF crText;
};

struct BoardPalette {
    COLORREF crBoard;
    COLORREF crMessage;
    BoxColors title;
    BoxColors button;
    BoxColors buttonHover;
    // Stop sits off the board, on the window's own background.
    BoxColors stop;
    BoxColors stopHover;
    // A face-up card: its face, lifted off a shadow of this colour.
    BoxColors card;
    COLORREF crShadow;
    BoxColors cardBack;
    // Backs striped with cardBack.crText, so that they differ from faces by more than colour.
    BOOL bStripedBacks;
    // The keyboard's ring, edged on both sides so that one of its two colours reads on any ground.
    COLORREF crRing;
    COLORREF crRingEdge;
};

const BoardPalette& GetBoardPalette(BOOL bHighContrast);
