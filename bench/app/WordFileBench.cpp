// The real program with word files that hold long cells, beside a two-line list in the same run: from
// a click on Start to the first painted frame of the deal, its ten cards face up, and the program's
// peak memory once that frame is shown, each as a ratio to the two-line list's. Each file is read
// through the file chooser, as a player reads it, in a fresh process; the files rotate so that a busy
// spell of the machine weighs on all of them.
// The pointer rests on Start for 200 ms before the timed click: a move and a click in the same instant
// would time the hover repaint of Start, which takes the frame the deal's paint waits for. The measured
// program is the shipped one: one run of the probed program first tells where the buttons and the
// cards lie, and a measured load has ended when the program has used no processor time for a while.
// TWINFLIP_BASELINE=path/to/an/older/twinflip_probed adds its rows. --short: one round, to see that it
// still runs.
#include "tests/support/ProbeReader.h"
#include "tests/support/ToolkitEnv.h"
#include "tests/support/XSession.h"
#include "tests/support/ShortOption.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using xsession::CChildProcess;
using xsession::CXServer;
using xsession::Median;

int g_nRounds = 7;
// How long the pointer rests on a button before it is clicked.
constexpr auto kRest = std::chrono::milliseconds(200);
// An older program takes seconds and gigabytes for the largest files: one round of it tells enough.
constexpr int kBaselineRounds = 1;
// An older program may take this long to paint a huge text.
constexpr auto kFrameTimeout = 120s;
constexpr double kMiB = 1024.0 * 1024.0;
constexpr unsigned long kFaceColour = 0xFAFAFA;

struct WordFile {
    const char* pszName;
    std::string strText;
};

std::vector<WordFile> MakeFiles()
{
    const std::string strWord = "vocabulary";
    std::string strCrOnly;
    while (strCrOnly.size() < 1'200'000)
        strCrOnly += strWord + "\r";
    return {
        {"a 2-line list", "dog,\xE7\x8A\xAC\ncat,\xE7\x8C\xAB\n"},
        {"1.2 MB, CR-only line ends, no commas", strCrOnly},
        {"4 MB, one line, two 2 MB cells", std::string(2'000'000, 'a') + "," + std::string(2'000'000, 'b') + "\n"},
        {"16 MB, one line", std::string(16'000'000, 'w') + "\n"},
        {"exactly 64 MiB, one line", std::string(64 << 20, 'w')},
    };
}

// The peak resident size of a process so far, in MiB.
double PeakMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:"))
            return std::stod(line.substr(6)) / 1024.0;
    }
    return -1;
}

struct Measurement {
    double dStartToFaceUpMs = -1;
    double dPeakMiB = -1;
};

class CBench {
public:
    CBench()
        : m_probe((std::filesystem::temp_directory_path() / ("twinflip-bench-words-" + std::to_string(getpid()))).string()),
          m_pDisplay(XOpenDisplay(m_server.GetName().c_str()))
    {
        if (!m_pDisplay)
            throw std::runtime_error("cannot open the benchmark's display");
    }
    CBench(const CBench&) = delete;
    CBench& operator=(const CBench&) = delete;
    ~CBench() { XCloseDisplay(m_pDisplay); }

