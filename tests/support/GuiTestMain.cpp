// The main of the GUI tests: starts wxWidgets on the display (Xvfb in the test scripts) and turns
// every wx assertion into a test failure. Listing the tests needs no display.
#include "tests/support/ToolkitEnv.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// A busy X server now and then refuses a connection for a moment; wx cannot be started twice in
// one process, so make sure the display answers before handing it to wx.
bool WaitForDisplay()
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (Display* pDisplay = XOpenDisplay(nullptr)) {
            XCloseDisplay(pDisplay);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

void FailOnWxAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_str(), line) << "wx assertion in " << func.utf8_str() << ": " << cond.utf8_str()
                                          << " " << msg.utf8_str();
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<char*> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    xsession::SetToolkitEnv(false);
    // wx owns the application object and deletes it in wxEntryCleanup.
    wxApp::SetInstance(new wxApp());
    if (!WaitForDisplay() || !wxEntryStart(argc, argv)) {
        const char* pszDisplay = std::getenv("DISPLAY");
        std::fprintf(stderr, "cannot start wxWidgets on display \"%s\"\n", pszDisplay ? pszDisplay : "");
        // Under load GTK now and then fails to start although the display answers, and it cannot be
        // started twice in one process: a fresh process gets one more try.
        if (!std::getenv("TWINFLIP_GUI_TEST_RESTARTED")) {
            setenv("TWINFLIP_GUI_TEST_RESTARTED", "1", 1);
            execv("/proc/self/exe", arguments.data());
        }
        return 1;
    }
    wxSetAssertHandler(FailOnWxAssert);
    // wx would show its log messages in message boxes that nobody closes.
    wxLog::EnableLogging(false);
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
