// Programs run by the tests and benchmarks: started with extra environment, waited for with a bound,
// their output collected; and the bounded poll every wait uses.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace xsession {

using Clock = std::chrono::steady_clock;

// Polls every period until the condition holds or the time is up; the last answer is returned.
// A benchmark timing tens of milliseconds polls more often than the tests' default.
inline bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
    std::chrono::microseconds period = std::chrono::milliseconds(20))
{
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (Clock::now() > deadline)
            return condition();
        std::this_thread::sleep_for(period);
    }
}

// A child process with the environment given on top of ours; killed if still running at the end.
class CChildProcess {
public:
    // nOutputFd, when given, takes the standard output, and the standard error too with bWithErrors;
    // nKeepFd stays open in the child.
    CChildProcess(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
        int nOutputFd = -1, int nKeepFd = -1, bool bWithErrors = false)
    {
        std::vector<std::string> env;
        for (char** p = environ; *p; ++p) {
            const std::string entry = *p;
            const std::string name = entry.substr(0, entry.find('='));
            bool bOverridden = false;
            for (const std::string& extra : extraEnv)
                bOverridden = bOverridden || extra.substr(0, extra.find('=')) == name;
            if (!bOverridden)
                env.push_back(entry);
        }
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const std::string& entry : env)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (nOutputFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, nOutputFd, bWithErrors ? STDERR_FILENO : STDOUT_FILENO);
        if (nKeepFd >= 0)
            fcntl(nKeepFd, F_SETFD, 0);
        const int nError = posix_spawnp(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (nError != 0)
            throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(nError));
    }
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;
    ~CChildProcess()
    {
        if (!m_status) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    pid_t GetPid() const { return m_pid; }

    // The raw wait status once the process has ended within the timeout.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout)
    {
        WaitFor([this] { return Poll(); }, timeout);
        return m_status;
    }

    void Terminate()
    {
        if (!m_status)
            kill(m_pid, SIGTERM);
    }

private:
    bool Poll()
    {
        if (m_status)
            return true;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid)
            m_status = status;
        return m_status.has_value();
    }

    pid_t m_pid = -1;
    std::optional<int> m_status;
};

struct ToolResult {
    int status;  // as waitpid gives it
    std::string output;
};

// Runs a program to its end (bounded) and collects its standard output, or its standard error with
// bErrors; nothing when it could not be run or did not end in time.
inline std::optional<ToolResult> RunProgram(
    const std::vector<std::string>& args, const std::vector<std::string>& env, bool bErrors = false)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    std::string output;
    CChildProcess program(args, env, fds[1], -1, bErrors);
    close(fds[1]);
    char buffer[4096];
    pollfd pfd{fds[0], POLLIN, 0};
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < deadline && poll(&pfd, 1, 100) >= 0) {
        if (!(pfd.revents & (POLLIN | POLLHUP)))
            continue;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    const std::optional<int> status = program.WaitForExit(std::chrono::seconds(20));
    if (!status)
        return std::nullopt;
    return ToolResult{*status, output};
}

// A tool's standard output when it ended with status 0.
inline std::optional<std::string> RunTool(const std::vector<std::string>& args, const std::vector<std::string>& env)
{
    std::optional<ToolResult> result = RunProgram(args, env);
    if (!result || !WIFEXITED(result->status) || WEXITSTATUS(result->status) != 0)
        return std::nullopt;
    return result->output;
}

// Time on a core of every thread of the process so far, from the scheduler's nanosecond counts.
inline double CpuSeconds(pid_t pid)
{
    double seconds = 0;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "schedstat");
        double nanoseconds = 0;
        if (in >> nanoseconds)
            seconds += nanoseconds / 1e9;
    }
    return seconds;
}

// The middle value, or the mean of the middle two; 0 for none.
inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace xsession