    // Reads the file in a fresh program, then presses Start. A probed program (the first run, an older
    // one) tells its layout and its paints; the shipped one is found where the first run's window was.
    Measurement Measure(const std::string& program, const std::string& strPath)
    {
        const bool bProbed = program != TWINFLIP_SHIPPED_EXECUTABLE;
        std::filesystem::remove(m_probe);
        std::filesystem::remove(m_probe + ".log");
        CChildProcess game({program}, xsession::ToolkitEnv({"DISPLAY=" + m_server.GetName(),
                                          "TWINFLIP_TEST_PROBE=" + (bProbed ? m_probe : std::string())}));
        Measurement measured;
        std::set<CXServer::XWindow> windows;
        std::optional<xsession::Probe> layout;
        if (!xsession::WaitFor([&] { return !(windows = m_server.ViewableWindows(game.GetPid())).empty(); }, 20s))
            return measured;
        const RECT rcWindow = m_server.GetScreenRect(*windows.begin());
        if (!bProbed && m_layout) {
            // GTK places every dialog of the same size alike; the check below says when it did not.
            layout = m_layout;
            m_nMisplaced += rcWindow.left != m_rcWindow.left || rcWindow.top != m_rcWindow.top ? 1 : 0;
        } else if (!xsession::WaitFor([&] { return (layout = xsession::ReadProbe(m_probe)).has_value(); }, 20s)) {
            return measured;
        }
        if (!m_layout) {
            m_layout = layout;
            m_rcWindow = rcWindow;
        }
        // Through XTest, so that the click is with the server when the call returns; the pointer rests
        // on the button first, where the check finds it.
        const auto click = [&](const char* pszButton) {
            const POINT centre = xsession::Centre(layout->rects.at(pszButton));
            const std::pair at{layout->origin.x + centre.x, layout->origin.y + centre.y};
            m_server.MovePointer(at.first, at.second);
            std::this_thread::sleep_for(kRest);
            m_nRestedClicks += m_server.GetPointer() == at ? 1 : 0;
            ++m_nClicks;
            const auto pressed = xsession::Clock::now();
            m_server.ClickButton(1);
            return pressed;
        };
        const auto others = [&] {
            std::set<CXServer::XWindow> all = m_server.ViewableWindows(0);
            for (CXServer::XWindow window : windows)
                all.erase(window);
            return all;
        };

        click("read");
        std::set<CXServer::XWindow> chooser;
        if (!xsession::WaitFor([&] { return !(chooser = others()).empty(); }, 20s))
            return measured;
        m_server.Xdotool({"windowfocus", "--sync", std::to_string(*chooser.begin())});
        m_server.Xdotool({"type", "--delay", "10", strPath});
        m_server.Xdotool({"key", "Return"});
        // The load runs before the window paints again, uncovered by the chooser; the shipped program
        // has loaded once it has been at rest for a while.
        const long nPaintsBefore = xsession::ReadProbe(m_probe).value_or(xsession::Probe{}).nPaint;
        if (!xsession::WaitFor([&] { return others().empty(); }, 30s))
            return measured;
        if (bProbed
            && !xsession::WaitFor([&] { return xsession::ReadProbe(m_probe).value_or(xsession::Probe{}).nPaint > nPaintsBefore; }, 60s))
            return measured;
        if (!bProbed && !WaitForRest(game.GetPid()))
            return measured;
        std::this_thread::sleep_for(300ms);

        // Seen on the screen: the probe's log cannot tell a paint of the cards from a partial repaint
        // beside them. The cards lie where the first deal put them; every deal uses the same cells.
        const auto pressed = click("start");
        if (m_cardCorners.empty() && bProbed) {
            xsession::WaitFor([&] { return (layout = xsession::ReadProbe(m_probe)) && layout->cards.size() == 10; },
                kFrameTimeout);
            for (const xsession::ProbeCard& card : layout ? layout->cards : std::vector<xsession::ProbeCard>{})
                m_cardCorners.push_back(POINT{layout->origin.x + card.rect.left, layout->origin.y + card.rect.top});
        }
        // Just inside a lifted face's top left corner, clear of its text.
        const auto allFaceUp = [&] {
            return !m_cardCorners.empty() && std::all_of(m_cardCorners.begin(), m_cardCorners.end(), [&](POINT corner) {
                return m_server.GetPixel(corner.x, corner.y) == kFaceColour;
            });
        };
        if (xsession::WaitFor(allFaceUp, kFrameTimeout, 500us))
            measured.dStartToFaceUpMs = std::chrono::duration<double, std::milli>(xsession::Clock::now() - pressed).count();
        // Whatever the paint of the preview still holds on to shows a little later too.
        std::this_thread::sleep_for(500ms);
        measured.dPeakMiB = PeakMiB(game.GetPid());
        game.Terminate();
        game.WaitForExit(30s);
        return measured;
    }

    // The pointer check: clicks made with the pointer at rest where they were aimed, of all clicks.
    std::pair<int, int> GetRestedClicks() const { return {m_nRestedClicks, m_nClicks}; }
    // Shipped programs whose window was not where the probed one's was.
    int GetMisplaced() const { return m_nMisplaced; }

private:
    // No processor time used over a quarter of a second: what the chooser's answer set off is done.
    static bool WaitForRest(pid_t pid)
    {
        double dLast = xsession::CpuSeconds(pid);
        return xsession::WaitFor([&] {
            std::this_thread::sleep_for(250ms);
            const double dNow = xsession::CpuSeconds(pid);
            return std::exchange(dLast, dNow) == dNow;
        }, 60s);
    }

    CXServer m_server;
    std::string m_probe;
    Display* m_pDisplay;
    int m_nRestedClicks = 0;
    int m_nClicks = 0;
    int m_nMisplaced = 0;
    std::optional<xsession::Probe> m_layout;
    RECT m_rcWindow{};
    std::vector<POINT> m_cardCorners;
};

