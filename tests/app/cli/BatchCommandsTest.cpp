/*
 * Drives the program's subcommands the way a clerk types them: per-record PDF builds, overflow
 * warnings and `--strict`, exporting and printing saved prepared reports, printer calibration, and
 * the saved or restored certificate template. Each test starts from a temporary folder holding a
 * 5-graduate demo store. `execute` edits that store through a separate Qt SQLite connection before
 * a command runs. `pageCount` and `wordPlaces` read the resulting PDFs through the poppler tools.
 * Calibration offsets outlive a single command, which is why each calibrate test sets them back to
 * zero at its end. One test starts the program as a child process so that it can kill the run
 * part-way.
 */
#include "app/batch/StagingFolder.h"
#include "app/certificate/SavedCertificate.h"
#include "app/db/ConnectionSpec.h"
#include "app/db/DbConnection.h"
#include "app/demo/DemoDataWriter.h"
#include "report/engine/ComponentLookup.h"
#include "report/engine/TqxReport.h"
#include "report/model/TqxPage.h"
#include "report/model/TqxPages.h"
#include "tests/support/CommandRunner.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <signal.h>

namespace tovren {

namespace {

using test::runCommand;

class BatchCommandsTest : public ::testing::Test
{
protected:
    BatchCommandsTest()
    {
        // The connection is local to the constructor, so it is closed before any command opens the
        // same file.
        db::TDbConnection connection(db::ConnectionSpec::parse(store()));
        connection.open();
        demo::writeDemoGraduates(connection, 5, 7);
    }

    QString store() const { return dir.filePath(QStringLiteral("store.db")); }
    QString file(const QString &name) const { return dir.filePath(name); }
    QStringList pdfsIn(const QString &folder) const
    {
        return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }
    // The block makes sure `db` and `query` are destroyed before `removeDatabase`, because Qt
    // warns when a named connection is removed while still in use. The fixed connection name is
    // reused by every call.
    void execute(const QString &sql) const
    {
        {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("batch-test"));
            db.setDatabaseName(store());
            ASSERT_TRUE(db.open());
            QSqlQuery query(db);
            ASSERT_TRUE(query.exec(sql)) << sql.toStdString();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("batch-test"));
    }
    // Returns -1 when pdfinfo cannot run, takes more than 10 s, fails, or prints no "Pages:" line.
    // Otherwise it reads the text after the six characters of "Pages:" up to the line break. For
    // example, "Pages:          5" gives 5.
    int pageCount(const QString &pdf) const
    {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        if (!info.waitForFinished(10000) || info.exitCode() != 0)
            return -1;
        const QString out = QString::fromUtf8(info.readAllStandardOutput());
        const qsizetype at = out.indexOf(QStringLiteral("Pages:"));
        return at < 0 ? -1 : out.mid(at + 6).section(u'\n', 0, 0).trimmed().toInt();
    }

