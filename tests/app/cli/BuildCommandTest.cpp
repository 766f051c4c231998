/*
 * Tests the build and template commands by calling `dispatch` inside the test process. Its output
 * and error text are captured into strings, and each run's exit code, messages and the files left
 * in a temporary folder are checked. The fixture gives every test a 5-graduate demo store. The
 * helpers make damaged inputs: cut, empty, random or future-version templates, and a template with
 * an object of a class the program does not have, spliced in just before the end marker. The
 * failure tests require a nonzero exit, the offending path or option named in the error, no raw
 * control characters, and no output file written.
 */
#include "app/certificate/CertificateTemplate.h"
#include "app/cli/Command.h"
#include "app/cli/Commands.h"
#include "app/db/ConnectionSpec.h"
#include "app/db/DbConnection.h"
#include "app/demo/DemoDataWriter.h"
#include "report/model/RecordStream.h"
#include "report/model/ReportFormData.h"
#include "report/model/TemplateStream.h"
#include "report/model/TqxPages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace tovren::cli {

namespace {

struct CommandRun
{
    int exitCode = 0;
    QString out;
    QString err;
};

// Both streams are flushed before returning, so every buffered character is in the strings the
// caller reads.
CommandRun runCommand(const QStringList &arguments)
{
    CommandRun result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    CommandIo io{out, err};
    result.exitCode = dispatch(arguments, io);
    out.flush();
    err.flush();
    return result;
}

/// The certificate template as the program ships it.
QByteArray certificateTemplate()
{
    // Gives an empty array when the built-in form data cannot be read.
    return model::readReportFormData(app::certificateReportForm(), true).value_or(QByteArray());
}

/// The certificate template with an object of the add-in class @p className on page 1, placed
/// before the end marker: a template made where a chart or a gauge was available.
QByteArray certificateWithAddIn(const QByteArray &className)
{
    // The template is read once only to get its `info` block. Writing that block again tells how
    // many bytes it takes at the end of the file.
    const QByteArray bytes = certificateTemplate();
    model::TqxPages pages;
    model::TemplateSettings settings;
    model::ReportInfo info;
    model::TemplateStream stream(pages, settings, info);
    EXPECT_EQ(stream.read(bytes), model::TemplateReadResult::Loaded);
    QBuffer infoBlock;
    infoBlock.open(QIODevice::WriteOnly);
    model::RecordWriter infoWriter(infoBlock);
    info.write(infoWriter);
    // The end marker is the byte just before the `info` block. This requires the block to be
    // written back at the same length it was stored.
    const qsizetype endMarker = bytes.size() - infoBlock.size() - 1;
    EXPECT_EQ(static_cast<quint8>(bytes.at(endMarker)), 252);

    QBuffer record;
    record.open(QIODevice::WriteOnly);
    model::RecordWriter writer(record);
    writer.writeByte(10);
    writer.writeStr(QString::fromLatin1(className));
    writer.writeByte(0);
    // Remembers where the size field goes, so it can be filled in once the record's length is
    // known.
    const qint64 endPosition = record.pos();
    writer.writeInt(0);
    writer.writeBytes("chart data");
    // The patched value is the offset just past the record once it sits at the end marker. For
    // example, with the marker at 4959 and a 30-byte record, it becomes 4989.
    writer.patchInt(endPosition, static_cast<qint32>(endMarker + record.size()));
    return bytes.left(endMarker) + record.data() + bytes.mid(endMarker);
}

/// Whether @p text holds a control character other than the line feed.
bool holdsControlCharacters(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 && c != u'\n'; });
}

class BuildCommandTest : public ::testing::Test
{
protected:
    BuildCommandTest()
    {
        db::TDbConnection connection(db::ConnectionSpec::parse(store()));
        connection.open();
        demo::writeDemoGraduates(connection, 5, 7);
    }

