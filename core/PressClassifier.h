// CPressClassifier: tells a left-button press from the second press of a double-click by the original
// platform's rule, so that every press reaches a dialog exactly once, as the one message or the other.
// The toolkit's own double-click events follow GTK's rule, which makes a third quick press a triple
// click and so loses the second of two quick double-clicks.
#pragma once

#include "core/Rect.h"
#include "core/Types.h"

// How soon and how near a press must follow the one before to make a double-click.
struct DoubleClickLimits {
    DWORD nTimeMs = 500;
    int nDistance = 4;  // pixels in either direction
};

enum class PressKind { ButtonDown, DoubleClick };

class CPressClassifier {
public:
    // nTime: milliseconds on a clock that may wrap around, as the X server's does.
    PressKind Press(DWORD nTime, POINT point, const DoubleClickLimits& limits);

private:
    // The last press, unless it was itself the second press of a double-click.
    bool m_bPrevious = false;
    DWORD m_nTime = 0;
    POINT m_point{};
};
