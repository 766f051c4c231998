/*
 * Tests WorkbookReader on OpenDocument spreadsheets, with cells addressed from 1, row first. Two
 * tests build a workbook, turn it into .ods with the external ssconvert tool, and check what the
 * reader returns. The third test builds .ods archives by hand from a mimetype entry and a
 * content.xml wrapped around table-row fragments, zipped by the test XlsxWriter helper. It covers
 * repeat counts and each kind of refusal, and every refused file listed must raise an
 * EWorkbookError whose message starts with the file name and a colon.
 */
#include "app/import/OdsContent.h"
#include "app/import/WorkbookReader.h"
#include "tests/support/XlsxWriter.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>

using namespace tovren;
using import::EWorkbookError;
using import::SheetData;
using import::WorkbookReader;

namespace {

// Records a test failure instead of stopping when the file cannot be opened or is written short,
// and returns the path either way so it can be handed straight to the reader.
QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

/// Converts @p source to an .ods file beside it with the spreadsheet program's own converter;
/// empty when it failed.
QString convertToOds(const QString &source)
{
    // Only the last extension is replaced, so 名单.gnumeric becomes 名单.ods in the same folder.
    const QString target = source.section(u'.', 0, -2) + QStringLiteral(".ods");
    QProcess converter;
    // Merging the two channels lets the failure report show the converter's error output together
    // with its normal output.
    converter.setProcessChannelMode(QProcess::MergedChannels);
    converter.start(QStringLiteral("ssconvert"), {source, target});
    // A wait longer than 60 seconds, a non-zero exit code or a missing output file all count as
    // failure; the empty return then makes the caller's ASSERT end the test.
    if (!converter.waitForFinished(60000) || converter.exitCode() != 0 || !QFile::exists(target)) {
        ADD_FAILURE() << "ssconvert failed: " << converter.readAll().toStdString();
        return {};
    }
    return target;
}

// This has to be a macro because GTEST_SKIP returns from the test body it is expanded in, and a
// helper function could not do that.
#define REQUIRE_SSCONVERT()                                                                        \
    if (QStandardPaths::findExecutable(QStringLiteral("ssconvert")).isEmpty())                     \
    GTEST_SKIP() << "ssconvert (package gnumeric) not installed; skipping .ods files it writes"

/// A workbook in the converter's own XML: a merge over A3:B3, a hidden third row, a date and a
/// number with formats, leading and doubled spaces, a long whole number, and a second sheet.
const char *const kGnumericWorkbook = R"(<?xml version="1.0" encoding="UTF-8"?>
<gnm:Workbook xmlns:gnm="http://www.gnumeric.org/v10.dtd">
  <gnm:SheetNameIndex><gnm:SheetName>名单</gnm:SheetName><gnm:SheetName>备注</gnm:SheetName></gnm:SheetNameIndex>
  <gnm:Sheets>
    <gnm:Sheet>
      <gnm:Name>名单</gnm:Name>
      <gnm:MaxCol>3</gnm:MaxCol><gnm:MaxRow>5</gnm:MaxRow>
      <gnm:Rows DefaultSizePts="12.75"><gnm:RowInfo No="2" Unit="12.75" Hidden="1"/></gnm:Rows>
      <gnm:Cells>
        <gnm:Cell Row="0" Col="0" ValueType="60">Name</gnm:Cell>
        <gnm:Cell Row="0" Col="1" ValueType="60">Birth</gnm:Cell>
        <gnm:Cell Row="0" Col="2" ValueType="60">Score</gnm:Cell>
        <gnm:Cell Row="1" Col="0" ValueType="60">  欧阳  娜</gnm:Cell>
        <gnm:Cell Row="1" Col="1" ValueType="40" ValueFormat="yyyy/m/d">32207</gnm:Cell>
        <gnm:Cell Row="1" Col="2" ValueType="40" ValueFormat="0.00">1234.5</gnm:Cell>
        <gnm:Cell Row="2" Col="0" ValueType="60">合并</gnm:Cell>
        <gnm:Cell Row="2" Col="2" ValueType="60">藏</gnm:Cell>
        <gnm:Cell Row="4" Col="0" ValueType="60">&lt;末&gt;&amp;</gnm:Cell>
        <gnm:Cell Row="4" Col="1" ValueType="40">2020010001</gnm:Cell>
      </gnm:Cells>
      <gnm:MergedRegions><gnm:Merge>A3:B3</gnm:Merge></gnm:MergedRegions>
    </gnm:Sheet>
    <gnm:Sheet>
      <gnm:Name>备注</gnm:Name>
      <gnm:Cells><gnm:Cell Row="7" Col="5" ValueType="60">第二张</gnm:Cell></gnm:Cells>
    </gnm:Sheet>
  </gnm:Sheets>
</gnm:Workbook>
)";

