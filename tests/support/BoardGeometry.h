// The main window's placeholder controls, computed from the game's registered dialog template, so
// that tests, benchmarks and the screenshot script use the layout the window makes, not a copy of it.
#pragma once

#include "core/DialogTemplate.h"
#include "core/Rect.h"

#include <span>

struct BoardGeometry {
    // In pixels of a 9-point "ＭＳ Ｐゴシック" dialog at 1.5 pixels a unit both ways (96 dpi),
    // rounded as the window layer rounds them.
    RECT rcBoard, rcTitle, rcStart, rcStop, rcExit, rcRead;
    // The template's placeholders as written, in dialog units.
    std::span<const DialogItemTemplate> items;
};

// Registers the game's resources on first use.
const BoardGeometry& GetBoardGeometry();