// A run whose chooser did not take the name (GTK's location field now and then drops it) has no
// figures and is left out.
struct Row {
    std::vector<double> times;
    std::vector<double> peaks;

    void Add(const Measurement& measured)
    {
        if (measured.dStartToFaceUpMs < 0 || measured.dPeakMiB < 0)
            return;
        times.push_back(measured.dStartToFaceUpMs);
        peaks.push_back(measured.dPeakMiB);
    }
};

void PrintRows(const char* pszProgram, const std::vector<WordFile>& files, std::map<std::size_t, Row>& rows)
{
    if (rows[0].times.empty()) {
        std::printf("%s: the 2-line list gave no run\n", pszProgram);
        return;
    }
    const double dAnchorMs = Median(rows[0].times);
    const double dAnchorMiB = Median(rows[0].peaks);
    std::printf("%s: medians; the 2-line list is the anchor\n", pszProgram);
    std::printf("  %-40s %10s %7s %10s %10s %5s  %s\n", "file", "Start->up", "ratio", "peak", "over 2-line", "runs",
        "goal met");
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (rows[i].times.empty()) {
            std::printf("  %-40s no run\n", files[i].pszName);
            continue;
        }
        const double dMs = Median(rows[i].times);
        const double dMiB = Median(rows[i].peaks);
        const double dFileMiB = static_cast<double>(files[i].strText.size()) / kMiB;
        // Within 1.5 times the anchor's time, and its memory plus 60 MB plus the file held once.
        const bool bTime = dMs >= 0 && dMs <= 1.5 * dAnchorMs;
        const bool bMemory = dMiB >= 0 && dMiB <= dAnchorMiB + 60e6 / kMiB + dFileMiB;
        std::printf("  %-40s %8.1f ms %7.2f %6.0f MiB %6.0f MiB %5zu  %s\n", files[i].pszName, dMs, dMs / dAnchorMs, dMiB,
            dMiB - dAnchorMiB, rows[i].times.size(), i == 0 ? "-" : bTime && bMemory ? "yes" : bTime ? "time only" : bMemory ? "memory only" : "no");
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (TakeShortOption(argc, argv))
        g_nRounds = 1;
    try {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("twinflip-bench-word-files-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        const std::vector<WordFile> files = MakeFiles();
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < files.size(); ++i) {
            paths.push_back((dir / ("words-" + std::to_string(i) + ".csv")).string());
            std::ofstream(paths.back(), std::ios::binary) << files[i].strText;
        }
        std::vector<std::pair<const char*, std::string>> programs{{"this build", TWINFLIP_SHIPPED_EXECUTABLE}};
        if (const char* pszBaseline = std::getenv("TWINFLIP_BASELINE"))
            programs.emplace_back("baseline", pszBaseline);

        CBench bench;
        // The probed program once, unmeasured: where the buttons and the dealt cards lie.
        bench.Measure(TWINFLIP_EXECUTABLE, paths[0]);
        std::map<std::string, std::map<std::size_t, Row>> results;
        for (int nRound = 0; nRound < g_nRounds; ++nRound) {
            for (std::size_t i = 0; i < files.size(); ++i) {
                for (const auto& [pszProgram, program] : programs) {
                    if (program != TWINFLIP_SHIPPED_EXECUTABLE && nRound >= kBaselineRounds)
                        continue;
                    const Measurement measured = bench.Measure(program, paths[i]);
                    results[pszProgram][i].Add(measured);
                    std::fprintf(stderr, "round %d, %s, %s: %.1f ms, %.0f MiB\n", nRound + 1, pszProgram, files[i].pszName,
                        measured.dStartToFaceUpMs, measured.dPeakMiB);
                }
            }
        }
        for (const auto& [pszProgram, program] : programs)
            PrintRows(pszProgram, files, results[pszProgram]);
        const auto [nRested, nClicks] = bench.GetRestedClicks();
        std::printf("pointer check: at rest on the button %lld ms before the click, and found there, for %d of %d "
                    "clicks; this build's window where the probed one's was in all runs but %d\n",
            static_cast<long long>(kRest.count()), nRested, nClicks, bench.GetMisplaced());
        std::filesystem::remove_all(dir);
        // A file now and then gives no run (the chooser's location field); none at all, and nothing here ran.
        std::map<std::size_t, Row>& ours = results["this build"];
        if (std::all_of(ours.begin(), ours.end(), [](const auto& row) { return row.second.times.empty(); })) {
            std::fprintf(stderr, "no file gave a run\n");
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