/// The content of an .ods file whose first sheet has @p rows (table:table-row elements).
QByteArray contentOf(const QByteArray &rows)
{
    // Declares 16384 columns, the sheet maximum; the tests below still expect columnCount to
    // follow only the cells that hold text, not this declaration.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<office:document-content "
           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
           " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
           " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
           "<office:body><office:spreadsheet><table:table table:name=\"名单\">"
           "<table:table-column table:number-columns-repeated=\"16384\"/>" +
           rows + "</table:table></office:spreadsheet></office:body></office:document-content>";
}

QByteArray odsOf(const QByteArray &rows, const QByteArray &content = {})
{
    // A non-empty @p content replaces the generated content.xml, so a test can supply a document
    // that is not built from rows.
    return test::XlsxWriter::zipOf({
        {QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
        {QStringLiteral("content.xml"), content.isEmpty() ? contentOf(rows) : content},
    });
}

QByteArray cell(const char *text, const char *repeat = "1")
{
    // The repeat count and the text are pasted in unescaped, which lets tests feed negative or
    // huge counts.
    return QByteArray("<table:table-cell table:number-columns-repeated=\"") + repeat +
           "\" office:value-type=\"string\"><text:p>" + text + "</text:p></table:table-cell>";
}

} // namespace

TEST(OdsReader, ReadsWhatTheSpreadsheetProgramShows)
{
    REQUIRE_SSCONVERT();
    QTemporaryDir temp;
    const QString ods =
        convertToOds(writeFile(temp.filePath(QStringLiteral("名单.gnumeric")), kGnumericWorkbook));
    ASSERT_FALSE(ods.isEmpty());

    const SheetData sheet = WorkbookReader::read(ods);
    // The last cell sits in 0-based row 4, so there are five rows, and the empty fourth row still
    // counts.
    EXPECT_EQ(sheet.rowCount(), 5) << "the empty rows the program writes to its last row";
    EXPECT_EQ(sheet.columnCount(), 3);
    EXPECT_EQ(sheet.cellText(1, 2), QStringLiteral("Birth"));
    EXPECT_EQ(sheet.cellText(2, 1), QStringLiteral("  欧阳  娜")) << "spaces kept as typed";
    // The date serial 32207 with format yyyy/m/d must come back as the formatted text 1988/3/5,
    // not as the serial number.
    EXPECT_EQ(sheet.cellText(2, 2), QStringLiteral("1988/3/5")) << "the date as shown";
    EXPECT_EQ(sheet.cellText(2, 3), QStringLiteral("1234.50")) << "the number as shown";
    EXPECT_EQ(sheet.cellText(3, 1), QStringLiteral("合并"));
    // B3 lies under the A3:B3 merge and reads as empty.
    EXPECT_EQ(sheet.cellText(3, 2), QString()) << "the cell under the merge";
    EXPECT_EQ(sheet.cellText(3, 3), QStringLiteral("藏")) << "a hidden row is still read";
    EXPECT_EQ(sheet.cellText(4, 1), QString());
    EXPECT_EQ(sheet.cellText(5, 1), QStringLiteral("<末>&"));
    // The full digits are expected even though the narrow column displays the number in exponent
    // form.
    EXPECT_EQ(sheet.cellText(5, 2), QStringLiteral("2020010001"))
        << "a student number the program shows as 2.02E+09 in its narrow column";
    // The first sheet holds ten cells (3 + 3 + 2 + 2 by row); the second sheet's cell at row 8,
    // column 6 neither counts nor widens the result.
    EXPECT_EQ(sheet.storedCellCount(), 10) << "only the first sheet";
}

