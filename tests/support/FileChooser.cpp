// Typing into GTK's file chooser with every key checked.
#include "tests/support/FileChooser.h"

#include <algorithm>
#include <vector>

namespace xsession {

namespace {

// What the chooser shows; empty when it cannot be read.
std::vector<unsigned long> ChooserPixels(const CXServer& server, CXServer::XWindow chooser)
{
    const RECT rc = server.GetScreenRect(chooser);
    return server.GetPixels(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}

} // namespace

// The chooser takes keys only once it has listed its folder and put the focus in it: until then every
// key is lost, Ctrl+L too. Even then a name typed key by key into the field meets the field's
// completion, which lists each folder on the way (a crowded /tmp among them) and pops up and inserts
// text of its own between the keys; on a loaded machine keys went missing there. So the name is
// pasted, whole, in one insertion, and checked where it lands: select all in the field makes it the
// PRIMARY selection, whose text the test reads.
std::string EnterFileChooserName(const CXServer& server, CXServer::XWindow chooser, const std::string& name,
    std::chrono::milliseconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    const auto left = [&] {
        return std::max(std::chrono::milliseconds(0),
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
    };
    if (!server.Xdotool({"windowfocus", "--sync", std::to_string(chooser)}))
        return "could not give the chooser the focus";
    std::vector<unsigned long> settled;
    auto since = Clock::now();
    if (!WaitFor([&] {
            std::vector<unsigned long> shown = ChooserPixels(server, chooser);
            if (shown.empty() || shown != settled) {
                settled = std::move(shown);
                since = Clock::now();
                return false;
            }
            return Clock::now() - since >= std::chrono::milliseconds(500);
        }, left()))
        return "the chooser never settled";
    // A chooser still busy may lose the Ctrl+L too; a paste at its list opens the field itself, so
    // the field's showing is waited for a while only.
    if (!server.Xdotool({"key", "ctrl+l"}))
        return "xdotool failed";
    WaitFor([&] { return ChooserPixels(server, chooser) != settled; }, left() / 4);
    // Each try replaces whatever the field holds. The owner of the selection answers only after the
    // keys sent before the request, so a slow chooser is waited for; a try is given up on only after
    // a while, twice as long each time.
    std::string shown;
    auto tryFor = std::chrono::milliseconds(4000);
    while (Clock::now() < deadline) {
        if (!server.Xdotool({"key", "ctrl+a"}))
            return "xdotool failed";
        server.PasteText(name, std::min(tryFor, left()));
        if (!server.Xdotool({"key", "ctrl+a"}))
            return "xdotool failed";
        WaitFor([&] {
            shown = server.GetSelectionText("PRIMARY", std::chrono::seconds(5)).value_or("");
            return shown == name;
        }, std::min(tryFor, left()), std::chrono::milliseconds(50));
        if (shown == name)
            return server.Xdotool({"key", "Return"}) ? "" : "xdotool failed";
        tryFor *= 2;
    }
    return "the location field never held the name; last it held \"" + shown + "\"";
}

} // namespace xsession
