/*
 * Runs the import and photos-import commands against a fresh SQLite store made by demo-data, then
 * reads the store back with plain SQL. It checks what each run prints and whether rows land. The
 * first test covers CSV rows whose key is already stored and which --duplicates answer handles
 * them. The second covers identity numbers that fail their checks and --accept-bad-ids. The last
 * two cover --show on ragged files and photos matched to records by file name.
 */
#include "tests/support/CommandRunner.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using tovren::test::CommandRun;
using tovren::test::runCommand;

namespace {

/// The first column of every row @p select gives on the store at @p path, joined by commas.
QString storedColumn(const QString &path, const QString &select)
{
    // Opens a throwaway connection named "peek" and returns "" when the store will not open, the
    // query fails or no row comes back.
    QStringList values;
    {
        // The database and query live in this inner block so both are destroyed before
        // removeDatabase below, which needs no live handle to the connection.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(select)) {
                while (query.next())
                    values << query.value(0).toString();
            }
        }
    }
    // Dropping the named connection lets the next call add "peek" again without Qt warning about a
    // duplicate name.
    QSqlDatabase::removeDatabase(QStringLiteral("peek"));
    // Two rows named 甲 and 乙 give "甲,乙", which is the form every comparison in these tests
    // expects.
    return values.join(u',');
}

// Writes @p text as UTF-8 so the Chinese headers and names reach the command unchanged, and
// returns the file's path inside @p dir.
QString writeCsv(const QTemporaryDir &dir, const QString &name, const QString &text)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // The QFile is closed when it goes out of scope, so the bytes are on disk before runCommand
    // reads the file.
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
    return path;
}

} // namespace

TEST(ImportCommand, RowsAlreadyStoredNeedAnAnswerAndTheSummaryNamesIgnoredColumns)
{
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("s.db"));
    const QString first =
        writeCsv(dir, QStringLiteral("a.csv"), QStringLiteral("StudID,Name\n0601,甲\n0602,乙\n"));
    // import fills a store that exists; an empty one is made first
    ASSERT_EQ(runCommand({QStringLiteral("demo-data"), QStringLiteral("--count"),
                          QStringLiteral("0"), QStringLiteral("--database"), store})
                  .code,
              0);
    // Stores 0601 甲 and 0602 乙, giving the second sheet one duplicate key (0601) and one new key
    // (0603).
    ASSERT_EQ(
        runCommand({QStringLiteral("import"), first, QStringLiteral("--database"), store}).code, 0);

    // The header 学生学号 differs from StudID, yet 0601 is still reported as a duplicate, so the
    // command matches it to the same key field. 备注 matches no field.
    const QString again =
        writeCsv(dir, QStringLiteral("补录.csv"),
                 QStringLiteral("学生学号,姓名,备注\n0601,甲甲,转入\n0603,丙,\n"));
    // An empty @p duplicates leaves the --duplicates option off entirely, which is the refused
    // case below.
    const auto import = [&](const QString &duplicates) {
        QStringList arguments{QStringLiteral("import"), again, QStringLiteral("--database"), store};
        if (!duplicates.isEmpty())
            arguments << QStringLiteral("--duplicates") << duplicates;
        return runCommand(arguments);
    };
    const QString names = QStringLiteral("SELECT Name FROM info ORDER BY ID");

    // Without an answer the command stops before writing anything, counts the one clashing row and
    // suggests the skip option.
    const CommandRun refused = import({});
    EXPECT_NE(refused.code, 0);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("补录.csv 中有 1 行")))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--duplicates skip")));
    EXPECT_EQ(storedColumn(store, names), QStringLiteral("甲,乙")) << "nothing imported";

    // "merge" is not one of the accepted answers, so the command fails and names the bad value.
    const CommandRun wrong = import(QStringLiteral("merge"));
    EXPECT_NE(wrong.code, 0);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("merge")));

    // skip adds 0603 丙 and leaves 0601 as stored, giving 1 new and 1 skipped.
    const CommandRun skipped = import(QStringLiteral("skip"));
    ASSERT_EQ(skipped.code, 0) << skipped.err.toStdString();
    EXPECT_EQ(skipped.out, QStringLiteral("导入完成。增加新数据: 1\n跳过已有记录: 1\n"
                                          "以下列没有对应的字段, 没有导入: 备注\n"));
    EXPECT_EQ(storedColumn(store, names), QStringLiteral("甲,乙,丙"));

    // Both keys now exist, since skip stored 0603, so update changes 2 rows and adds none. Only
    // 0601's name changes, to 甲甲.
    const CommandRun updated = import(QStringLiteral("update"));
    ASSERT_EQ(updated.code, 0) << updated.err.toStdString();
    EXPECT_TRUE(
        updated.out.startsWith(QStringLiteral("导入完成。增加新数据: 0\n更新已有记录: 2\n")));
    EXPECT_EQ(storedColumn(store, names), QStringLiteral("甲甲,乙,丙"));

    // add inserts both sheet rows again without matching keys, so 0601 and 0603 now each appear
    // twice, in insertion order.
    ASSERT_EQ(import(QStringLiteral("add")).code, 0);
    EXPECT_EQ(storedColumn(store, names), QStringLiteral("甲甲,乙,丙,甲甲,丙"));
}

