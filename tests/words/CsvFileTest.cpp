// Tests of SplitLine and CCsvFile: fields, quoting, the table's shape, cells made on demand and read errors.
#include "words/CsvFile.h"

#include "tests/support/PeakResident.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

struct SplitCase {
    const char* reason;
    std::string line;
    std::string delimiters;
    std::vector<std::string> fields;
};

class SplitLineTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitLineTest, AppendsFieldsAfterWhatTheListHeld)
{
    const SplitCase& c = GetParam();
    CStringList fields;
    fields.AddTail("kept");
    SplitLine(CString(c.line), CString(c.delimiters), &fields);

    std::vector<std::string> got;
    for (POSITION pos = fields.GetHeadPosition(); pos;)
        got.push_back(fields.GetNext(pos).GetStdString());
    std::vector<std::string> expected{"kept"};
    expected.insert(expected.end(), c.fields.begin(), c.fields.end());
    EXPECT_EQ(got, expected) << c.reason;
}

INSTANTIATE_TEST_SUITE_P(Lines, SplitLineTest, testing::Values(
    SplitCase{"each comma ends a field", "a,b,c", ",", {"a", "b", "c"}},
    SplitCase{"an empty field between commas stays", "a,,c", ",", {"a", "", "c"}},
    SplitCase{"a trailing comma opens no field", "a,b,", ",", {"a", "b"}},
    SplitCase{"only the last empty field is dropped", "a,b,,,", ",", {"a", "b", "", ""}},
    SplitCase{"a leading comma gives an empty first field", ",a", ",", {"", "a"}},
    SplitCase{"a lone comma gives one empty field", ",", ",", {""}},
    SplitCase{"an empty line gives nothing", "", ",", {}},
    SplitCase{"spaces are text", "   ", ",", {"   "}},
    // Until quoting was read, this line gave two fields, "x and y".
    SplitCase{"a quoted field holds the comma", "\"x,y\"", ",", {"x,y"}},
    SplitCase{"a doubled quote inside quotes is one quote", "\"say \"\"hi\"\"\",b", ",", {"say \"hi\"", "b"}},
    SplitCase{"a quote inside a field is text", "a\"b,c\"", ",", {"a\"b", "c\""}},
    SplitCase{"a quote never closed on the line is text, and the comma cuts", "\"x,y", ",", {"\"x", "y"}},
    SplitCase{"text after the closing quote is kept", "\"x\"y,z", ",", {"xy", "z"}},
    SplitCase{"a quoted empty field is a field, last on the line too", "a,\"\"", ",", {"a", ""}},
    SplitCase{"Shift-JIS words around a comma byte stay whole", "\x8C\xA2,\x94\x4C", ",", {"\x8C\xA2", "\x94\x4C"}},
    SplitCase{"a Shift-JIS full-width comma is text", "\x8C\xA2\x81\x43\x94\x4C", ",", {"\x8C\xA2\x81\x43\x94\x4C"}},
    SplitCase{"a UTF-8 full-width comma is text", "\xE7\x8A\xAC\xEF\xBC\x8C\xE7\x8C\xAB", ",",
        {"\xE7\x8A\xAC\xEF\xBC\x8C\xE7\x8C\xAB"}},
    SplitCase{"every byte of the delimiter text cuts", "a;b,c", ",;", {"a", "b", "c"}}));

class CsvFileTest : public testing::Test {
protected:
    void ParseText(CCsvFile& reader, const std::string& strText)
    {
        const std::string strPath = m_dir.WriteFile("words.csv", strText);
        ASSERT_TRUE(reader.Open(strPath.c_str(), 0));
        ASSERT_TRUE(reader.Parse());
    }

    CTempDir m_dir;
};

// Every cell within GetMaxRows and GetColumnCount, row by row.
std::vector<std::vector<std::string>> ReadTable(CCsvFile& reader)
{
    std::vector<std::vector<std::string>> table;
    for (int nRow = 0; nRow < reader.GetMaxRows(); ++nRow) {
        std::vector<std::string>& row = table.emplace_back();
        for (int nColumn = 0; nColumn < reader.GetColumnCount(); ++nColumn)
            row.push_back(reader.GetCell(nColumn, nRow).GetStdString());
    }
    return table;
}

