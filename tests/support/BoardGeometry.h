// The main window's placeholder controls, computed from the game's registered dialog template, so
// that tests, benchmarks and the screenshot script use the layout the window makes, not a copy of it.
// The base units are the window's to measure (CBoardLayout in tests/support/FrameSurface.h measures
// them as it does); programs without a display take those it measures on the test display.
#pragma once

#include "core/DialogTemplate.h"
#include "core/DialogUnits.h"
#include "core/Rect.h"

#include <span>

// What the window measures for its 9-point "ＭＳ Ｐゴシック" at 96 dpi on the test display (Xvfb
// with Debian's fonts): a 523 x 528 client area. Only for programs that cannot measure.
constexpr DialogBaseUnits kTestDisplayBaseUnits{7, 13};

struct BoardGeometry {
    // In pixels, rounded as the window layer rounds them.
    RECT rcBoard, rcTitle, rcStart, rcStop, rcExit, rcRead;
    int nClientWidth, nClientHeight;
    // The template's placeholders as written, in dialog units.
    std::span<const DialogItemTemplate> items;
};

// The main dialog's template; registers the game's resources on first use.
const DialogTemplate& MainDialogTemplate();
BoardGeometry ComputeBoardGeometry(DialogBaseUnits units);
