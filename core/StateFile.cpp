// The state file: its place, its key=value lines, a read that nothing in its place can stop, and
// an atomic write that never goes through a link.
#include "core/StateFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <random>
#include <system_error>
#include <utility>

namespace {
constexpr std::string_view kFolderKey = "folder";
constexpr std::string_view kComment =
    "# Twinflip's state: the folder its file chooser opens in, and the options of its window menu.\n";
constexpr std::uintmax_t kMaxStateBytes = kMaxStateTextBytes;
constexpr std::time_t kStaleSeconds = 60;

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

// A chooser that opens in a folder it cannot list shows the system's "Permission denied" instead.
bool CanList(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return ::access(folder.c_str(), X_OK) == 0;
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

namespace {

// Closes a descriptor at the end of its scope.
class CFileDescriptor {
public:
    explicit CFileDescriptor(int fd) : m_fd(fd) {}
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;
    ~CFileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// The state folder, opened without following a link and checked on what was opened, so that nothing
// can swap it between the check and the use: a real folder of the player's that no one else may
// enter. -1 when it is anything else or cannot be opened.
int OpenStateFolder(const std::filesystem::path& directory)
{
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// "state.XXXXXX" for "state": the names this file's writes give their temporaries.
bool IsTemporaryName(std::string_view name, std::string_view file)
{
    if (name.size() != file.size() + 7 || !name.starts_with(file) || name[file.size()] != '.')
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(file.size()) + 1, name.end(),
        [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; });
}

// A write killed between making its temporary and the rename leaves the temporary behind; one a
// minute old belongs to no write still running.
void RemoveStaleTemporaries(int nFolderFd, std::string_view file)
{
    DIR* pDir = ::fdopendir(::fcntl(nFolderFd, F_DUPFD_CLOEXEC, 0));
    if (!pDir)
        return;
    const std::time_t now = std::time(nullptr);
    while (const dirent* pEntry = ::readdir(pDir)) {
        struct stat info {};
        if (IsTemporaryName(pEntry->d_name, file) &&
            ::fstatat(nFolderFd, pEntry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            now - info.st_mtime > kStaleSeconds)
            ::unlinkat(nFolderFd, pEntry->d_name, 0);
    }
    ::closedir(pDir);
}

// A new file beside the state file, of a name no other file has.
int CreateTemporary(int nFolderFd, std::string_view file, std::string* pName)
{
    static constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, kLetters.size() - 1);
    for (int nTry = 0; nTry < 100; ++nTry) {
        std::string name(file);
        name += '.';
        for (int i = 0; i < 6; ++i)
            name += kLetters[pick(random)];
        const int fd = ::openat(nFolderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) {
            *pName = std::move(name);
            return fd;
        }
    }
    return -1;
}

} // namespace

std::optional<std::string> ReadStateText(const std::filesystem::path& file)
{
    if (file.empty())
        return std::nullopt;
    const CFileDescriptor folder(OpenStateFolder(file.parent_path()));
    if (folder.Get() < 0)
        return std::nullopt;
    // Not blocking: a pipe put in its place opens at once, and is then refused as no plain file.
    const CFileDescriptor state(
        ::openat(folder.Get(), file.filename().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (state.Get() < 0 || ::fstat(state.Get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uintmax_t>(info.st_size) > kMaxStateBytes)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t nRead = ::read(state.Get(), buffer, sizeof buffer);
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0)
            return std::nullopt;
        if (nRead == 0)
            return text;
        text.append(buffer, static_cast<std::size_t>(nRead));
        // Grown since its size was taken: not a file of ours.
        if (text.size() > kMaxStateBytes)
            return std::nullopt;
    }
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
    const CFileDescriptor folder(OpenStateFolder(directory));
    if (folder.Get() < 0)
        return false;
    const std::string name = file.filename().string();
    RemoveStaleTemporaries(folder.Get(), name);
    std::string temporary;
    const int fd = CreateTemporary(folder.Get(), name, &temporary);
    if (fd < 0)
        return false;
    const bool bWritten = WriteAll(fd, text) && ::fsync(fd) == 0;
    const bool bClosed = ::close(fd) == 0;
    // Renamed over a link or whatever else took the name, never written through it.
    if (!bWritten || !bClosed || ::renameat(folder.Get(), temporary.c_str(), folder.Get(), name.c_str()) != 0) {
        ::unlinkat(folder.Get(), temporary.c_str(), 0);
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
    if (!g_strLastFolder.empty() && CanList(g_strLastFolder))
        return g_strLastFolder;
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    return error ? std::string() : working.string();
}

void AfxSetLastFolder(const std::string& folder)
{
    g_strLastFolder = folder;
    // Not being able to remember it costs the player only a click next time.
    WriteLastFolder(StateFilePathFromEnvironment(), folder);
}