TEST(OdsReader, ReadsAConvertedXlsxLikeTheXlsxItself)
{
    REQUIRE_SSCONVERT();
    QTemporaryDir temp;
    test::XlsxWriter writer;
    // Texts, whole and fractional numbers; dates the converter shows from its own XML above.
    const QStringList header{QStringLiteral("姓名"), QStringLiteral("学生学号"),
                             QStringLiteral("BirthMonth"), QStringLiteral("备注")};
    // The header goes in row 1, columns 1 to 4, because the writer's setters are 1-based.
    for (int column = 1; column <= header.size(); ++column)
        writer.setText(1, column, header[column - 1]);
    // Data goes in rows 2, 5, …, 38, leaving two empty rows between each, and both readers must
    // treat these gaps the same way.
    for (int row = 2; row <= 40; row += 3) {
        writer.setText(row, 1, QStringLiteral("学生%1").arg(row));
        writer.setNumber(row, 2, 2020010000 + row);
        // row % 12 + 0.5 gives fractions such as 2.5 for row 2, so fractional numbers are compared
        // as well as whole ones.
        writer.setNumber(row, 3, row % 12 + 0.5);
        // Only odd rows get a remark, and its angle brackets and ampersand must survive XML
        // escaping in both formats.
        if (row % 2)
            writer.setText(row, 4, QStringLiteral("<备注 %1>&").arg(row));
    }
    const QString xlsx = temp.filePath(QStringLiteral("名单.xlsx"));
    ASSERT_TRUE(writer.save(xlsx));
    const QString ods = convertToOds(xlsx);
    ASSERT_FALSE(ods.isEmpty());

    // What the reader makes of the .xlsx is the reference, compared cell by cell with the
    // converted file.
    const SheetData expected = WorkbookReader::read(xlsx);
    const SheetData sheet = WorkbookReader::read(ods);
    ASSERT_EQ(sheet.rowCount(), expected.rowCount());
    ASSERT_EQ(sheet.columnCount(), expected.columnCount());
    EXPECT_EQ(sheet.storedCellCount(), expected.storedCellCount());
    for (int row = 1; row <= expected.rowCount(); ++row) {
        for (int column = 1; column <= expected.columnCount(); ++column)
            EXPECT_EQ(sheet.cellText(row, column), expected.cellText(row, column))
                << "row " << row << " column " << column;
    }
}

