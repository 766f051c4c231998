/*
 * Tests SpreadsheetImport, which writes a sheet's rows into the graduates table through the browse
 * query that the grid shows, on both backends. Sheets are built from tab-separated lines with the
 * header first, and each run returns a summary of rows added, skipped or updated. A callback after
 * each row counts the chances the window gets to repaint. The tests cover header matching by field
 * name and by office wording, filling in birth parts, duplicates found by student or card number,
 * and a refused import leaving both the store and the grid unchanged.
 */
#include "app/import/SpreadsheetImport.h"

#include "app/db/DatabaseError.h"
#include "app/db/DbQuery.h"
#include "app/import/WorkbookReader.h"
#include "tests/support/Fixtures.h"
#include "tests/support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace tovren;

class SpreadsheetImport : public test::StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        if (IsSkipped())
            return;
        // The importer writes through this browse query, and at() reads back from it.
        query = openBrowse();
    }

    /// Rows of tab-separated cells, the first being the header.
    static import::SheetData sheetOf(const QStringList &lines)
    {
        import::SheetData::Builder builder;
        // Cells are placed from 1, so the header becomes row 1; split keeps empty pieces, so a
        // blank between two tabs is an empty cell in that column.
        for (int row = 0; row < lines.size(); ++row) {
            const QStringList cells = lines[row].split(u'\t');
            for (int column = 0; column < cells.size(); ++column)
                builder.set(row + 1, column + 1, cells[column]);
        }
        return builder.build();
    }

    qsizetype importLines(const QStringList &lines)
    {
        // Answers Add for any duplicates and returns only the number of rows added.
        return importWith(lines, import::DuplicateRows::Add).added;
    }

    /// Imports @p lines, answering @p duplicates; @p duplicateRows receives the count found.
    tovren::import::ImportSummary importWith(const QStringList &lines,
                                             import::DuplicateRows duplicates,
                                             qsizetype *duplicateRows = nullptr)
    {
        const import::SheetData sheet = sheetOf(lines);
        // Counted in yields; the tests expect one call per data row.
        const auto countYield = [this] { ++yields; };
        import::SpreadsheetImport importer(*query, sheet, QStringLiteral("名单.xlsx"), countYield);
        // duplicateRows is read before run, so it reflects the store as it stood before this
        // import.
        if (duplicateRows)
            *duplicateRows = importer.duplicateRows();
        return importer.run(duplicates);
    }

    /// A cell of the grid's record with key @p id, wherever the snapshot holds it.
    QString ofRecord(qlonglong id, const char *column)
    {
        // Searches the snapshot by the ID field rather than by position, and returns <missing>
        // when no record has that ID.
        const int key = query->fieldByName(QStringLiteral("ID")).index();
        for (qsizetype row = 0; row < query->recordCount(); ++row) {
            if (query->cellValue(row, key).toLongLong() == id)
                return at(row, column);
        }
        return QStringLiteral("<missing>");
    }

    void addGraduate(const char *studentNumber, const char *cardNumber, const char *name,
                     const char *sex)
    {
        // Appends and posts through the grid's query, so the graduate is stored and shown just
        // like a row typed by hand.
        query->append();
        query->fieldByName(QStringLiteral("StudID")).setAsString(QString::fromUtf8(studentNumber));
        query->fieldByName(QStringLiteral("CardID")).setAsString(QString::fromUtf8(cardNumber));
        query->fieldByName(QStringLiteral("Name")).setAsString(QString::fromUtf8(name));
        query->fieldByName(QStringLiteral("Sex")).setAsString(QString::fromUtf8(sex));
        query->post();
    }

    QString at(qsizetype row, const char *column)
    {
        return query->cellText(row, query->fieldByName(QString::fromUtf8(column)).index());
    }

    // Reopened by tests that add a column, so it sees the new field.
    std::unique_ptr<db::TDbQuery> query;
    // Accumulates over every import in one test.
    int yields = 0;
};

TEST_P(SpreadsheetImport, MatchesHeadersIgnoringCaseAndIgnoresUnknownColumns)
{
    // studid and NAME match fields despite their case, 备注 matches none and is dropped, and 𠀀
    // checks a character outside the basic plane.
    EXPECT_EQ(importLines({QStringLiteral("studid\tNAME\t备注\tSex"),
                           QStringLiteral("0601\t王𠀀明\t不导入\t男"),
                           QStringLiteral("0602\t李娜\tx\t女")}),
              2);
    EXPECT_EQ(yields, 2) << "the window gets to paint after every row";
    EXPECT_EQ(storedCount(), 2);
    EXPECT_EQ(at(0, "StudID"), QStringLiteral("0601"));
    EXPECT_EQ(at(0, "Name"), QStringLiteral("王𠀀明"));
    EXPECT_EQ(at(1, "Sex"), QStringLiteral("女"));
}

