// From launching the program to its first painted frame, beside the same for a minimal wx dialog
// (the floor), and from the close box to the end of the process while a game's preview sleeps.
// Ten launches each on an X server of the benchmark's own (--short: one, to see that it still runs);
// the medians are the figures. The program is the probed one: its probe file tells the first paint,
// and it writes nothing before that paint.
#include "tests/support/ToolkitEnv.h"
#include "tests/support/XSession.h"
#include "tests/support/ShortOption.h"

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using xsession::CChildProcess;
using xsession::CXServer;

int g_nLaunches = 10;

CXServer& GetServer()
{
    static CXServer server;
    return server;
}

std::string ProbePath()
{
    return (std::filesystem::temp_directory_path() / ("twinflip-bench-" + std::to_string(getpid()))).string();
}

bool InPreview(const std::string& probe)
{
    std::ifstream in(probe);
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    std::size_t nCards = 0;
    for (std::size_t at = content.find("\ncard "); at != std::string::npos; at = content.find("\ncard ", at + 1))
        ++nCards;
    return content.find("\nscreen game\n") != std::string::npos && nCards == 10;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::unique_ptr<CChildProcess> Launch(const char* pszProgram, const std::string& probe)
{
    std::filesystem::remove(probe);
    return std::make_unique<CChildProcess>(std::vector<std::string>{pszProgram},
        xsession::ToolkitEnv({"DISPLAY=" + GetServer().GetName(), "TWINFLIP_TEST_PROBE=" + probe}));
}

// Seconds until the probe file exists; negative when it never came.
double WaitForProbe(const std::string& probe, xsession::Clock::time_point start)
{
    while (!Exists(probe)) {
        if (xsession::Clock::now() - start > 30s)
            return -1;
        std::this_thread::sleep_for(200us);
    }
    return std::chrono::duration<double>(xsession::Clock::now() - start).count();
}

void StartUpToFirstPaint(benchmark::State& state, const char* pszProgram)
{
    const std::string probe = ProbePath();
    for (auto _ : state) {
        const auto start = xsession::Clock::now();
        std::unique_ptr<CChildProcess> pProgram = Launch(pszProgram, probe);
        const double seconds = WaitForProbe(probe, start);
        if (seconds < 0) {
            state.SkipWithError("no frame was painted");
            break;
        }
        state.SetIterationTime(seconds);
        pProgram->Terminate();
        pProgram->WaitForExit(10s);
    }
    std::filesystem::remove(probe);
}

void CloseDuringPreview(benchmark::State& state)
{
    const std::string probe = ProbePath();
    for (auto _ : state) {
        std::unique_ptr<CChildProcess> pGame = Launch(TWINFLIP_EXECUTABLE, probe);
        if (WaitForProbe(probe, xsession::Clock::now()) < 0) {
            state.SkipWithError("no frame was painted");
            break;
        }
        std::set<CXServer::XWindow> windows;
        xsession::WaitFor([&] { return !(windows = GetServer().ViewableWindows(pGame->GetPid())).empty(); }, 10s);
        // The Start button's centre in the game's layout; the preview starts at once and sleeps 3 s.
        std::this_thread::sleep_for(100ms);
        GetServer().Xdotool({"mousemove", "--window", std::to_string(*windows.begin()), "253", "313", "click", "1"});
        if (!xsession::WaitFor([&] { return InPreview(probe); }, 10s)) {
            state.SkipWithError("the game did not start");
            break;
        }
        const auto start = xsession::Clock::now();
        GetServer().SendCloseBox(*windows.begin());
        while (!pGame->WaitForExit(0ms) && xsession::Clock::now() - start < 10s)
            std::this_thread::sleep_for(200us);
        if (!pGame->WaitForExit(0ms)) {
            state.SkipWithError("the program did not end");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(xsession::Clock::now() - start).count());
    }
    std::filesystem::remove(probe);
}

void Register(benchmark::internal::Benchmark* pBenchmark)
{
    pBenchmark->UseManualTime()->Iterations(1)->Repetitions(g_nLaunches)->ReportAggregatesOnly(true)->Unit(
        benchmark::kMillisecond);
}

} // namespace

int main(int argc, char** argv)
{
    if (TakeShortOption(argc, argv))
        g_nLaunches = 1;
    benchmark::Initialize(&argc, argv);
    std::printf("anchor check: the minimal wx dialog %s; the game probed (%s), its probe file the first paint; "
                "the accessibility bridge off\n", MINIMAL_DIALOG_EXECUTABLE, TWINFLIP_EXECUTABLE);
    std::fflush(stdout);
    Register(benchmark::RegisterBenchmark("StartUpToFirstPaint/twinflip", StartUpToFirstPaint, TWINFLIP_EXECUTABLE));
    Register(benchmark::RegisterBenchmark(
        "StartUpToFirstPaint/minimal_wx_dialog", StartUpToFirstPaint, MINIMAL_DIALOG_EXECUTABLE));
    Register(benchmark::RegisterBenchmark("CloseDuringPreview", CloseDuringPreview));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
