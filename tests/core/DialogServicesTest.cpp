// The dialog-services facade: nothing installed answers cancel and OK, an install is consulted by
// both calls and hands back what it replaced.
#include "core/DialogServices.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(DialogServices, NoBackend_FileDialogCancelsAndMessageBoxAnswersOk)
{
    const DialogBackends previous = AfxInstallDialogBackends({});
    CFileDialog dlg(TRUE, "csv", nullptr, OFN_FILEMUSTEXIST, "CSV|*.csv||");
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dlg.GetPathName().IsEmpty());
    EXPECT_EQ(AfxMessageBox("unseen", MB_ICONERROR), IDOK);
    AfxInstallDialogBackends(previous);
}

TEST(DialogServices, Install_IsConsultedByBothCallsAndReturnsTheBackendsBefore)
{
    std::string strAsked;
    std::string strShown;
    const DialogBackends previous = AfxInstallDialogBackends({
        [&](const CFileDialog::Request& request) -> std::optional<CString> {
            strAsked = request.strFilter.GetStdString();
            return CString("/words/animals.csv");
        },
        [&](const CString& strText, UINT) {
            strShown = strText.GetStdString();
            return IDCANCEL;
        },
    });

    CFileDialog dlg(TRUE, "csv", nullptr, OFN_FILEMUSTEXIST, "CSV|*.csv||");
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetPathName(), CString("/words/animals.csv"));
    EXPECT_EQ(strAsked, "CSV|*.csv||");
    EXPECT_EQ(AfxMessageBox("cannot read", MB_ICONERROR), IDCANCEL) << "the backend's answer comes back";
    EXPECT_EQ(strShown, "cannot read");

    DialogBackends replaced = AfxInstallDialogBackends(previous);
    ASSERT_TRUE(replaced.fileDialog && replaced.messageBox) << "the install hands back the ones it replaces";
    EXPECT_EQ(replaced.messageBox(CString("again"), MB_OK), IDCANCEL);
    EXPECT_EQ(strShown, "again");
}

} // namespace
