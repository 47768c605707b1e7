// What the window tests share in starting the program and in waiting for a window to settle.
#pragma once

#include "tests/support/XSession.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace xsession {

// The program's environment beside GTK's (tests/support/ToolkitEnv.h): the test's display, the file
// its probe writes, and a home and XDG folders of the test's own, so that what the program writes
// there (the state file, GTK's recent files) stays with the test.
inline std::vector<std::string> GameEnv(
    const std::string& strDisplay, const std::filesystem::path& probe, const std::filesystem::path& home)
{
    return {"DISPLAY=" + strDisplay, "TWINFLIP_TEST_PROBE=" + probe.string(), "HOME=" + home.string(),
        "XDG_CONFIG_HOME=" + (home / ".config").string(), "XDG_DATA_HOME=" + (home / ".local/share").string(),
        "XDG_STATE_HOME=" + (home / ".local/state").string(), "XDG_CACHE_HOME=" + (home / ".cache").string()};
}

inline std::vector<unsigned long> WindowPixels(const CXServer& server, CXServer::XWindow window)
{
    const RECT rc = server.GetScreenRect(window);
    return server.GetPixels(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

// Until what the window shows has not changed for half a second: GTK's file chooser takes clicks and
// keys only once it has listed its folder. False when it never settles within the timeout.
inline bool WaitUntilSettled(const CXServer& server, CXServer::XWindow window, std::chrono::milliseconds timeout)
{
    using namespace std::chrono_literals;
    std::vector<unsigned long> settled;
    auto since = std::chrono::steady_clock::now();
    return WaitFor([&] {
        std::vector<unsigned long> shown = WindowPixels(server, window);
        if (shown.empty() || shown != settled) {
            settled = std::move(shown);
            since = std::chrono::steady_clock::now();
            return false;
        }
        return std::chrono::steady_clock::now() - since >= 500ms;
    }, timeout);
}

} // namespace xsession