TEST_P(SpreadsheetImport, OfficeWordingsOfTitlesFeedTheirFieldsSoKeysAreFound)
{
    addGraduate("0601", "110105199001011234", "王明", "男");
    // 学号 maps to StudID, so 0601 finds the graduate added above; the spaced 生 日 and 户籍 with a
    // full-width space map to Birth and HuJi, and 其他 to Other.
    qsizetype duplicates = 0;
    import::ImportSummary summary =
        importWith({QStringLiteral("学号\t身份证号码\t姓名\t 生 日 \t性别\t户籍　所在地\t其他"),
                    QStringLiteral("0601\t\t王明明\t1990/1/1\t男\t北京\t"),
                    QStringLiteral("0602\t 110105199202021111 \t李娜\t1992-02-02\t女\t天津\t插班")},
                   import::DuplicateRows::Skip, &duplicates);
    EXPECT_EQ(duplicates, 1) << "学号 is the student number the stored graduate is found by";
    EXPECT_EQ(summary.added, 1);
    EXPECT_EQ(summary.text(), QStringLiteral("导入完成。增加新数据: 1\n跳过已有记录: 1"));
    // The spaces around the card number are not stored.
    EXPECT_EQ(storedText(QStringLiteral("CardID"), 2), QStringLiteral("110105199202021111"));
    EXPECT_EQ(storedText(QStringLiteral("Name"), 2), QStringLiteral("李娜"));
    EXPECT_EQ(storedText(QStringLiteral("Birth"), 2), QStringLiteral("1992-02-02"));
    // The date alone fills the certificate's year, month and day.
    EXPECT_EQ(storedText(QStringLiteral("BirthYear"), 2), QStringLiteral("1992"));
    EXPECT_EQ(storedText(QStringLiteral("BirthMonth"), 2), QStringLiteral("02"));
    EXPECT_EQ(storedText(QStringLiteral("BirthDay"), 2), QStringLiteral("02"));
    EXPECT_EQ(storedText(QStringLiteral("HuJi"), 2), QStringLiteral("天津"));
    EXPECT_EQ(storedText(QStringLiteral("Other"), 2), QStringLiteral("插班"));

    // The card number now identifies record 2, so Update renames that graduate.
    importWith({QStringLiteral("身份证号\t姓名"), QStringLiteral("110105199202021111\t李娜娜")},
               import::DuplicateRows::Update, &duplicates);
    EXPECT_EQ(duplicates, 1) << "身份证号 is the ID-card number";
    EXPECT_EQ(storedText(QStringLiteral("Name"), 2), QStringLiteral("李娜娜"));
    // A list keyed by its office wording alone names its graduates too.
    importWith({QStringLiteral("学号\t性别"), QStringLiteral("0601\t女")},
               import::DuplicateRows::Update, &duplicates);
    EXPECT_EQ(duplicates, 1);
    EXPECT_EQ(storedText(QStringLiteral("Sex"), 1), QStringLiteral("女"));

    // A store that has a column of that very name keeps getting it.
    connection->addTextColumn(QStringLiteral("info"), QStringLiteral("学号"));
    query->close();
    query->open();
    EXPECT_EQ(importLines({QStringLiteral("学号\tName"), QStringLiteral("A-7\t丙")}), 1);
    EXPECT_EQ(storedText(QStringLiteral("学号"), 3), QStringLiteral("A-7"));
    EXPECT_EQ(storedText(QStringLiteral("StudID"), 3), QString());
}

