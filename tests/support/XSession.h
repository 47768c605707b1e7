// A private X server for one test and what the test sees of its screen: windows, their titles and
// pixels. Every wait is bounded.
#pragma once

#include "tests/support/ChildProcess.h"

#include "core/Rect.h"

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay;

namespace xsession {

// Xvfb on a display number it picks itself, so that tests running side by side do not meet.
class CXServer {
public:
    using XWindow = unsigned long;

    // screen: Xvfb's "WIDTHxHEIGHTxDEPTH".
    explicit CXServer(const std::string& screen = "1280x1024x24");
    CXServer(const CXServer&) = delete;
    CXServer& operator=(const CXServer&) = delete;
    ~CXServer();

    const std::string& GetName() const { return m_strDisplay; }

    // xdotool with this display; false when it failed.
    bool Xdotool(const std::vector<std::string>& args) const
    {
        std::vector<std::string> command{"xdotool"};
        command.insert(command.end(), args.begin(), args.end());
        return RunTool(command, {"DISPLAY=" + m_strDisplay}).has_value();
    }

    // Mapped top-level windows whose owner set _NET_WM_PID to pid; with pid 0, all of them.
    std::set<XWindow> ViewableWindows(pid_t pid) const;
    // _NET_WM_NAME, UTF-8.
    std::string GetTitle(XWindow window) const;
    // WM_CLASS: the instance name and the class name, as xprop shows them.
    std::pair<std::string, std::string> GetClass(XWindow window) const;
    // The name of the window's client leader (WM_CLIENT_LEADER): GDK's leader carries GTK's program
    // name, the one it gives a Wayland window as its app id. Empty without one.
    std::string GetClientLeaderName(XWindow window) const;
    // The sizes (width, height) of the pictures in _NET_WM_ICON, as the window offers them.
    std::vector<std::pair<long, long>> GetIconSizes(XWindow window) const;
    // A top-level window's area on the screen, in the screen's pixels; empty when it cannot tell.
    RECT GetScreenRect(XWindow window) const;
    // What a window manager sends when the player presses the close box.
    void SendCloseBox(XWindow window) const;
    // Where the pointer is, in screen pixels.
    std::pair<int, int> GetPointer() const;
    // Moves the pointer through XTest, synced with the server, and not at all when it is there
    // already: xdotool's synced move waits for a motion that then never comes.
    void MovePointer(int x, int y) const;
    // Presses and releases a button where the pointer is, through XTest, synced with the server.
    void ClickButton(unsigned int nButton) const;
    // The text of a selection ("PRIMARY", "CLIPBOARD") as its owner gives it, UTF-8; nothing when no
    // one owns it or the owner did not answer within the timeout.
    std::optional<std::string> GetSelectionText(const char* pszSelection, std::chrono::milliseconds timeout) const;
    // Pastes text where the keyboard's focus is: takes the CLIPBOARD, presses Ctrl+V and gives the text
    // to the one who asks for it, so that the text arrives whole, in one insertion, however slow the
    // receiver. False when no one asked within the timeout.
    bool PasteText(const std::string& text, std::chrono::milliseconds timeout) const;
    // 0xRRGGBB of one screen pixel.
    unsigned long GetPixel(int x, int y) const;
    // 0xRRGGBB of each screen pixel of an area, row by row; empty when it cannot be read.
    std::vector<unsigned long> GetPixels(int x, int y, int nWidth, int nHeight) const;

private:
    long GetCardinal(XWindow window, const char* pszProperty) const;

    std::unique_ptr<CChildProcess> m_pServer;
    std::string m_strDisplay;
    _XDisplay* m_pDisplay = nullptr;
};

} // namespace xsession
