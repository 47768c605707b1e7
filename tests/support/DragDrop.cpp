// The drag source reports on its standard output; the test reads it through a pipe as it comes.
#include "tests/support/DragDrop.h"

#include "tests/support/ToolkitEnv.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace xsession {

namespace {

// The source's lines so far, read without waiting.
class CReport {
public:
    // Without O_NONBLOCK a read from an empty pipe would hang Lines(). If pipe2 fails, both
    // descriptors stay -1 and IsOpen() is false.
    CReport() { m_bOpen = pipe2(m_fds, O_CLOEXEC | O_NONBLOCK) == 0; }
    // A copy would close the same descriptors a second time.
    CReport(const CReport&) = delete;
    CReport& operator=(const CReport&) = delete;
    ~CReport()
    {
        CloseWriteEnd();
        if (m_bOpen)
            close(m_fds[0]);
    }

    bool IsOpen() const { return m_bOpen; }
    int GetWriteEnd() const { return m_fds[1]; }
    void CloseWriteEnd()
    {
        // The -1 makes a second call harmless, so the destructor can call this again after
        // DragAndDrop has.
        if (m_bOpen && m_fds[1] >= 0) {
            close(m_fds[1]);
            m_fds[1] = -1;
        }
    }

    // Drains the pipe, then moves each complete line to m_lines. The reference returned is to the
    // member itself, which a later call may extend.
    const std::vector<std::string>& Lines()
    {
        char buffer[4096];
        ssize_t nRead;
        // Ends at 0, when no writer is left, and at -1, when nothing is waiting.
        while ((nRead = read(m_fds[0], buffer, sizeof buffer)) > 0)
            m_strPending.append(buffer, static_cast<std::size_t>(nRead));
        // A line cut by the read stays pending: "ready\nbeg" yields "ready" and keeps "beg" for
        // the next call.
        for (std::size_t nEnd; (nEnd = m_strPending.find('\n')) != std::string::npos;) {
            m_lines.push_back(m_strPending.substr(0, nEnd));
            m_strPending.erase(0, nEnd + 1);
        }
        return m_lines;
    }

    bool Has(const std::string& line, std::size_t nFrom = 0)
    {
        const std::vector<std::string>& lines = Lines();
        for (std::size_t n = nFrom; n < lines.size(); ++n) {
            if (lines[n] == line)
                return true;
        }
        return false;
    }

private:
    int m_fds[2]{-1, -1};
    bool m_bOpen = false;
    std::string m_strPending;
    std::vector<std::string> m_lines;
};

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "; ") + line;
    return text;
}

} // namespace

DragOutcome DragAndDrop(const CXServer& server, const std::string& sourceProgram, const std::vector<std::string>& uris,
    CXServer::XWindow target, POINT to, std::chrono::milliseconds timeout)
{
    DragOutcome outcome;
    CReport report;
    if (!report.IsOpen()) {
        outcome.strError = "no pipe for the drag source's report";
        return outcome;
    }
    // The program comes first, then one argument for each URI.
    std::vector<std::string> command{sourceProgram};
    command.insert(command.end(), uris.begin(), uris.end());
    CChildProcess source(command, ToolkitEnv({"DISPLAY=" + server.GetName()}), report.GetWriteEnd());
    // Only after the child has been started with it, since GetWriteEnd() gives -1 from here on.
    report.CloseWriteEnd();
    // Reads the report once more, so the message includes lines that came after the last poll.
    const auto fail = [&](const std::string& why) {
        outcome.strError = why + " (the drag source said: " + Joined(report.Lines()) + ")";
        return outcome;
    };
    if (!WaitFor([&] { return report.Has("ready") && !server.ViewableWindows(source.GetPid()).empty(); }, timeout))
        return fail("the drag source never showed");

    // The source lies at the screen's top left; the drag passes the threshold, then moves over the
    // target. The release waits until the target has taken the drag: released before its answer, the
    // drag drops nowhere.
    if (!server.Xdotool({"mousemove", "--sync", "40", "40", "mousedown", "1"}))
        return fail("xdotool failed");
    constexpr int kSteps = 8;
    // Multiplying before dividing makes the last step land exactly on the target. For to.x = 100
    // the steps begin at 47 and end at 100; dividing first would stop at 96.
    for (int nStep = 1; nStep <= kSteps; ++nStep)
        server.MovePointer(40 + (to.x - 40) * nStep / kSteps, 40 + (to.y - 40) * nStep / kSteps);
    // Must match the line the drag source prints, with the window id in decimal.
    const std::string taken = "status " + std::to_string(target) + " 1";
    // Only the latest status counts: an acceptance followed by a refusal or by another window's
    // answer is no longer one.
    const auto targetTookIt = [&] {
        const std::vector<std::string>& lines = report.Lines();
        const auto last = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& line) { return line.starts_with("status "); });
        return last != lines.rend() && *last == taken;
    };
    if (!WaitFor(targetTookIt, timeout)) {
        // The button must not stay pressed on the server after a failed drag.
        server.Xdotool({"mouseup", "1"});
        return fail("the target never took the drag over it");
    }
    if (!server.Xdotool({"mouseup", "1"}))
        return fail("xdotool failed");
    // Taken once xdotool has returned, so its own running time is not counted.
    const Clock::time_point released = Clock::now();
    if (!WaitFor([&] { return report.Has("end"); }, timeout))
        return fail("the drag did not end");
    outcome.ended = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - released);
    // The source prints its verdict before "end", so it has arrived by now. A refused drop is a
    // result, not an error: strError stays empty.
    outcome.bAccepted = report.Has("drop accepted");
    if (!source.WaitForExit(timeout))
        return fail("the drag source did not exit after the drag");
    return outcome;
}

} // namespace xsession
