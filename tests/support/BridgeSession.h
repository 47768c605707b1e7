// GTK's accessibility bridge for the benchmarks' runs beside a screen reader. With TWINFLIP_AT_BRIDGE=1:
// a runtime directory and a D-Bus session of the benchmark's own (every session of a user shares one
// accessibility bus socket in the user's runtime directory otherwise), the reader stand-in on that bus,
// and a check that the stand-in read each program started, which fails loudly when a program's bridge
// did not connect. Off: the toolkit's usual environment, with the bridge off.
#pragma once

#include "tests/support/ChildProcess.h"
#include "tests/support/ToolkitEnv.h"

#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace xsession {

class CBridgeSession {
public:
    // strDisplay: the X server the programs run on; strReader: bench/app/ReaderStandIn.py.
    CBridgeSession(const std::string& strDisplay, const std::string& strReader)
    {
        const char* pszBridge = std::getenv("TWINFLIP_AT_BRIDGE");
        if (!pszBridge || std::string(pszBridge) != "1")
            return;
        std::string strTemplate = (std::filesystem::temp_directory_path() / "twinflip-bridge-XXXXXX").string();
        if (!::mkdtemp(strTemplate.data()))
            throw std::runtime_error("cannot make the bridge's runtime directory");
        m_strRuntime = strTemplate;
        m_strBus = "unix:path=" + m_strRuntime + "/bus";
        m_pBus = std::make_unique<CChildProcess>(
            std::vector<std::string>{"/usr/bin/dbus-daemon", "--session", "--nofork", "--address=" + m_strBus},
            std::vector<std::string>{"XDG_RUNTIME_DIR=" + m_strRuntime});
        if (!WaitFor([&] { return std::filesystem::exists(m_strRuntime + "/bus"); }, std::chrono::seconds(10)))
            throw std::runtime_error("the benchmark's D-Bus session did not start");
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        m_pReader = std::make_unique<CChildProcess>(std::vector<std::string>{"/usr/bin/python3", strReader},
            Env({"DISPLAY=" + strDisplay}), fds[1], -1, true);
        ::close(fds[1]);
        m_nReaderFd = fds[0];
        ::fcntl(m_nReaderFd, F_SETFL, O_NONBLOCK);
    }
    CBridgeSession(const CBridgeSession&) = delete;
    CBridgeSession& operator=(const CBridgeSession&) = delete;
    ~CBridgeSession()
    {
        if (m_pReader) {
            m_pReader->Terminate();
            m_pReader->WaitForExit(std::chrono::seconds(5));
        }
        if (m_pBus) {
            m_pBus->Terminate();
            m_pBus->WaitForExit(std::chrono::seconds(5));
        }
        if (m_nReaderFd >= 0)
            ::close(m_nReaderFd);
        std::error_code error;
        if (!m_strRuntime.empty())
            std::filesystem::remove_all(m_strRuntime, error);
    }

    bool IsOn() const { return m_pBus != nullptr; }

    // The environment of a program on the benchmark's X server, env first.
    std::vector<std::string> Env(std::vector<std::string> env) const
    {
        env = ToolkitEnv(std::move(env));
        if (IsOn()) {
            std::erase(env, std::string("NO_AT_BRIDGE=1"));
            env.push_back("XDG_RUNTIME_DIR=" + m_strRuntime);
            env.push_back("DBUS_SESSION_BUS_ADDRESS=" + m_strBus);
        }
        return env;
    }

    // With the bridge on, waits until the reader stand-in has read the program; throws when it does
    // not within seconds, as a program whose bridge did not connect is never read.
    void ExpectRead(pid_t pid)
    {
        if (!IsOn())
            return;
        ++m_nExpected;
        if (!WaitFor([&] { return ReadReaderLines(), m_readPids.count(pid) > 0; }, std::chrono::seconds(15)))
            throw std::runtime_error("the accessibility bridge of process " + std::to_string(pid)
                + " did not connect: the reader stand-in never read it");
    }

    // The one line beside the figures that says what the runs had.
    std::string Describe()
    {
        if (!IsOn())
            return "bridge check: off (NO_AT_BRIDGE=1)";
        ReadReaderLines();
        return "bridge check: on, a D-Bus session and runtime directory of the benchmark's own; the reader "
               "stand-in read " + std::to_string(m_nExpected) + " of " + std::to_string(m_nExpected)
            + " programs started (" + std::to_string(m_readPids.size()) + " read in all)";
    }

private:
    // Each program read gives a line that ends in "pid N".
    void ReadReaderLines()
    {
        char buffer[4096];
        for (ssize_t n; (n = ::read(m_nReaderFd, buffer, sizeof buffer)) > 0;)
            m_strOutput.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t nEnd; (nEnd = m_strOutput.find('\n')) != std::string::npos; m_strOutput.erase(0, nEnd + 1)) {
            const std::string line = m_strOutput.substr(0, nEnd);
            const std::size_t nPid = line.rfind("pid ");
            if (line.starts_with("reader stand-in: read") && nPid != std::string::npos)
                m_readPids.insert(std::atol(line.c_str() + nPid + 4));
        }
    }

    std::string m_strRuntime;
    std::string m_strBus;
    std::unique_ptr<CChildProcess> m_pBus;
    std::unique_ptr<CChildProcess> m_pReader;
    int m_nReaderFd = -1;
    std::string m_strOutput;
    std::set<long> m_readPids;
    int m_nExpected = 0;
};

} // namespace xsession
