// What the window tests share in starting the program and in waiting for a window to settle.
#pragma once

#include "tests/support/ProbeReader.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolkitEnv.h"
#include "tests/support/XSession.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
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

#ifdef TWINFLIP_EXECUTABLE
// A test of the probed program (TWINFLIP_EXECUTABLE) on an X server and in a folder of the test's
// own: launched until its window shows, and closed as the player closes it. The test skips where
// there is no program or no X server for it.
class CProgramTest : public testing::Test {
protected:
    // Generous: the sanitizer builds run the program several times slower.
    static constexpr std::chrono::seconds kWait{20};

    void SetUp() override
    {
        if (access(TWINFLIP_EXECUTABLE, X_OK) != 0)
            GTEST_SKIP() << "no program at " << TWINFLIP_EXECUTABLE;
        try {
            m_pServer = std::make_unique<CXServer>();
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no X server for the program: " << e.what();
        }
    }

    // Every test ends with the program closing cleanly, so that a sanitizer report on its way out
    // fails the test too.
    void TearDown() override
    {
        if (m_pGame)
            Close();
    }

    // The program with these arguments and desktop settings (NAME=value, each in place of the
    // toolkit's of that name), its standard error kept for ProgramErrors, until its window shows and
    // its probe meets shown.
    void Launch(const std::vector<std::string>& args, const std::vector<std::string>& desktop = {},
        const std::function<bool(const Probe&)>& shown = [](const Probe& probe) { return probe.strScreen == "title"; })
    {
        std::filesystem::remove(ProbePath());
        const int nErrorsFd = open(ErrorsPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(nErrorsFd, 0);
        std::vector<std::string> command{TWINFLIP_EXECUTABLE};
        command.insert(command.end(), args.begin(), args.end());
        std::vector<std::string> env = GameEnv(m_pServer->GetName(), ProbePath(), Home());
        env.insert(env.end(), desktop.begin(), desktop.end());
        env = ToolkitEnv(std::move(env));
        // The first of a name is the one read, but nothing should hang on that.
        for (const std::string& setting : desktop) {
            const std::string name = setting.substr(0, setting.find('=') + 1);
            const auto last = std::remove_if(env.begin(), env.end(), [&](const std::string& entry) {
                return entry != setting && entry.starts_with(name);
            });
            env.erase(last, env.end());
        }
        m_pGame = std::make_unique<CChildProcess>(command, std::move(env), nErrorsFd, -1, true);
        close(nErrorsFd);
        ASSERT_TRUE(WaitForProbe(shown)) << "the probe's screen: " << m_probe.strScreen << ", its title line: "
                                         << m_probe.strTitleLine << "\n" << ProgramErrors();
        ASSERT_TRUE(WaitFor([this] { return !m_pServer->ViewableWindows(m_pGame->GetPid()).empty(); }, kWait));
        m_mainWindow = *m_pServer->ViewableWindows(m_pGame->GetPid()).begin();
    }

    // As the player closes it; the program must end with status 0.
    void Close()
    {
        m_pServer->SendCloseBox(m_mainWindow);
        const std::optional<int> status = m_pGame->WaitForExit(kWait);
        m_pGame.reset();
        ASSERT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0)
            << "the program did not end cleanly: " << (status ? *status : -1) << "\n" << ProgramErrors();
    }

    bool WaitForProbe(const std::function<bool(const Probe&)>& condition)
    {
        return WaitFor([&] {
            m_probe = ReadProbe(ProbePath()).value_or(Probe{});
            return m_probe.nPaint > 0 && condition(m_probe);
        }, kWait);
    }

    // What the program wrote on stderr so far.
    std::string ProgramErrors() const
    {
        std::ifstream in(ErrorsPath());
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The program's home, where its XDG folders are too.
    std::filesystem::path Home() const { return std::filesystem::path(m_dir.Path()) / "home"; }
    std::filesystem::path ProbePath() const { return std::filesystem::path(m_dir.Path()) / "probe"; }
    std::filesystem::path ErrorsPath() const { return std::filesystem::path(m_dir.Path()) / "stderr"; }

    CTempDir m_dir;
    std::unique_ptr<CXServer> m_pServer;
    std::unique_ptr<CChildProcess> m_pGame;
    CXServer::XWindow m_mainWindow = 0;
    Probe m_probe;
};
#endif

} // namespace xsession
