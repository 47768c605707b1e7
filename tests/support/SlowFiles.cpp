// A file system of one file for the load tests, served by FUSE as a slow disk or a hung network
// mount would serve it: each read waits DELAY_MS and then gives at most BYTES, or, with DELAY_MS -1,
// never answers until the reader is signalled. Everything else (listing, stat, open) answers at once, as such a mount does.
//   twinflip_slow_files MOUNTPOINT NAME SOURCE DELAY_MS BYTES
// It stays in the foreground until it is signalled, and the mount goes with it.
#define FUSE_USE_VERSION 31
#include <fuse.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {
std::string g_name;
std::string g_text;
int g_nDelayMs = 0;
std::size_t g_nBytesPerRead = 1;

bool IsTheFile(const char* pszPath)
{
    return pszPath[0] == '/' && g_name == pszPath + 1;
}

int GetAttributes(const char* pszPath, struct stat* pStat, fuse_file_info*)
{
    std::memset(pStat, 0, sizeof *pStat);
    if (std::strcmp(pszPath, "/") == 0) {
        pStat->st_mode = S_IFDIR | 0755;
        pStat->st_nlink = 2;
        return 0;
    }
    if (!IsTheFile(pszPath))
        return -ENOENT;
    pStat->st_mode = S_IFREG | 0444;
    pStat->st_nlink = 1;
    pStat->st_size = static_cast<off_t>(g_text.size());
    return 0;
}

int ReadDirectory(const char* pszPath, void* pBuffer, fuse_fill_dir_t fill, off_t, fuse_file_info*, fuse_readdir_flags)
{
    if (std::strcmp(pszPath, "/") != 0)
        return -ENOENT;
    fill(pBuffer, ".", nullptr, 0, fuse_fill_dir_flags{});
    fill(pBuffer, "..", nullptr, 0, fuse_fill_dir_flags{});
    fill(pBuffer, g_name.c_str(), nullptr, 0, fuse_fill_dir_flags{});
    return 0;
}

int Open(const char* pszPath, fuse_file_info* pInfo)
{
    if (!IsTheFile(pszPath))
        return -ENOENT;
    // Every read comes here, none from the page cache.
    pInfo->direct_io = 1;
    return 0;
}

// The kernel's interrupt reaches the worker as a signal that ends its wait.
void* Initialise(fuse_conn_info*, fuse_config* pConfig)
{
    pConfig->intr = 1;
    pConfig->intr_signal = SIGUSR1;
    return nullptr;
}

int Read(const char*, char* pBuffer, std::size_t nSize, off_t nOffset, fuse_file_info*)
{
    // A mount that never answers: this worker waits for good, the others serve on. Only the kernel's
    // interrupt (its reader got a signal, a fatal one too) ends the wait, as on any mount that
    // honours interrupts; without that, not even SIGKILL would end the reader.
    if (g_nDelayMs < 0) {
        pause();
        return -EINTR;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(g_nDelayMs));
    const auto nStart = static_cast<std::size_t>(std::max<off_t>(nOffset, 0));
    if (nStart >= g_text.size())
        return 0;
    const std::size_t nCount = std::min({nSize, g_nBytesPerRead, g_text.size() - nStart});
    std::memcpy(pBuffer, g_text.data() + nStart, nCount);
    return static_cast<int>(nCount);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fputs("usage: twinflip_slow_files MOUNTPOINT NAME SOURCE DELAY_MS BYTES\n", stderr);
        return 2;
    }
    g_name = argv[2];
    std::ifstream source(argv[3], std::ios::binary);
    g_text.assign(std::istreambuf_iterator<char>(source), std::istreambuf_iterator<char>());
    g_nDelayMs = std::atoi(argv[4]);
    g_nBytesPerRead = static_cast<std::size_t>(std::max(1, std::atoi(argv[5])));

    fuse_operations operations{};
    operations.init = Initialise;
    operations.getattr = GetAttributes;
    operations.readdir = ReadDirectory;
    operations.open = Open;
    operations.read = Read;
    // Foreground, many workers (a hung read holds only its own), unmounted when this process ends
    // however it ends.
    char szProgram[] = "twinflip_slow_files";
    char szForeground[] = "-f";
    char szOptions[] = "-oro,auto_unmount,fsname=twinflip_slow_files";
    char* args[] = {szProgram, szForeground, szOptions, argv[1], nullptr};
    return fuse_main(4, args, &operations, nullptr);
}
