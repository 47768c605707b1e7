// Driving GTK's file chooser so that no name given to it under load goes missing.
#pragma once

#include "tests/support/XSession.h"

#include <chrono>
#include <string>

namespace xsession {

// Waits until the chooser has settled, opens its location field (Ctrl+L), pastes the name there and
// reads the field back, pasting it again until the field holds exactly the name; then presses Return.
// Empty when Return went with the name; otherwise what went wrong. The chooser's closing, or what
// else Return brings, is the caller's to wait for.
std::string EnterFileChooserName(const CXServer& server, CXServer::XWindow chooser, const std::string& name,
    std::chrono::milliseconds timeout);

} // namespace xsession