    QTemporaryDir dir;
};

TEST_F(BatchCommandsTest, PdfEachWritesOneFilePerRecordNamedByItsExpression)
{
    // The second record gets a slash and a character outside the Basic Multilingual Plane. The
    // slash cannot appear in a file name; the other character takes two UTF-16 units.
    execute(QStringLiteral("UPDATE info SET Name = '李/𠮷' WHERE rowid = 2"));
    const QString folder = file(QStringLiteral("每人一份"));
    const test::CommandRun named =
        runCommand({"build", "--database", store(), "--pdf-each", folder});
    ASSERT_EQ(named.code, 0) << named.err.toStdString();
    const QStringList files = pdfsIn(folder);
    ASSERT_EQ(files.size(), 5) << files.join(u' ').toStdString();
    // The files are sorted by name, so this checks the default naming on the first file: its name
    // begins with "2" and joins its parts with an underscore.
    EXPECT_TRUE(files.at(0).startsWith(QStringLiteral("2")) && files.at(0).contains(u'_'));
    // A slash cannot stand in a file name; the rare character can.
    EXPECT_TRUE(files.contains(QStringLiteral("%1_李_𠮷.pdf").arg(files.at(1).section(u'_', 0, 0))))
        << files.join(u' ').toStdString();
    EXPECT_EQ(pageCount(QDir(folder).filePath(files.at(0))), 1);
    EXPECT_TRUE(QDir(folder).entryList(QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
        << "no staging folder is left behind";

    // Records that give the same name are numbered, not overwritten.
    const QString bySex = file(QStringLiteral("by-sex"));
    const test::CommandRun clashing = runCommand(
        {"build", "--database", store(), "--pdf-each", bySex, "--name", "[Aqy.\"Sex\"]"});
    ASSERT_EQ(clashing.code, 0) << clashing.err.toStdString();
    const QStringList numbered = pdfsIn(bySex);
    EXPECT_EQ(numbered.size(), 5);
    EXPECT_TRUE(numbered.contains(QStringLiteral("男.pdf")) ||
                numbered.contains(QStringLiteral("女.pdf")));
    EXPECT_TRUE(numbered.filter(QStringLiteral("_2.pdf")).size() >= 1);

    // --count takes the first records, as for the other outputs.
    const QString firstTwo = file(QStringLiteral("first-two"));
    const test::CommandRun counted =
        runCommand({"build", "--database", store(), "--count", "2", "--pdf-each", firstTwo});
    ASSERT_EQ(counted.code, 0) << counted.err.toStdString();
    EXPECT_EQ(pdfsIn(firstTwo).size(), 2);
}

TEST_F(BatchCommandsTest, ANameThatFailsOnARecordNamesItAndWritesNothing)
{
    const QString folder = file(QStringLiteral("out"));
    const test::CommandRun failed = runCommand(
        {"build", "--database", store(), "--pdf-each", folder, "--name", "[Aqy.\"NoSuchField\"]"});
    EXPECT_NE(failed.code, 0);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("第 1 条记录"))) << failed.err.toStdString();
    EXPECT_TRUE(pdfsIn(folder).isEmpty());
}

TEST_F(BatchCommandsTest, AKilledPdfEachLeavesNoFileAndTheNextRunClearsWhatItLeft)
{
    {
        db::TDbConnection connection(db::ConnectionSpec::parse(store()));
        connection.open();
        // Adds 395 records to the fixture's 5, giving 400. That is the count the final run must
        // write, and enough work that the child process can be caught part-way.
        demo::writeDemoGraduates(connection, 395, 8); // long enough to be killed half-way
    }
    const QString folder = file(QStringLiteral("每人一份"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto staged = [&] {
        return QDir(folder).entryList({QStringLiteral(".tovren-*")},
                                      QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    };

    QProcess run;
    // The program runs as its own process, taken from the TOVREN_READER_PROGRAM environment
    // variable, because only a separate process can be killed without taking the test down with
    // it.
    run.start(qEnvironmentVariable("TOVREN_READER_PROGRAM"),
              {QStringLiteral("build"), QStringLiteral("--database"), store(),
               QStringLiteral("--pdf-each"), folder});
    ASSERT_TRUE(run.waitForStarted());
    const auto pdfsStaged = [&] {
        const QStringList folders = staged();
        return folders.isEmpty() ? 0 : pdfsIn(QDir(folder).filePath(folders.first())).size();
    };
    // Polls every 5 ms, up to 2000 times (about 10 s), until the run's hidden staging folder holds
    // at least 20 PDFs. Killing it then is certain to cut the set in half-way.
    for (int wait = 0; wait < 2000 && pdfsStaged() < 20; ++wait)
        QThread::msleep(5);
    ASSERT_GE(pdfsStaged(), 20) << "the run ended before it could be killed";
    ::kill(pid_t(run.processId()), SIGKILL);
    run.waitForFinished();
    EXPECT_TRUE(pdfsIn(folder).isEmpty()) << "a killed run left part of the set in place";
    // The killed run left exactly one staging folder and placed no PDF in the target folder
    // itself.
    ASSERT_EQ(staged().size(), 1);

    // The next run clears the killed run's staging folder, and keeps that of a run still writing.
    const QString killed = staged().first();
    // Creating a new staging folder clears the one the killed run abandoned, as the next check
    // shows. It keeps its own folder, which `removeAbandoned` then leaves alone, returning 0
    // removed.
    const app::StagingFolder live(folder);
    ASSERT_TRUE(live.isValid()) << live.errorString().toStdString();
    EXPECT_FALSE(staged().contains(killed));
    EXPECT_EQ(app::StagingFolder::removeAbandoned(folder), 0);
    EXPECT_EQ(staged().size(), 1);

    const test::CommandRun again =
        runCommand({"build", "--database", store(), "--pdf-each", folder});
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_EQ(pdfsIn(folder).size(), 400);
    // The command removes its own staging folder once done. The one still held by `live` is the
    // only one left.
    EXPECT_EQ(staged().size(), 1) << "only the live staging folder is left";
}

TEST_F(BatchCommandsTest, ValuesCutOffByTheirBoxAreListedAndStrictStopsTheBuild)
{
    const test::CommandRun fits =
        runCommand({"build", "--database", store(), "--qxp", file("fits.qxp")});
    ASSERT_EQ(fits.code, 0) << fits.err.toStdString();
    EXPECT_FALSE(fits.err.contains(QStringLiteral("警告"))) << fits.err.toStdString();

    // A longer City value on the third record is meant to overflow its box. The build must still
    // succeed, with exactly one warning.
    execute(QStringLiteral("UPDATE info SET City = '长沙市' WHERE rowid = 3"));
    const test::CommandRun warned =
        runCommand({"build", "--database", store(), "--qxp", file("warned.qxp")});
    ASSERT_EQ(warned.code, 0) << warned.err.toStdString();
    EXPECT_EQ(warned.err.count(QStringLiteral("警告")), 1) << warned.err.toStdString();
    // The record by its number and the graduate as the page shows them, and the field.
    QString graduate;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("batch-read"));
        db.setDatabaseName(store());
        ASSERT_TRUE(db.open());
        QSqlQuery query(QStringLiteral("SELECT StudID, Name FROM info WHERE rowid = 3"), db);
        ASSERT_TRUE(query.next());
        // Builds "StudID Name" from the third row, the form in which the warning is expected to
        // name the graduate.
        graduate = query.value(0).toString() + u' ' + query.value(1).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("batch-read"));
    EXPECT_TRUE(warned.err.contains(
        QStringLiteral("警告: 第 3 条记录 %1, 市县 (Memo8): \"长沙市\" 超出了框的").arg(graduate)))
        << warned.err.toStdString();

    // The prepared file is written while the pages are checked; a refused check leaves the
    // file there before untouched and no part-written one beside it.
    {
        QFile earlier(file("x.qxp"));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    // Taken before the strict run, so any temporary or part-written file it left in the folder
    // would make the two lists differ.
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files);
    const test::CommandRun strict = runCommand({"build", "--database", store(), "--strict", "--qxp",
                                                file("x.qxp"), "--pdf", file("x.pdf")});
    EXPECT_NE(strict.code, 0);
    EXPECT_FALSE(QFile::exists(file("x.pdf")));
    QFile earlier(file("x.qxp"));
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), filesBefore);
}

