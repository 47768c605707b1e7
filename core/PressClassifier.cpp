// The double-click rule: soon enough, near enough, and not the third press of a run.
#include "core/PressClassifier.h"

#include <cstdlib>

PressKind CPressClassifier::Press(DWORD nTime, POINT point, const DoubleClickLimits& limits)
{
    // Unsigned, so that a clock wrapping between the two presses still gives their distance in time.
    const DWORD nElapsed = nTime - m_nTime;
    const bool bDouble = m_bPrevious && nElapsed < limits.nTimeMs &&
                         std::labs(static_cast<long>(point.x) - m_point.x) <= limits.nDistance &&
                         std::labs(static_cast<long>(point.y) - m_point.y) <= limits.nDistance;
    // A double-click ends the run: the next press starts a new one.
    m_bPrevious = !bDouble;
    m_nTime = nTime;
    m_point = point;
    return bDouble ? PressKind::DoubleClick : PressKind::ButtonDown;
}
