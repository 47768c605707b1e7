// A word file's load on its own thread: the result comes back as one posted command, whole or as
// the failure a load on the window's thread would throw, and a load abandoned midway posts nothing.
#include "words/WordListLoader.h"

#include "core/Thread.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/GatedFile.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr int kDoneID = 0x8002;

// The window as the load's thread meets it: commands posted from any thread, counted.
class CPostedTo : public CWnd {
public:
    BOOL PostMessage(UINT message, WPARAM wParam, LPARAM) override
    {
        {
            std::lock_guard lock(m_mutex);
            m_posted.push_back({message, static_cast<int>(wParam)});
        }
        m_cv.notify_all();
        return TRUE;
    }

    bool WaitForPost(std::chrono::milliseconds timeout)
    {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, timeout, [this] { return !m_posted.empty(); });
    }

    std::vector<std::pair<UINT, int>> Posted()
    {
        std::lock_guard lock(m_mutex);
        return m_posted;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<std::pair<UINT, int>> m_posted;
};

class WordListLoaderTest : public testing::Test {
protected:
    std::string Write(const char* pszName, const std::string& text)
    {
        const std::string path = m_dir.Path() + "/" + pszName;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    CTempDir m_dir;
};

TEST_F(WordListLoaderTest, Load_PostsOnceAndGivesTheWordsOrTheFailureOfALoadHere)
{
    struct Case {
        std::string strPath;
        const char* pszFirstWord;  // null: the load fails
        const char* pszReason;     // in the failure's message
        const char* pszWhy;
    };
    const Case cases[] = {
        {Write("good.csv", "dog,inu\ncat,neko\n"), "dog", nullptr, "a list: its rows"},
        {Write("binary.csv", std::string("a,b\0c\n", 6)), nullptr, "is not a text file", "a refusal, as a load here"},
        {m_dir.Path() + "/gone.csv", nullptr, std::strerror(ENOENT), "a missing file: the system's reason"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        CPostedTo owner;
        CWordListLoader loader;
        loader.Begin(CString(c.strPath), 0, &owner, kDoneID);
        EXPECT_TRUE(loader.IsLoading());
        EXPECT_EQ(loader.GetPath(), CString(c.strPath));
        ASSERT_TRUE(owner.WaitForPost(10s)) << "nothing posted";
        EXPECT_TRUE(loader.IsLoading()) << "a load runs until its result is taken";
        CWordList list;
        try {
            list.Replace(loader.TakeResult());
            ASSERT_NE(c.pszFirstWord, nullptr) << "no failure";
            ASSERT_NE(list.GetAt(0), nullptr);
            EXPECT_EQ(list.GetAt(0)->GetText2(), CString(c.pszFirstWord));
            EXPECT_EQ(list.GetCount(), 2);
            EXPECT_EQ(list.m_strPath, CString(c.strPath));
        } catch (const CFileException& e) {
            ASSERT_EQ(c.pszFirstWord, nullptr) << e.GetErrorMessage().GetStdString();
            EXPECT_NE(e.GetErrorMessage().GetStdString().find(c.pszReason), std::string::npos)
                << e.GetErrorMessage().GetStdString();
        }
        EXPECT_FALSE(loader.IsLoading());
        EXPECT_EQ(owner.Posted(), (std::vector<std::pair<UINT, int>>{{WM_COMMAND, kDoneID}}));
    }
}

// A loader that goes while its file still reads (the program ending during a hung read) leaves the
// thread to finish alone: the owner hears nothing, then or later.
TEST_F(WordListLoaderTest, LoaderGoneMidRead_PostsNothingAndItsThreadEndsAlone)
{
    const std::string strPath = Write("words.csv", "dog,inu\n");
    const auto pGate = std::make_shared<CReadGate>();
    CPostedTo owner;
    {
        CWordListLoader loader([pGate] { return std::make_unique<CGatedFile>(pGate); });
        loader.Begin(CString(strPath), 0, &owner, kDoneID);
        ASSERT_TRUE(pGate->WaitUntilReading(10s)) << "the load never read";
        EXPECT_TRUE(owner.Posted().empty());
    }
    pGate->Open();
    EXPECT_TRUE(xsession::WaitFor([] { return AfxGetRunningThreadCount() == 0; }, 10s)) << "the load's thread stayed";
    EXPECT_TRUE(owner.Posted().empty());
}

} // namespace
