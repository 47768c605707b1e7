// wx started in this process on an X server of the test suite's own, for tests of real windows.
#pragma once

#include "tests/support/ToolkitEnv.h"
#include "tests/support/XSession.h"

#include <wx/app.h>
#include <wx/init.h>

namespace xsession {

class CWxSession {
public:
    // Not started when no X server or no toolkit comes up; tests then skip.
    explicit CWxSession(std::string name, const std::string& screen = "1280x1024x24") : m_strName(std::move(name))
    {
        try {
            m_pServer = std::make_unique<CXServer>(screen);
        } catch (const std::exception&) {
            return;
        }
        setenv("DISPLAY", m_pServer->GetName().c_str(), 1);
        SetToolkitEnv(true);
        wxApp::SetInstance(new wxApp());
        int argc = 1;
        char* argv[] = {m_strName.data(), nullptr};
        m_bStarted = wxEntryStart(argc, argv);
    }
    CWxSession(const CWxSession&) = delete;
    CWxSession& operator=(const CWxSession&) = delete;
    ~CWxSession()
    {
        if (m_bStarted)
            wxEntryCleanup();
    }

    bool IsStarted() const { return m_bStarted; }
    // The X server the session runs on; only when started.
    CXServer& GetServer() { return *m_pServer; }

private:
    std::string m_strName;
    std::unique_ptr<CXServer> m_pServer;
    bool m_bStarted = false;
};

} // namespace xsession