TEST_F(BatchCommandsTest, SavedPreparedReportsExportAndPrintLater)
{
    ASSERT_EQ(runCommand({"build", "--database", store(), "--qxp", file("batch.qxp")}).code, 0);
    const test::CommandRun exported =
        runCommand({"export", file("batch.qxp"), "--pdf", file("batch.pdf")});
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
    // Five pages, one for each record in the store.
    EXPECT_EQ(pageCount(file("batch.pdf")), 5);

    // With no printer installed the virtual printer prints into a file.
    const test::CommandRun printed =
        runCommand({"print", file("batch.qxp"), "--printer", "已撤下的打印机", "--pages", "2-3",
                    "--to-file", file("printed.pdf")});
    ASSERT_EQ(printed.code, 0) << printed.err.toStdString();
    EXPECT_TRUE(printed.err.contains(QStringLiteral("已撤下的打印机")))
        << "falls back, and says so";
    EXPECT_EQ(pageCount(file("printed.pdf")), 2);

    // A prepared file that does not exist must fail, and the error must name it.
    const test::CommandRun broken =
        runCommand({"export", file("none.qxp"), "--pdf", file("n.pdf")});
    EXPECT_NE(broken.code, 0);
    EXPECT_TRUE(broken.err.contains(QStringLiteral("none.qxp")));
}

} // namespace

} // namespace tovren