    QString store() const { return dir.filePath(QStringLiteral("store.db")); }
    QString file(const QString &name) const { return dir.filePath(name); }
    QString write(const QString &name, const QByteArray &bytes) const
    {
        QFile out(file(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    }
    bool wroteAnOutput() const
    {
        // Only build outputs count. The store and any templates a test wrote do not.
        return !QDir(dir.path()).entryList({"*.pdf", "*.qxp", "*.qx3"}, QDir::Files).isEmpty();
    }

    QTemporaryDir dir;
};

TEST_F(BuildCommandTest, BuildsOneCertificatePerRecordIntoQxpAndPdf)
{
    const CommandRun all = runCommand(
        {"build", "--database", store(), "--qxp", file("all.qxp"), "--pdf", file("all.pdf")});
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    EXPECT_TRUE(all.out.startsWith(QStringLiteral("已生成 5 页, 用时 "))) << all.out.toStdString();
    QFile pdf(file("all.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
    QFile qxp(file("all.qxp"));
    ASSERT_TRUE(qxp.open(QIODevice::ReadOnly));
    // A prepared file begins with the byte 25, the same first byte given to the random template
    // below.
    EXPECT_EQ(qxp.read(1).at(0), 25);

    const CommandRun two =
        runCommand({"build", "--database", store(), "--count", "2", "--qxp", file("two.qxp")});
    ASSERT_EQ(two.exitCode, 0) << two.err.toStdString();
    EXPECT_TRUE(two.out.startsWith(QStringLiteral("已生成 2 页"))) << two.out.toStdString();
}

TEST_F(BuildCommandTest, FailuresSayWhyAndWriteNoFile)
{
    const CommandRun missing = runCommand({"build", "--database", store(), "--template",
                                           file("none.qxf"), "--pdf", file("none.pdf")});
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("none.qxf")));

    // Pages that no file receives are no success: the clerk is told which outputs there are.
    const CommandRun nowhere = runCommand({"build", "--database", store()});
    EXPECT_NE(nowhere.exitCode, 0);
    EXPECT_TRUE(nowhere.err.contains(QStringLiteral("--pdf-each"))) << nowhere.err.toStdString();
    EXPECT_FALSE(nowhere.out.contains(QStringLiteral("已生成"))) << nowhere.out.toStdString();

    const CommandRun badSql = runCommand({"build", "--database", store(), "--sql",
                                          "Select * from nowhere", "--pdf", file("bad.pdf")});
    EXPECT_NE(badSql.exitCode, 0);
    EXPECT_FALSE(badSql.err.isEmpty());
    EXPECT_FALSE(QFile::exists(file("bad.pdf")));

    // The engine's own words come with what failed, in the program's language.
    EXPECT_TRUE(badSql.err.contains(QStringLiteral("查询"))) << badSql.err.toStdString();
    EXPECT_TRUE(badSql.err.contains(QStringLiteral("nowhere"))) << badSql.err.toStdString();

    const CommandRun negative =
        runCommand({"build", "--database", store(), "--count", "-1", "--pdf", file("neg.pdf")});
    EXPECT_NE(negative.exitCode, 0);

    // A mistyped store is no empty office with one blank certificate.
    const CommandRun typo =
        runCommand({"build", "--database", file("stroe.db"), "--pdf", file("typo.pdf")});
    EXPECT_NE(typo.exitCode, 0);
    EXPECT_TRUE(typo.err.contains(QStringLiteral("stroe.db"))) << typo.err.toStdString();
    EXPECT_FALSE(QFile::exists(file("stroe.db"))) << "no store is made where none was";
    EXPECT_FALSE(QFile::exists(file("typo.pdf")));

    // An output named without its option would silently go nowhere.
    const CommandRun stray = runCommand({"build", "--database", store(), file("out.pdf")});
    EXPECT_NE(stray.exitCode, 0);
    EXPECT_TRUE(stray.err.contains(QStringLiteral("out.pdf"))) << stray.err.toStdString();
    EXPECT_FALSE(QFile::exists(file("out.pdf")));
    const CommandRun unnamed = runCommand({"build", "--database", store(), "--pdf", ""});
    EXPECT_NE(unnamed.exitCode, 0);
    EXPECT_TRUE(unnamed.err.contains(QStringLiteral("--pdf"))) << unnamed.err.toStdString();
}

TEST_F(BuildCommandTest, BuildsThatWouldMakeNothingUsableFailNamingTheFileAndWriteNothing)
{
    const QStringList outputs{"--pdf", file("out.pdf"), "--qxp", file("out.qxp")};
    const CommandRun noRecords = runCommand(
        QStringList{"build", "--database", store(), "--sql", "select * from info where 1=0"} +
        outputs);
    EXPECT_NE(noRecords.exitCode, 0);
    EXPECT_TRUE(noRecords.err.contains(QStringLiteral("没有记录"))) << noRecords.err.toStdString();
    EXPECT_FALSE(noRecords.out.contains(QStringLiteral("已生成")));

    // Cut in the middle of a record, empty, random bytes, a future version, no file at all.
    QByteArray random(600, '\0');
    for (qsizetype i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 256);
    random[0] = 25;
    QByteArray future = certificateTemplate();
    // Only the first byte changes, to 26, one above what a real template carries.
    future[0] = 26;
    const QStringList templates{
        write("cut.qxf", certificateTemplate().left(3000)),
        write("empty.qxf", {}),
        write("random.qxf", random),
        write("future.qxf", future),
        file("missing.qxf"),
    };
    // Each bad template must fail on its own, name its path in the error, show no raw control
    // characters and print no success line. The check after the loop confirms none of them wrote
    // an output.
    for (const QString &path : templates) {
        const CommandRun run =
            runCommand(QStringList{"build", "--database", store(), "--template", path} + outputs);
        EXPECT_NE(run.exitCode, 0) << path.toStdString();
        EXPECT_TRUE(run.err.contains(path)) << run.err.toStdString();
        EXPECT_FALSE(holdsControlCharacters(run.err)) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(QStringLiteral("已生成"))) << run.out.toStdString();
    }
    EXPECT_FALSE(wroteAnOutput());

    // A mistyped output folder is found before the build, not after every page is made.
    for (const QString &option : {QStringLiteral("--pdf"), QStringLiteral("--qxp")}) {
        // Gives "nodir/out.pdf" and "nodir/out.qxp" inside a folder that does not exist. Empty
        // output shows the command stopped before building any page.
        const QString nowhere = file("nodir/out.") + option.mid(2);
        const CommandRun run = runCommand({"build", "--database", store(), option, nowhere});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.err.contains(file("nodir"))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("不存在"))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    // The template commands must check their target folder in the same way.
    for (const QStringList &command :
         {QStringList{"template-save", file("nodir/c.qxf")},
          QStringList{"template-xml", write("c.qxf", certificateTemplate()),
                      file("nodir/c.qx3")}}) {
        const CommandRun run = runCommand(command);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.err.contains(QStringLiteral("不存在"))) << run.err.toStdString();
    }
}