TEST_F(CsvFileTest, Parse_GivesOneRowPerLineAndOneColumnPerFieldOfTheWidestLine)
{
    struct Case {
        const char* reason;
        std::string text;
        int nColumns;
        std::vector<std::vector<std::string>> table;
    };
    const Case cases[] = {
        {"a shorter second line leaves its cells empty", "a,b\nx\n", 2, {{"a", "b"}, {"x", ""}}},
        {"a wider later line adds columns", "a\nb,c,d\n", 3, {{"a", "", ""}, {"b", "c", "d"}}},
        {"an empty line in the middle is an empty row", "a,b\n\nc,d\n", 2, {{"a", "b"}, {"", ""}, {"c", "d"}}},
        {"a last line without a line end is a row", "a,b\nc,d", 2, {{"a", "b"}, {"c", "d"}}},
        {"two line ends at the end give an empty last row", "a,b\n\n", 2, {{"a", "b"}, {"", ""}}},
        {"CR LF reads like LF, a lone CR is text", "a,b\r\nc\rd,e\r\n", 2, {{"a", "b"}, {"c\rd", "e"}}},
        {"empty fields still make columns", ",,\nx\n", 2, {{"", ""}, {"x", ""}}},
        {"a byte-order mark stays in the first cell", "\xEF\xBB\xBFone,\xE4\xB8\x80\n", 2,
            {{"\xEF\xBB\xBFone", "\xE4\xB8\x80"}}},
        {"Shift-JIS bytes are kept as they are", "\x8C\xA2,dog\n", 2, {{"\x8C\xA2", "dog"}}},
        {"the first line is data, not a header", "English,Japanese\ncat,\x94\x4C\n", 2,
            {{"English", "Japanese"}, {"cat", "\x94\x4C"}}},
        {"a Ctrl-Z byte ends the text", "a,b\n\x1A" "c,d\n", 2, {{"a", "b"}}},
        {"an empty file has no rows and no columns", "", 0, {}},
        {"empty lines only give no columns, so no rows to take", "\n\n\n", 0, {}},
        {"without a comma, tabs cut the cells", "a\tb\nc;d\te\n", 2, {{"a", "b"}, {"c;d", "e"}}},
        {"without a comma or tab, semicolons do", "a;b\nc\n", 2, {{"a", "b"}, {"c", ""}}},
        {"a comma in the last line keeps tabs text", "a\tb\nc,d\n", 2, {{"a\tb", ""}, {"c", "d"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        CCsvFile reader;
        ParseText(reader, c.text);
        EXPECT_EQ(reader.GetColumnCount(), c.nColumns);
        EXPECT_EQ(ReadTable(reader), c.table);
    }
}

// A quoted field runs over separators and line breaks; everything else reads as the table above.
TEST_F(CsvFileTest, Parse_QuotedFields_HoldSeparatorsAndLineBreaks)
{
    struct Case {
        const char* reason;
        std::string text;
        std::vector<std::vector<std::string>> table;
    };
    const Case cases[] = {
        {"a spreadsheet's quoted comma", "apprendre,\"to learn, to teach\"\nvoir,to see\n",
            {{"apprendre", "to learn, to teach"}, {"voir", "to see"}}},
        {"a line break inside quotes is text, and the row goes on", "a,\"two\nlines\"\nb,c\n",
            {{"a", "two\nlines"}, {"b", "c"}}},
        {"a CR LF inside quotes is a line break", "a,\"x\r\ny\"\r\nb,c\r\n", {{"a", "x\ny"}, {"b", "c"}}},
        {"a doubled quote is one quote", "\"\"\"quoted\"\"\",b\n", {{"\"quoted\"", "b"}}},
        {"a stray quote never closed swallows nothing", "a,b\n\"c,d\ne,f\n", {{"a", "b"}, {"\"c", "d"}, {"e", "f"}}},
        {"quotes inside a field stay text", "say \"hi\",b\n", {{"say \"hi\"", "b"}}},
        {"a quoted field cut at tabs in a file without commas", "dog\t\"le\tchien\"\ncat\tchat\n",
            {{"dog", "le\tchien"}, {"cat", "chat"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        CCsvFile reader;
        ParseText(reader, c.text);
        EXPECT_EQ(ReadTable(reader), c.table);
    }
}

// A flashcard export's header lines are settings: they give no row, name the separator and the
// columns that hold no card text.
TEST_F(CsvFileTest, Parse_AFlashcardExport_ReadsItsHeaderLinesAsSettings)
{
    CCsvFile reader;
    ParseText(reader, "#separator:tab\n#html:true\n#guid column:1\n#tags column:4\n"
                      "g1\tdog\t<b>le chien</b>, un chien\tanimals\ng2\tto go\taller<br>partir\t\n");
    EXPECT_EQ(ReadTable(reader), (std::vector<std::vector<std::string>>{
        {"dog", "le chien, un chien"}, {"to go", "aller\npartir"}}));
}

TEST_F(CsvFileTest, GetCell_ForTheNextFreeColumn_CreatesAnEmptyColumnAsLongAsTheFile)
{
    CCsvFile reader;
    ParseText(reader, "a,b\nc,d\n\n");

    EXPECT_EQ(reader.GetCell(2, 1), CString());
    EXPECT_EQ(reader.GetColumnCount(), 3);
    EXPECT_TRUE(reader.HasColumn(2));
    EXPECT_EQ(reader.GetColumnLength(2), 3);
    EXPECT_EQ(reader.GetMaxRows(), 3);

    // Beyond the next free number nothing is made.
    EXPECT_EQ(reader.GetColumn(5), nullptr);
    EXPECT_EQ(reader.GetColumnLength(-1), 0);
    EXPECT_EQ(reader.GetColumnCount(), 3);
}

TEST_F(CsvFileTest, GetColumn_GivesTheColumnsCellsAndEmptyBeyondItsEnd)
{
    CCsvFile reader;
    ParseText(reader, "a,b\nc,d\n");

    CStringColumn* pColumn = reader.GetColumn(1);
    ASSERT_NE(pColumn, nullptr);
    EXPECT_EQ(pColumn, reader.GetColumn(1));
    EXPECT_EQ(pColumn->GetCount(), 2);
    EXPECT_EQ(pColumn->GetAt(0), CString("b"));
    EXPECT_EQ(pColumn->GetAt(1), CString("d"));
    EXPECT_EQ(pColumn->GetAt(2), CString());
    EXPECT_EQ(reader.GetCell(0, 7), CString());
}

TEST_F(CsvFileTest, EmptyLinesOnly_CountAsRowsOfAColumnMadeOnDemand)
{
    CCsvFile reader;
    ParseText(reader, "\n\n\n");
    EXPECT_EQ(reader.GetMaxRows(), 0);
    EXPECT_EQ(reader.GetColumnLength(0), 3);
    EXPECT_EQ(reader.GetMaxRows(), 3);
}

TEST_F(CsvFileTest, EmptyFile_HasNoColumnToMake)
{
    CCsvFile reader;
    ParseText(reader, "");
    EXPECT_EQ(reader.GetColumn(0), nullptr);
    EXPECT_EQ(reader.GetColumnLength(0), 0);
    EXPECT_EQ(reader.GetCell(0, 0), CString());
    EXPECT_EQ(reader.GetColumnCount(), 0);
}

// A reader whose disk fails after the first block.
class CFailingCsvFile : public CCsvFile {
protected:
    ssize_t ReadRaw(void* pBuffer, std::size_t nCount) override
    {
        if (m_bFailed) {
            errno = EIO;
            return -1;
        }
        m_bFailed = true;
        return CCsvFile::ReadRaw(pBuffer, nCount);
    }

private:
    bool m_bFailed = false;
};

TEST_F(CsvFileTest, Parse_WhenAReadFails_ThrowsTheSystemsReasonAndClearsAfterwards)
{
    CFailingCsvFile reader;
    const std::string strPath = m_dir.WriteFile("words.csv", "a,b\nc,d\n");
    ASSERT_TRUE(reader.Open(strPath.c_str(), 0));
    try {
        reader.Parse();
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, EIO);
        EXPECT_EQ(e.m_strFileName, CString(strPath));
    }
    reader.Clear();
    EXPECT_EQ(reader.GetColumnCount(), 0);
    EXPECT_EQ(reader.GetMaxRows(), 0);
}

// 100 000 columns over 100 001 rows would be 10^10 cells if every cell were kept.
TEST_F(CsvFileTest, Parse_WideFirstLineOverManyRows_KeepsEveryResultInBoundedMemory)
{
    constexpr int kCommas = 100000;
    constexpr int kShortLines = 100000;
    std::string strText = "first" + std::string(kCommas, ',') + "last\n";
    for (int i = 0; i < kShortLines; ++i) {
        const std::string n = std::to_string(i);
        strText += "w" + n + "\n";
    }
    const std::string strPath = m_dir.WriteFile("wide.csv", strText);

    const long nBefore = PeakResidentKilobytes();
    CCsvFile reader;
    ASSERT_TRUE(reader.Open(strPath.c_str(), 0));
    reader.Parse();
    EXPECT_EQ(reader.GetColumnCount(), kCommas + 1);
    EXPECT_EQ(reader.GetMaxRows(), kShortLines + 1);
    EXPECT_EQ(reader.GetColumnLength(kCommas), kShortLines + 1);
    EXPECT_EQ(reader.GetCell(0, 0), CString("first"));
    EXPECT_EQ(reader.GetCell(kCommas, 0), CString("last"));
    EXPECT_EQ(reader.GetCell(kCommas / 2, 0), CString());
    EXPECT_EQ(reader.GetCell(0, kShortLines), CString("w99999"));
    EXPECT_EQ(reader.GetCell(kCommas, kShortLines), CString());
    for (int nColumn = 0; nColumn <= kCommas; ++nColumn)
        ASSERT_EQ(reader.GetColumnLength(nColumn), kShortLines + 1);
    EXPECT_LT(PeakResidentKilobytes() - nBefore, 64L * 1024) << "kilobytes of peak growth";
}

} // namespace