namespace tovren {

namespace {

// The top-left corner of one word on a PDF page, in points, as pdftotext reports it.
struct WordPlace
{
    double xMinPt = 0, yMinPt = 0;
};

/// Where each word of the first page of @p pdf begins, by its text.
QHash<QString, WordPlace> wordPlaces(const QString &pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-l"), QStringLiteral("1"),
                                             QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QHash<QString, WordPlace> places;
    if (!text.waitForFinished(10000))
        return places;
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re"));
    const QString html = QString::fromUtf8(text.readAllStandardOutput());
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        places.insert(m.captured(3), {m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return places;
}

// Prints the same prepared file once before and once after setting offsets, and requires every
// word to move by exactly those offsets. It also checks that the prepared file's bytes stay the
// same.
TEST_F(BatchCommandsTest, ACalibratedPrinterMovesEveryFieldByItsOffsetAndTheTemplateNotAtAll)
{
    ASSERT_EQ(runCommand({"build", "--database", store(), "--qxp", file("b.qxp")}).code, 0);
    QFile qxp(file("b.qxp"));
    ASSERT_TRUE(qxp.open(QIODevice::ReadOnly));
    const QByteArray prepared = qxp.readAll();
    qxp.close();

    ASSERT_EQ(runCommand({"print", file("b.qxp"), "--to-file", file("plain.pdf")}).code, 0);
    // An X offset of 25 is refused, and the error must state the 20 mm limit.
    const test::CommandRun refused = runCommand({"calibrate", "--offset-x", "25"});
    EXPECT_NE(refused.code, 0);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("20 毫米"))) << refused.err.toStdString();
    // A mistyped printer keeps nothing and is shown the installed ones; one still to come is
    // kept only when asked for.
    const test::CommandRun unknown =
        runCommand({"calibrate", "--printer", "无此打印机", "--offset-x", "1"});
    EXPECT_NE(unknown.code, 0);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("无此打印机"))) << unknown.err.toStdString();
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("已安装的打印机: 虚拟打印机")))
        << unknown.err.toStdString();
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("--not-installed")));
    // With `--not-installed` the offset is stored for the unknown printer. Running calibrate again
    // with no offset prints it back as 1.50 mm, which shows the setting outlives the command. The
    // last call sets it back to 0.
    const test::CommandRun later = runCommand(
        {"calibrate", "--printer", "以后的打印机", "--not-installed", "--offset-x", "1.5"});
    ASSERT_EQ(later.code, 0) << later.err.toStdString();
    const test::CommandRun kept =
        runCommand({"calibrate", "--printer", "以后的打印机", "--not-installed"});
    EXPECT_TRUE(kept.out.contains(QStringLiteral("水平偏移 1.50 毫米"))) << kept.out.toStdString();
    runCommand({"calibrate", "--printer", "以后的打印机", "--not-installed", "--offset-x", "0"});

    // Offsets of 3 mm and -2 mm for the default printer, cleared again right after the print so
    // later tests print without them.
    const test::CommandRun set = runCommand({"calibrate", "--offset-x", "3", "--offset-y", "-2"});
    ASSERT_EQ(set.code, 0) << set.err.toStdString();
    ASSERT_EQ(runCommand({"print", file("b.qxp"), "--to-file", file("moved.pdf")}).code, 0);
    runCommand({"calibrate", "--offset-x", "0", "--offset-y", "0"});

    const QHash<QString, WordPlace> plain = wordPlaces(file("plain.pdf"));
    const QHash<QString, WordPlace> moved = wordPlaces(file("moved.pdf"));
    if (plain.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    ASSERT_EQ(plain.size(), moved.size());
    // About 2.835 points per millimetre. So 3 mm becomes about 8.50 pt in x and -2 mm about -5.67
    // pt in y, each within 0.1 pt.
    constexpr double kPointsPerMm = 72 / 25.4;
    for (auto it = plain.cbegin(); it != plain.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_TRUE(moved.contains(it.key()));
        EXPECT_NEAR(moved[it.key()].xMinPt - it->xMinPt, 3 * kPointsPerMm, 0.1);
        EXPECT_NEAR(moved[it.key()].yMinPt - it->yMinPt, -2 * kPointsPerMm, 0.1);
    }
    ASSERT_TRUE(qxp.open(QIODevice::ReadOnly));
    EXPECT_EQ(qxp.readAll(), prepared) << "the prepared pages are not calibrated";
}

} // namespace

} // namespace tovren

