// Dragging files onto a window from a file manager's drag (tests/support/DragSource.cpp), each step
// waited for by what the drag source saw rather than by time.
#pragma once

#include "tests/support/XSession.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace xsession {

struct DragOutcome {
    // Empty when the drag went its whole way; otherwise where it stopped.
    std::string strError;
    // What the target said to the drop.
    bool bAccepted = false;
    // From the button's release to the drag source's end.
    std::optional<std::chrono::milliseconds> ended;
};

// Starts the drag source offering the URIs, presses on it, moves the pointer to the screen point
// and releases only once the target window (a top-level window's id) has taken the drag there;
// then waits for the source's end. Each wait is bounded by the timeout.
DragOutcome DragAndDrop(const CXServer& server, const std::string& sourceProgram, const std::vector<std::string>& uris,
    CXServer::XWindow target, POINT to, std::chrono::milliseconds timeout);

} // namespace xsession