TEST_P(SpreadsheetImport, DerivesEmptyBirthPartsPaddedOnlyWhenBirthComesFirst)
{
    // Row 1 yields the padded parts 1988, 03 and 05; row 2 keeps its given month 3; row 3 is all
    // blank; row 4's Birth cannot be converted.
    importLines({QStringLiteral("Birth\tBirthYear\tBirthMonth\tBirthDay\tName"),
                 QStringLiteral("1988/3/5\t\t\t\t甲"), QStringLiteral("1988-03-05\t\t3\t\t乙"),
                 QStringLiteral("\t\t\t\t"), QStringLiteral("不详\t\t\t\t丁")});
    EXPECT_EQ(at(0, "BirthYear"), QStringLiteral("1988"));
    EXPECT_EQ(at(0, "BirthMonth"), QStringLiteral("03"));
    EXPECT_EQ(at(0, "BirthDay"), QStringLiteral("05"));
    EXPECT_EQ(at(1, "BirthMonth"), QStringLiteral("3")) << "a given part is stored as given";
    // Index 3 is the 不详 row, whose BirthDay stays null.
    EXPECT_TRUE(
        query->cellValue(3, query->fieldByName(QStringLiteral("BirthDay")).index()).isNull())
        << "an unconvertible birth date leaves the part unset";
    EXPECT_EQ(storedCount(), 4) << "a blank row still becomes a record";

    // BirthMonth comes before Birth in this header, so the month is not derived from the date.
    importLines({QStringLiteral("BirthMonth\tBirth\tName"), QStringLiteral("\t1990/1/2\t戊")});
    EXPECT_EQ(at(4, "BirthMonth"), QString()) << "Birth to the right is not seen yet";
}

TEST_P(SpreadsheetImport, HeaderOnlySheetAddsNothingAndUnknownHeadersAreRefused)
{
    // A header with no data rows adds nothing and raises no error.
    EXPECT_EQ(importLines({QStringLiteral("Name\tSex")}), 0);
    try {
        // Neither header names a field, so the import throws, naming the file and listing the
        // headers separated by commas.
        importLines({QStringLiteral("班级\t名次"), QStringLiteral("一班\t1")});
        FAIL() << "a sheet whose headers name no field was imported";
    } catch (const db::EDatabaseError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("名单.xlsx")))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(QStringLiteral("班级, 名次")))
            << error.message().toStdString();
    }
    EXPECT_EQ(storedCount(), 0);
}

TEST_P(SpreadsheetImport, RowsAlreadyStoredAreSkippedUpdatedOrAddedAsChosen)
{
    addGraduate("0601", "110105199001011234", "王明", "男");
    addGraduate("0602", "11010519900202567X", "李娜", "女");
    // Chinese column titles as headers; one unknown header and one data column without header.
    const QStringList sheet{
        QStringLiteral("学生学号\t身份证\t姓名\t备注\t\tsex"),
        QStringLiteral("0601\t\t王明明\t转学\t\t"),               // same StudID as 王明
        QStringLiteral("\t11010519900202567x\t李娜娜\t\t多余\t"), // same CardID as 李娜
        QStringLiteral("0604\t110105199003033333\t张三\t\t\t男"), // new
        QStringLiteral(" 0604 \t\t张三\t\t\t男"),                 // same as the row before
    };

    // With Skip, the first row matches by StudID, the second by CardID despite its lower-case x,
    // and the fourth matches the third once trimmed, giving 3 duplicates, 1 added and 3 skipped.
    qsizetype duplicates = 0;
    import::ImportSummary summary = importWith(sheet, import::DuplicateRows::Skip, &duplicates);
    EXPECT_EQ(duplicates, 3);
    EXPECT_EQ(summary.added, 1);
    EXPECT_EQ(summary.skipped, 3);
    // The summary names the unknown header, and the headerless fifth column by its position.
    EXPECT_EQ(summary.text(), QStringLiteral("导入完成。增加新数据: 1\n跳过已有记录: 3\n"
                                             "以下列没有对应的字段, 没有导入: 备注, 第 5 列"));
    EXPECT_EQ(storedCount(), 3);
    EXPECT_EQ(storedText(QStringLiteral("Name"), 1), QStringLiteral("王明"));
    EXPECT_EQ(storedText(QStringLiteral("Sex"), 3), QStringLiteral("男"));

    // Under Update, the last two rows now find the 0604 record stored by the Skip run, so all four
    // rows are duplicates and all four update.
    summary = importWith(sheet, import::DuplicateRows::Update, &duplicates);
    EXPECT_EQ(duplicates, 4);
    EXPECT_EQ(summary.updated, 4);
    EXPECT_EQ(summary.added, 0);
    EXPECT_EQ(storedCount(), 3);
    EXPECT_EQ(ofRecord(1, "Name"), QStringLiteral("王明明")) << "the grid shows the update";
    // The first row's blank Sex cell does not overwrite the stored 男.
    EXPECT_EQ(ofRecord(1, "Sex"), QStringLiteral("男")) << "a blank cell keeps what was stored";
    EXPECT_EQ(storedText(QStringLiteral("Name"), 2), QStringLiteral("李娜娜"));
    // The match by card number leaves StudID 0602 alone, because that cell in the sheet is blank.
    EXPECT_EQ(storedText(QStringLiteral("StudID"), 2), QStringLiteral("0602"));

    // Add stores all four rows regardless of matches, giving 3 + 4 = 7 records; four yields per
    // run over three runs make 12.
    summary = importWith(sheet, import::DuplicateRows::Add, &duplicates);
    EXPECT_EQ(summary.added, 4);
    EXPECT_EQ(storedCount(), 7);
    EXPECT_EQ(yields, 12);
}