namespace tovren {

namespace {

TEST_F(BatchCommandsTest, TheCertificateSavedFromTheDesignerIsReadAtTheNextStartUntilRestored)
{
    // The clerk moves the name 50 pixels right and saves the certificate beside the store.
    const QString saved = file(QStringLiteral("证书.qxf"));
    {
        engine::TqxComponentRegistry registry;
        // The report has no form here. It only loads, edits and saves a template.
        engine::TqxReport report(QStringLiteral("qxReport1"), nullptr, registry);
        ASSERT_TRUE(app::loadBuiltInCertificate(report));
        model::TqxView *name = nullptr;
        model::TqxPage &page = *report.Pages().page(0);
        // Searches every object on the first page for the one named "Memo3". If several matched,
        // the last would be kept.
        for (qsizetype i = 0; i < page.objectCount(); ++i) {
            if (page.object(i)->Name == QStringLiteral("Memo3"))
                name = page.object(i);
        }
        ASSERT_NE(name, nullptr);
        name->Left += 50;
        ASSERT_TRUE(report.SaveTemplate(saved));
    }
    // Every record gets the same name, so the word can be found by its text in both PDFs,
    // whichever page it comes from.
    execute(QStringLiteral("UPDATE info SET Name = '王喆堃'"));

    const test::CommandRun withSaved =
        runCommand({"build", "--database", store(), "--pdf", file("saved.pdf")});
    ASSERT_EQ(withSaved.code, 0) << withSaved.err.toStdString();
    // The build must say it used the template saved beside the store.
    EXPECT_TRUE(withSaved.out.contains(QStringLiteral("使用保存的证书模板")));

    // Restoring removes the saved template but keeps a ".bak" copy of it. The next build must then
    // fall back to the built-in certificate and no longer mention the saved one.
    const test::CommandRun restored = runCommand({"template-restore", "--database", store()});
    ASSERT_EQ(restored.code, 0) << restored.err.toStdString();
    EXPECT_FALSE(QFile::exists(saved));
    EXPECT_TRUE(QFile::exists(saved + QStringLiteral(".bak"))) << "the clerk's work is kept";
    const test::CommandRun builtIn =
        runCommand({"build", "--database", store(), "--pdf", file("built-in.pdf")});
    ASSERT_EQ(builtIn.code, 0) << builtIn.err.toStdString();
    EXPECT_FALSE(builtIn.out.contains(QStringLiteral("使用保存的证书模板")));

    const QHash<QString, WordPlace> moved = wordPlaces(file("saved.pdf"));
    const QHash<QString, WordPlace> original = wordPlaces(file("built-in.pdf"));
    if (original.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QString name = QStringLiteral("王喆堃");
    ASSERT_TRUE(moved.contains(name) && original.contains(name));
    // 50 design pixels, give or take the rounding of both edges to the 600 dpi grid.
    EXPECT_NEAR(moved[name].xMinPt - original[name].xMinPt, 50 * 72 / 91.6256157635468, 0.25);
}

} // namespace

} // namespace tovren

namespace tovren {

namespace {

// Prints the calibration page to a file: a single page showing every field name from Memo1 to
// Memo35, the ruler's 200 mark, a box labelled with its field, and today's date in ISO form.
TEST_F(BatchCommandsTest, TheCalibrationPageShowsTheGridAndEveryFieldOfTheCertificate)
{
    const test::CommandRun page = runCommand(
        {"calibrate", "--page", "--database", store(), "--to-file", file("calibration.pdf")});
    ASSERT_EQ(page.code, 0) << page.err.toStdString();
    EXPECT_EQ(pageCount(file("calibration.pdf")), 1);
    const QHash<QString, WordPlace> words = wordPlaces(file("calibration.pdf"));
    if (words.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    for (int field = 1; field <= 35; ++field)
        EXPECT_TRUE(words.contains(QStringLiteral("Memo%1").arg(field))) << field;
    EXPECT_TRUE(words.contains(QStringLiteral("200"))) << "the 200 mm mark of the ruler";
    EXPECT_TRUE(words.contains(QStringLiteral("学生学号"))) << "boxes are named by their field";
    // The date is read when this check runs, so it matches the page only if both fall on the same
    // day.
    EXPECT_TRUE(words.contains(QDate::currentDate().toString(Qt::ISODate)));

    // Printed through the calibration like every job, and saying so.
    const test::CommandRun calibrated =
        runCommand({"calibrate", "--offset-x", "2", "--offset-y", "-1", "--scale", "100", "--page",
                    "--database", store(), "--to-file", file("calibrated.pdf")});
    ASSERT_EQ(calibrated.code, 0) << calibrated.err.toStdString();
    const QHash<QString, WordPlace> moved = wordPlaces(file("calibrated.pdf"));
    EXPECT_TRUE(moved.contains(QStringLiteral("2.00")) && moved.contains(QStringLiteral("-1.00")));
    constexpr double kPointsPerMm = 72 / 25.4;
    const WordPlace before = words.value(QStringLiteral("Memo1"));
    const WordPlace after = moved.value(QStringLiteral("Memo1"));
    EXPECT_NEAR(after.xMinPt - before.xMinPt, 2 * kPointsPerMm, 0.1);
    EXPECT_NEAR(after.yMinPt - before.yMinPt, -1 * kPointsPerMm, 0.1);
    runCommand({"calibrate", "--offset-x", "0", "--offset-y", "0"});
}

} // namespace

} // namespace tovren