TEST(ImportCommand, WrongIdentityNumbersAreListedAndImportedOnlyWhenAccepted)
{
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("s.db"));
    ASSERT_EQ(runCommand({QStringLiteral("demo-data"), QStringLiteral("--count"),
                          QStringLiteral("0"), QStringLiteral("--database"), store})
                  .code,
              0);
    const QString sheet = writeCsv(dir, QStringLiteral("名单.csv"),
                                   QStringLiteral("姓名,身份证,出生日期\n"
                                                  "甲,440306199003071232,1990-03-07\n"
                                                  "乙,44030619900307123200,1990-03-07\n"
                                                  "丙,11010519491231002X,1949-12-30\n"
                                                  "丁,,\n"
                                                  "戊,110105491231002,\n"
                                                  "己,440306199003071233,\n"));
    const QStringList import{QStringLiteral("import"), sheet, QStringLiteral("--database"), store};
    const QString names = QStringLiteral("SELECT Name FROM info ORDER BY ID");

    const CommandRun refused = runCommand(import);
    EXPECT_NE(refused.code, 0);
    const QStringList expected{
        QStringLiteral("第 3 行 乙 44030619900307123200: 位数不对: 20 位, 应为 18 位或 15 位"),
        QStringLiteral("第 4 行 丙 11010519491231002X: 出生日期 1949-12-30 与身份证上的 "
                       "1949-12-31 不符"),
        QStringLiteral("第 7 行 己 440306199003071233: 校验码不对: 末位应为 2")};
    for (const QString &line : expected)
        EXPECT_TRUE(refused.err.contains(line)) << refused.err.toStdString();
    // The count covers only the three listed rows, not 丁 with its empty number.
    EXPECT_TRUE(refused.err.contains(QStringLiteral("名单.csv 中有 3 行")));
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--accept-bad-ids")));
    EXPECT_FALSE(refused.err.contains(QStringLiteral("甲"))) << "a right number is not listed";
    // The store starts empty (demo-data --count 0), so a refused import leaves the name column as
    // "".
    EXPECT_EQ(storedColumn(store, names), QString()) << "nothing imported";

    // With the flag, the same three findings are printed as a warning, and all six rows are
    // imported in sheet order.
    const CommandRun accepted = runCommand(import + QStringList{"--accept-bad-ids"});
    ASSERT_EQ(accepted.code, 0) << accepted.err.toStdString();
    EXPECT_TRUE(accepted.err.startsWith(QStringLiteral("警告: "))) << accepted.err.toStdString();
    for (const QString &line : expected)
        EXPECT_TRUE(accepted.err.contains(line)) << accepted.err.toStdString();
    EXPECT_EQ(storedColumn(store, names), QStringLiteral("甲,乙,丙,丁,戊,己"));
    EXPECT_EQ(storedColumn(store, QStringLiteral("SELECT CardID FROM info WHERE Name = '乙'")),
              QStringLiteral("44030619900307123200"))
        << "kept as written";
}

TEST(ImportCommand, ShowPrintsEachRowToItsOwnLastCell)
{
    QTemporaryDir dir;
    // Rows of 3, 1 and 4 cells. Each row prints only its own cells joined by tabs, so ",,,e"
    // becomes three tabs and "e".
    const QString ragged =
        writeCsv(dir, QStringLiteral("r.csv"), QStringLiteral("a,b,c\nd\n,,,e\n"));
    // --show gets no --database, so it only reads and prints the file.
    const CommandRun shown =
        runCommand({QStringLiteral("import"), QStringLiteral("--show"), ragged});
    ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
    EXPECT_EQ(shown.out, QStringLiteral("a\tb\tc\nd\n\t\t\te\n"));

    const CommandRun missing = runCommand({QStringLiteral("import"), QStringLiteral("--show"),
                                           dir.filePath(QStringLiteral("无.csv"))});
    EXPECT_NE(missing.code, 0);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("文件不存在"))) << missing.err.toStdString();
}

TEST(ImportCommand, PhotosAreFiledByTheNumberTheirFileNamesGive)
{
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("s.db"));
    ASSERT_EQ(runCommand({QStringLiteral("demo-data"), QStringLiteral("--count"),
                          QStringLiteral("0"), QStringLiteral("--database"), store})
                  .code,
              0);
    // The card number's check letter is upper case in the table, lower case in the file name.
    const QString sheet =
        writeCsv(dir, QStringLiteral("a.csv"),
                 QStringLiteral("StudID,CardID,Name\n0601,11010519900307005X,甲\n"));
    ASSERT_EQ(
        runCommand({QStringLiteral("import"), sheet, QStringLiteral("--database"), store}).code, 0);
    const QString photos = dir.filePath(QStringLiteral("photos"));
    QDir().mkpath(photos);
    QImage image(40, 50, QImage::Format_RGB32);
    image.fill(Qt::gray);
    // The file's stem is the card number with a lower-case check letter. The stored row below
    // keeps the table's upper-case form, so the match ignores that letter's case.
    image.save(photos + QStringLiteral("/11010519900307005x.jpg"));
    const QStringList command{QStringLiteral("photos"), QStringLiteral("import"), photos,
                              QStringLiteral("--database"), store};

    // Without --key the command does not know which field the file names give and refuses, naming
    // the option.
    const CommandRun noKey = runCommand(command);
    EXPECT_NE(noKey.code, 0);
    EXPECT_TRUE(noKey.err.contains(QStringLiteral("--key"))) << noKey.err.toStdString();

    const CommandRun byCard = runCommand(command + QStringList{"--key", "CardID"});
    ASSERT_EQ(byCard.code, 0) << byCard.err.toStdString();
    EXPECT_TRUE(byCard.out.contains(QStringLiteral("存入新照片: 1"))) << byCard.out.toStdString();
    // One row whose key is the stored CardID and whose width is the image's 40 pixels.
    EXPECT_EQ(storedColumn(store, QStringLiteral("SELECT key_value || ':' || width FROM photos")),
              QStringLiteral("11010519900307005X:40"));
}