TEST_P(SpreadsheetImport, AnImportStoresAllItsRowsOrNone)
{
    addGraduate("0601", "110105199001011234", "王明", "男");
    // Returns the refusal message, or <imported> when nothing was thrown.
    const auto refusal = [this](const QStringList &lines) {
        try {
            importLines(lines);
        } catch (const db::EDatabaseError &error) {
            return error.message();
        }
        return QStringLiteral("<imported>");
    };
    // A bad cell half-way: the rows before it are not left behind.
    QString message = refusal({QStringLiteral("Name\tID"), QStringLiteral("甲\t"),
                               QStringLiteral("乙\tabc"), QStringLiteral("丙\t")});
    // The third sheet row holds abc in the ID column, and the row before it must not remain,
    // leaving only the graduate added above.
    EXPECT_TRUE(message.contains(QStringLiteral("名单.xlsx"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("第 3 行第 2 列"))) << message.toStdString();
    EXPECT_EQ(storedCount(), 1);
    // The grid's snapshot is rolled back as well: one row, in Browse state, with its controls not
    // disabled.
    EXPECT_EQ(query->recordCount(), 1) << "the grid shows no row the store has not";
    EXPECT_EQ(query->state(), db::DataSetState::Browse);
    EXPECT_FALSE(query->controlsDisabled());

    // A list of something else that shares the title 编号 (ID) with the table.
    message = refusal({QStringLiteral("编号\t名称\t功率"), QStringLiteral("9901\t冰箱\t120"),
                       QStringLiteral("平均值\t\t")});
    // Only 编号 matches a field, and the refusal lists all three headers as not being a graduate
    // list's columns.
    EXPECT_TRUE(message.startsWith(QStringLiteral("这个工作簿里没有毕业生名单的列: ")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("编号, 名称, 功率"))) << message.toStdString();

    // Numbers the store has given out already, or that the sheet repeats, are named by row.
    const QString taken = query->fieldByName(QStringLiteral("ID")).asString();
    message = refusal({QStringLiteral("ID\tName"), QStringLiteral("500\t甲"),
                       taken + QStringLiteral("\t乙"), QStringLiteral("500\t丙")});
    // Row 3 reuses an ID the store already holds and row 4 repeats row 2's 500, so both rows are
    // named in one message and nothing is stored.
    EXPECT_TRUE(message.contains(QStringLiteral("第 3, 4 行的编号"))) << message.toStdString();
    EXPECT_EQ(storedCount(), 1);

    // An unused ID is kept as given, so the record is then found under 500.
    EXPECT_EQ(importLines({QStringLiteral("ID\tName"), QStringLiteral("500\t甲")}), 1)
        << "free numbers are kept as given";
    EXPECT_EQ(storedText(QStringLiteral("Name"), 500), QStringLiteral("甲"));
}

TEST_P(SpreadsheetImport, ImportsRealWorkbooksWithChineseText)
{
    TOVREN_REQUIRE_FIXTURES(dir);
    // The store learns the workbook's columns first, as an office would add them.
    for (const char *column : {"姓名", "性别", "年龄", "鞋码"})
        connection->addTextColumn(QStringLiteral("info"), QString::fromUtf8(column));
    // Reopening lets the query see the four text columns just added, which the workbook's headers
    // then feed.
    query->close();
    query->open();
    const QString path = dir + QStringLiteral("/cn_merge_test.xlsx");
    const import::SheetData sheet = import::WorkbookReader::read(path);
    import::SpreadsheetImport importer(*query, sheet, path);
    EXPECT_EQ(importer.run(import::DuplicateRows::Add).added, 3);
    EXPECT_EQ(at(0, "姓名"), QStringLiteral("张三"));
    // The decimal shoe size arrives as the text 43.22.
    EXPECT_EQ(at(2, "鞋码"), QStringLiteral("43.22"));
}

// Each test runs on SQLite and on PostgreSQL, named by backendName.
INSTANTIATE_TEST_SUITE_P(Stores, SpreadsheetImport,
                         ::testing::Values(test::Backend::Sqlite, test::Backend::PostgreSql),
                         test::backendName);