TEST_F(BuildCommandTest, MissingAddInClassesAreNamedAndStopTheBuildUnlessIgnored)
{
    // The class name holds the byte 0x01 and an escape sequence. The error must show them escaped
    // as "\x01" and "\x1B", never as raw bytes.
    const QString chart = write("chart.qxf", certificateWithAddIn("TqxChart\x01\x1b[2J"));
    const CommandRun refused = runCommand(
        {"build", "--database", store(), "--template", chart, "--pdf", file("chart.pdf")});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("报表包含以下未接入的组件")))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("TqxChart\\x01\\x1B[2J")))
        << refused.err.toStdString();
    EXPECT_FALSE(holdsControlCharacters(refused.err)) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(chart)) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--ignore-missing")));
    EXPECT_FALSE(QFile::exists(file("chart.pdf")));

    // With `--ignore-missing` the same template still lists the missing class in the error text,
    // but the build goes on and writes all 5 pages.
    const CommandRun ignored = runCommand({"build", "--database", store(), "--template", chart,
                                           "--ignore-missing", "--pdf", file("chart.pdf")});
    ASSERT_EQ(ignored.exitCode, 0) << ignored.err.toStdString();
    EXPECT_TRUE(ignored.err.contains(QStringLiteral("报表包含以下未接入的组件")));
    EXPECT_TRUE(ignored.out.startsWith(QStringLiteral("已生成 5 页"))) << ignored.out.toStdString();
    EXPECT_TRUE(QFile::exists(file("chart.pdf")));
}

} // namespace

} // namespace tovren::cli
