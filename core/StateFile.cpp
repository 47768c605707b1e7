// The state file: its place, its one line, a read that nothing in its place can stop, and an atomic
// write that never goes through a link.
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

namespace {
constexpr std::string_view kKey = "folder=";
constexpr std::string_view kComment =
    "# The folder Twinflip's file chooser opens in, the one a word list was read from last.\n";
// Far more than any path; a larger file is not ours.
constexpr std::uintmax_t kMaxStateBytes = 64 * 1024;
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

std::string FormatLastFolder(std::string_view folder)
{
    std::string text(kComment);
    text += kKey;
    for (char ch : folder) {
        if (ch == '\\')
            text += "\\\\";
        else if (ch == '\n')
            text += "\\n";
        else
            text += ch;
    }
    text += '\n';
    return text;
}

std::optional<std::string> ParseLastFolder(std::string_view text)
{
    std::optional<std::string> folder;
    while (!text.empty()) {
        const std::size_t nEnd = text.find('\n');
        // Every line ends: a file cut short is damaged.
        if (nEnd == std::string_view::npos)
            return std::nullopt;
        const std::string_view line = text.substr(0, nEnd);
        text.remove_prefix(nEnd + 1);
        if (line.starts_with('#'))
            continue;
        if (!line.starts_with(kKey) || folder)
            return std::nullopt;
        std::string value;
        for (std::size_t i = kKey.size(); i < line.size(); ++i) {
            if (line[i] == '\0')
                return std::nullopt;
            if (line[i] != '\\') {
                value += line[i];
                continue;
            }
            const char escaped = i + 1 < line.size() ? line[++i] : '\0';
            if (escaped == '\\')
                value += '\\';
            else if (escaped == 'n')
                value += '\n';
            else
                return std::nullopt;
        }
        folder = std::move(value);
    }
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

std::optional<std::string> ReadLastFolder(const std::filesystem::path& file)
{
    const std::optional<std::string> text = ReadStateText(file);
    return text ? ParseLastFolder(*text) : std::nullopt;
}

bool WriteLastFolder(const std::filesystem::path& file, std::string_view folder)
{
    return WriteStateText(file, FormatLastFolder(folder));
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
