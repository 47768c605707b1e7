// The state file: its place, its key=value lines, and an atomic write.
#include "core/StateFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace {
constexpr std::string_view kFolderKey = "folder";
constexpr std::string_view kComment =
    "# Twinflip's state: the folder its file chooser opens in, and the options of its window menu.\n";
constexpr std::uintmax_t kMaxStateBytes = kMaxStateTextBytes;

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t nWritten = ::write(fd, bytes.data(), bytes.size());
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(nWritten));
    }
    return true;
}

// Calls fnLine with each line that ends; a last line cut short is damaged and left out.
template <typename Fn>
void ForEachStateLine(std::string_view text, Fn fnLine)
{
    for (std::size_t nEnd = text.find('\n'); nEnd != std::string_view::npos; nEnd = text.find('\n')) {
        fnLine(text.substr(0, nEnd));
        text.remove_prefix(nEnd + 1);
    }
}

// The key of a key=value line: lower-case letters, digits and '-'; empty for a comment or a damaged line.
std::string_view KeyOf(std::string_view line)
{
    const std::size_t nEquals = line.find('=');
    if (nEquals == 0 || nEquals == std::string_view::npos)
        return {};
    const std::string_view key = line.substr(0, nEquals);
    for (char ch : key) {
        if (!((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-'))
            return {};
    }
    return key;
}

// The folder remembered in this run; empty before the first choice.
std::string g_strLastFolder;
} // namespace

std::filesystem::path StateFilePath(const char* pszStateHome, const char* pszHome)
{
    if (pszStateHome && *pszStateHome == '/')
        return std::filesystem::path(pszStateHome) / "twinflip" / "state";
    if (pszHome && *pszHome == '/')
        return std::filesystem::path(pszHome) / ".local" / "state" / "twinflip" / "state";
    return {};
}

std::filesystem::path StateFilePathFromEnvironment()
{
    return StateFilePath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::string EscapeStateValue(std::string_view value)
{
    std::string escaped;
    for (char ch : value) {
        if (ch == '\\')
            escaped += "\\\\";
        else if (ch == '\n')
            escaped += "\\n";
        else
            escaped += ch;
    }
    return escaped;
}

std::optional<std::string> UnescapeStateValue(std::string_view escaped)
{
    std::string value;
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] == '\0')
            return std::nullopt;
        if (escaped[i] != '\\') {
            value += escaped[i];
            continue;
        }
        const char next = i + 1 < escaped.size() ? escaped[++i] : '\0';
        if (next == '\\')
            value += '\\';
        else if (next == 'n')
            value += '\n';
        else
            return std::nullopt;
    }
    return value;
}

void ForEachStateValue(std::string_view text, const StateValueFn& fnValue)
{
    ForEachStateLine(text, [&](std::string_view line) {
        if (line.starts_with('#'))
            return;
        const std::string_view key = KeyOf(line);
        fnValue(key, key.empty() ? std::nullopt : UnescapeStateValue(line.substr(key.size() + 1)));
    });
}

std::optional<std::string> GetStateValue(std::string_view text, std::string_view key)
{
    std::optional<std::string> value;
    bool bSeen = false;
    ForEachStateValue(text, [&](std::string_view lineKey, const std::optional<std::string>& lineValue) {
        if (lineKey != key)
            return;
        // Twice is not what we write: neither line counts.
        value = bSeen ? std::nullopt : lineValue;
        bSeen = true;
    });
    return value;
}

std::string SetStateValue(std::string_view text, std::string_view key, std::string_view value)
{
    const std::string line = std::string(key) + "=" + EscapeStateValue(value) + "\n";
    std::string result;
    bool bSet = false;
    ForEachStateLine(text, [&](std::string_view kept) {
        if (KeyOf(kept) == key) {
            if (!std::exchange(bSet, true))
                result += line;
            return;
        }
        if (kept.starts_with('#') || !KeyOf(kept).empty())
            (result += kept) += '\n';
    });
    if (!bSet)
        result += line;
    return result;
}

std::string FormatLastFolder(std::string_view folder)
{
    return SetStateValue(kComment, kFolderKey, folder);
}

std::optional<std::string> ParseLastFolder(std::string_view text)
{
    std::optional<std::string> folder = GetStateValue(text, kFolderKey);
    if (!folder || !folder->starts_with('/'))
        return std::nullopt;
    return folder;
}

std::optional<std::string> ReadStateText(const std::filesystem::path& file)
{
    std::error_code error;
    if (file.empty() || !std::filesystem::is_regular_file(file, error) ||
        std::filesystem::file_size(file, error) > kMaxStateBytes || error)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return text;
}

std::optional<std::string> ReadLastFolder(const std::filesystem::path& file)
{
    const std::optional<std::string> text = ReadStateText(file);
    return text ? ParseLastFolder(*text) : std::nullopt;
}

bool WriteStateText(const std::filesystem::path& file, std::string_view text)
{
    if (file.empty())
        return false;
    const std::filesystem::path directory = file.parent_path();
    std::error_code error;
    std::filesystem::create_directories(directory.parent_path(), error);
    // The base directory rules ask for a folder of the user's alone.
    if (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    std::string temporary = (directory / (file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return false;
    const bool bWritten = WriteAll(fd, text) && ::fsync(fd) == 0;
    const bool bClosed = ::close(fd) == 0;
    if (!bWritten || !bClosed || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool WriteStateValue(const std::filesystem::path& file, std::string_view key, std::string_view value)
{
    // Read again just before: another of the program's windows may have set another key meanwhile.
    return WriteStateText(file, SetStateValue(ReadStateText(file).value_or(std::string(kComment)), key, value));
}

bool WriteLastFolder(const std::filesystem::path& file, std::string_view folder)
{
    return WriteStateValue(file, kFolderKey, folder);
}

std::optional<std::string> AfxGetStateValue(std::string_view key)
{
    const std::optional<std::string> text = ReadStateText(StateFilePathFromEnvironment());
    return text ? GetStateValue(*text, key) : std::nullopt;
}

bool AfxSetStateValue(std::string_view key, std::string_view value)
{
    return WriteStateValue(StateFilePathFromEnvironment(), key, value);
}

std::string AfxGetLastFolder()
{
    if (g_strLastFolder.empty()) {
        if (std::optional<std::string> stored = ReadLastFolder(StateFilePathFromEnvironment()))
            g_strLastFolder = std::move(*stored);
    }
    std::error_code error;
    if (!g_strLastFolder.empty() && std::filesystem::is_directory(g_strLastFolder, error))
        return g_strLastFolder;
    const std::filesystem::path working = std::filesystem::current_path(error);
    return error ? std::string() : working.string();
}

void AfxSetLastFolder(const std::string& folder)
{
    g_strLastFolder = folder;
    // Not being able to remember it costs the player only a click next time.
    WriteLastFolder(StateFilePathFromEnvironment(), folder);
}
