// The environment GTK gets on a test's own X server, for the test process and the programs it runs.
#pragma once

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace xsession {

// No D-Bus here: GTK's settings stay in memory, and no accessibility bridge (it would also hold a
// D-Bus connection past the end, which LeakSanitizer reports). No GL: GDK's probe of GL visuals takes
// libGLX's and libX11's locks in an order ThreadSanitizer reports, and nothing here draws with GL.
inline const std::vector<std::pair<std::string, std::string>>& ToolkitEnvSettings()
{
    static const std::vector<std::pair<std::string, std::string>> settings{
        {"GSETTINGS_BACKEND", "memory"}, {"NO_AT_BRIDGE", "1"}, {"GDK_GL", "disable"}};
    return settings;
}

// As NAME=value entries for a child's environment, after the given ones.
inline std::vector<std::string> ToolkitEnv(std::vector<std::string> env = {})
{
    for (const auto& [name, value] : ToolkitEnvSettings())
        env.push_back(name + "=" + value);
    return env;
}

// Into this process's environment; with bOverwrite false a value already set stays.
inline void SetToolkitEnv(bool bOverwrite)
{
    for (const auto& [name, value] : ToolkitEnvSettings())
        setenv(name.c_str(), value.c_str(), bOverwrite ? 1 : 0);
}

} // namespace xsession
