// Loading a word list: the path or the open-file dialog, the CSV reader, one entry per row.
#include "core/File.h"
#include "core/FileDialog.h"
#include "words/CsvFile.h"
#include "words/WordList.h"

#include <cerrno>
#include <new>

namespace {
constexpr DWORD kDialogFlags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST;
constexpr const char* kDialogFilter = "CsvFiles(*.csv)|*.csv|AllFiles(*.*)|*.*||";
// Read only, text mode.
constexpr UINT kOpenFlags = 0;
// Row r gives AddEntry the cells of these columns, in this order.
constexpr int kEntryColumns[] = {1, 0, 2, 3, 4};
} // namespace

BOOL FileExists(CString strPath)
{
    return _access(strPath, 0) == 0;
}

BOOL CWordList::LoadWordList(CString strPath, int nRowLimit)
{
    CFileDialog dialog(TRUE, "*", "*.*", kDialogFlags, kDialogFilter, nullptr);
    const BOOL bShowDialog = !FileExists(strPath);
    if (bShowDialog && dialog.DoModal() != IDOK)
        return TRUE;

    CCsvFile reader;
    if (bShowDialog)
        strPath = dialog.GetPathName();
    // A directory, a pipe or a device fails here and leaves the list as it was.
    if (!reader.Open(strPath, kOpenFlags))
        return TRUE;
    // A read error leaves by CFileException before the list is touched; the window shows it. A line
    // or a table too large for memory is a read error too.
    try {
        reader.Parse();
    } catch (const std::bad_alloc&) {
        throw CFileException(ENOMEM, strPath);
    }

    m_strPath = strPath;
    RemoveAllEntries();
    const int nRows = nRowLimit > 0 ? nRowLimit : reader.GetMaxRows();
    for (int nRow = 0; nRow < nRows; ++nRow) {
        AddEntry(reader.GetCell(kEntryColumns[0], nRow), reader.GetCell(kEntryColumns[1], nRow),
            reader.GetCell(kEntryColumns[2], nRow), reader.GetCell(kEntryColumns[3], nRow),
            reader.GetCell(kEntryColumns[4], nRow));
    }
    reader.Close();
    return TRUE;
}
