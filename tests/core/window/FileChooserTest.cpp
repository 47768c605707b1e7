// The GTK chooser behind CFileDialog, in this process on a 1024 x 768 X server of the test's own: which
// files each of the word-list filters shows, the places in its side bar, and a size that fits the screen.
#include "tests/support/WxSession.h"

#include "core/FileDialog.h"
#include "core/window/NativeDialogs.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/filedlg.h>
#include <wx/timer.h>

#include <filesystem>

namespace {

// As the word list asks for it.
constexpr const char* kWordListFilter = "CsvFiles(*.csv)|*.csv|AllFiles(*.*)|*.*||";

class FileChooserTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_pSession = std::make_unique<xsession::CWxSession>("FileChooserTest", "1024x768x24"); }

    static void TearDownTestSuite() { s_pSession.reset(); }

    void SetUp() override
    {
        if (!s_pSession->IsStarted())
            GTEST_SKIP() << "no X server for the chooser";
    }

    void TearDown() override { CFileDialog::SetPlaces({}); }

    static CFileDialog::Request WordListRequest()
    {
        CFileDialog dialog(TRUE, "*", "*.*", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kWordListFilter, nullptr);
        return dialog.GetRequest();
    }

    static GtkFileChooser* Chooser(wxFileDialog& dialog) { return reinterpret_cast<GtkFileChooser*>(dialog.GetHandle()); }

    static inline std::unique_ptr<xsession::CWxSession> s_pSession;
};

// GTK's own rule, the one its file list applies to every row.
bool Shows(GtkFileFilter* pFilter, const char* pszName)
{
    GtkFileFilterInfo info{};
    info.contains = static_cast<GtkFileFilterFlags>(GTK_FILE_FILTER_DISPLAY_NAME | GTK_FILE_FILTER_FILENAME);
    info.display_name = pszName;
    info.filename = pszName;
    return gtk_file_filter_filter(pFilter, &info);
}

TEST_F(FileChooserTest, WordListFilters_ShowCsvFilesFirstAndEveryFileUnderAllFiles)
{
    std::unique_ptr<wxFileDialog> pDialog = CreateNativeFileDialog(WordListRequest());
    GSList* pFilters = gtk_file_chooser_list_filters(Chooser(*pDialog));
    ASSERT_EQ(g_slist_length(pFilters), 2U);
    auto* pCsv = static_cast<GtkFileFilter*>(g_slist_nth_data(pFilters, 0));
    auto* pAll = static_cast<GtkFileFilter*>(g_slist_nth_data(pFilters, 1));
    EXPECT_EQ(gtk_file_chooser_get_filter(Chooser(*pDialog)), pCsv) << "the CSV filter is the one shown first";

    struct Case {
        const char* pszName;
        bool bUnderCsv;
        const char* pszWhy;
    };
    const Case cases[] = {
        {"words.csv", true, "a word list"},
        {"WORDS.CSV", true, "the extension in capitals, as on the original platform"},
        {"words", false, "no dot: All files shows it all the same"},
        {"notes.txt", false, "another extension"},
        {".hidden", false, "a name that is all extension"},
        {"archive.csv.gz", false, "csv is not its extension"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhy);
        EXPECT_EQ(Shows(pCsv, c.pszName), c.bUnderCsv) << c.pszName;
        EXPECT_TRUE(Shows(pAll, c.pszName)) << c.pszName;
    }
    g_slist_free(pFilters);
}

TEST_F(FileChooserTest, Places_AreShortcutsInTheSideBar)
{
    const std::filesystem::path places[] = {std::filesystem::temp_directory_path(), "/usr/share"};
    CFileDialog::SetPlaces({CString(places[0].string()), CString(places[1].string())});

    std::unique_ptr<wxFileDialog> pDialog = CreateNativeFileDialog(WordListRequest());

    std::vector<std::string> shortcuts;
    GSList* pFolders = gtk_file_chooser_list_shortcut_folders(Chooser(*pDialog));
    for (GSList* p = pFolders; p; p = p->next)
        shortcuts.emplace_back(static_cast<const char*>(p->data));
    g_slist_free_full(pFolders, g_free);
    EXPECT_EQ(shortcuts, (std::vector<std::string>{places[0].string(), places[1].string()}));
}

TEST_F(FileChooserTest, OnASmallScreen_OpensWithinIt)
{
    std::unique_ptr<wxFileDialog> pDialog = CreateNativeFileDialog(WordListRequest());
    wxSize shown;
    // A few ticks after it has been mapped, GTK has given it the size it wants.
    wxTimer timer;
    int nTicks = 0;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (++nTicks < 10)
            return;
        int nWidth = 0;
        int nHeight = 0;
        gtk_window_get_size(reinterpret_cast<GtkWindow*>(pDialog->GetHandle()), &nWidth, &nHeight);
        shown = wxSize(nWidth, nHeight);
        pDialog->EndModal(wxID_CANCEL);
    });
    timer.Start(50);
    pDialog->ShowModal();
    timer.Stop();

    EXPECT_GT(shown.x, 400);
    EXPECT_GT(shown.y, 300);
    EXPECT_LE(shown.x, 1024 * 9 / 10);
    EXPECT_LE(shown.y, 768 * 9 / 10);
}

} // namespace