TEST(OdsReader, RepeatedRunsCostTheirValuesAndAbsurdOnesAreRefused)
{
    // Millions of repeated empty cells, then values repeated across columns and rows.
    const QByteArray rows =
        "<table:table-row>" + cell("姓名") + cell("性别") + "</table:table-row>" +
        "<table:table-row table:number-rows-repeated=\"1000000\">"
        "<table:table-cell table:number-columns-repeated=\"16384\"/></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"3\">"
        "<table:covered-table-cell table:number-columns-repeated=\"2\"><text:p>藏</text:p>"
        "</table:covered-table-cell>" +
        cell("同", "4") + "<table:table-cell table:number-columns-repeated=\"16378\"/>" +
        "</table:table-row>"
        "<table:table-row "
        "table:number-rows-repeated=\"48572\"><table:table-cell/></table:table-row>";
    QTemporaryDir temp;
    // The row counts add up to 1 + 1000000 + 3 + 48572 = 1048576, and the third group's columns to
    // 2 + 4 + 16378 = 16384, exactly the sheet limits; the trailing empty runs must be accepted
    // without counting toward the result.
    const SheetData sheet =
        WorkbookReader::read(writeFile(temp.filePath(QStringLiteral("重复.ods")), odsOf(rows)));
    // Rows 1000002 to 1000004 hold the repeated text, and the 48572 empty rows after them are not
    // counted.
    EXPECT_EQ(sheet.rowCount(), 1'000'004);
    EXPECT_EQ(sheet.columnCount(), 6);
    // Two header cells plus four cells in each of three repeated rows; the covered cells store
    // nothing.
    EXPECT_EQ(sheet.storedCellCount(), 2 + 3 * 4);
    EXPECT_EQ(sheet.cellText(1'000'002, 2), QString()) << "a covered cell shows nothing";
    EXPECT_EQ(sheet.cellText(1'000'004, 6), QStringLiteral("同"));
    EXPECT_EQ(sheet.cellText(1'000'001, 3), QString());

    // An ID-card number stored as a number and shown in exponent form keeps all 18 digits.
    const QByteArray idCard =
        odsOf("<table:table-row><table:table-cell office:value-type=\"float\" "
              "office:value=\"110101199203033456\"><text:p>1.10E+17</text:p></table:table-cell>"
              "</table:table-row>");
    // The float cell's office:value holds all 18 digits while its displayed text is 1.10E+17, and
    // the reader must return the full value.
    EXPECT_EQ(WorkbookReader::read(writeFile(temp.filePath(QStringLiteral("身份证.ods")), idCard))
                  .cellText(1, 1),
              QStringLiteral("110101199203033456"));

    // A well-formed archive whose last 30 bytes are cut off to make the first bad file.
    const QByteArray good = odsOf("<table:table-row>" + cell("姓名") + "</table:table-row>");
    // Each entry is a file name, its bytes, and a fragment the message must contain. cells.ods
    // asks for 100000 × 11 = 1100000 cells and spaces.ods for 100 × 30000 = 3000000 spaces, both
    // within the row and column limits, so other totals must refuse them. empty.ods renames every
    // table element so that no sheet is left.
    const QList<std::tuple<QString, QByteArray, QString>> bad{
        {QStringLiteral("cut.ods"), good.left(good.size() - 30), QStringLiteral("压缩包已损坏")},
        {QStringLiteral("xml.ods"), odsOf("<table:table-row>" + cell("姓名") + "</table:tab"),
         QStringLiteral("XML 已损坏")},
        {QStringLiteral("rows.ods"),
         odsOf("<table:table-row table:number-rows-repeated=\"2000000000\"/>"),
         QStringLiteral("超出了工作表最多的 1048576 行")},
        {QStringLiteral("columns.ods"),
         odsOf("<table:table-row>" + cell("x", "5000000") + "</table:table-row>"),
         QStringLiteral("超出了工作表最多的 16384 列")},
        {QStringLiteral("count.ods"),
         odsOf("<table:table-row>" + cell("x", "-3") + "</table:table-row>"),
         QStringLiteral("重复次数 \"-3\" 无效")},
        {QStringLiteral("cells.ods"),
         odsOf("<table:table-row table:number-rows-repeated=\"100000\">" + cell("x", "11") +
               "</table:table-row>"),
         QStringLiteral("工作表太大")},
        {QStringLiteral("spaces.ods"),
         odsOf("<table:table-row>" +
               QByteArray("<table:table-cell><text:p><text:s text:c=\"30000\"/></text:p>"
                          "</table:table-cell>")
                   .repeated(100) +
               "</table:table-row>"),
         QStringLiteral("空格多得不合理")},
        {QStringLiteral("text.odt"),
         test::XlsxWriter::zipOf(
             {{QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.text"},
              {QStringLiteral("content.xml"), "<x/>"}}),
         QStringLiteral("不是电子表格")},
        {QStringLiteral("empty.ods"),
         odsOf({}, contentOf({}).replace("table:table", "table:tableau")),
         QStringLiteral("工作簿中没有工作表")},
    };
    // Reading any of these without an exception counts as a failure.
    for (const auto &[name, bytes, reason] : bad) {
        try {
            WorkbookReader::read(writeFile(temp.filePath(name), bytes));
            ADD_FAILURE() << name.toStdString() << " was read";
        } catch (const EWorkbookError &error) {
            EXPECT_TRUE(error.message().startsWith(name + QStringLiteral(": ")) &&
                        error.message().contains(reason))
                << error.message().toStdString();
        }
    }
}
