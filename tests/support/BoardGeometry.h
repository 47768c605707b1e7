// The main window's placeholder controls, computed from the game's registered dialog template, so
// that tests, benchmarks and the screenshot script use the layout the window makes, not a copy of it.
#pragma once

#include "core/DialogTemplate.h"
#include "core/DialogUnits.h"
#include "core/Rect.h"

#include <span>

// The base units of the 9-point "ＭＳ Ｐゴシック" dialog font at 96 dpi: 1.5 pixels a unit both ways.
constexpr DialogBaseUnits k96DpiBaseUnits{6, 12};

struct BoardGeometry {
    // In pixels, rounded as the window layer rounds them.
    RECT rcBoard, rcTitle, rcStart, rcStop, rcExit, rcRead;
    // The template's placeholders as written, in dialog units.
    std::span<const DialogItemTemplate> items;
};

// Registers the game's resources on first use.
BoardGeometry ComputeBoardGeometry(DialogBaseUnits units);
// At 96 dpi, computed once.
const BoardGeometry& GetBoardGeometry();
