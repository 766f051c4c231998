/*
 * Checks that the per-record exporter writes one PDF per row of a 12-graduate demo store, whether
 * it runs on one thread or two, and that a stopped run leaves nothing behind. The fixture builds
 * everything in a fixed order: it opens the store in a temporary folder, runs the query, loads the
 * built-in certificate into the report, and fills `names` with one file name per record. Each call
 * to `write` then makes a fresh exporter over that same report and query. The stop test relies on
 * the same report still giving a full set after an interrupted run.
 */
#include "app/batch/PerRecordPdfExport.h"

#include "app/certificate/CertificateTemplate.h"
#include "app/db/ConnectionSpec.h"
#include "app/db/DbConnection.h"
#include "app/db/DbQuery.h"
#include "app/demo/DemoDataWriter.h"
#include "app/reportbridge/MainFormComponents.h"
#include "report/engine/ComponentLookup.h"
#include "report/engine/TqxDBDataSet.h"
#include "report/engine/TqxReport.h"
#include "report/model/ReportFormData.h"
#include "report/output/TqxPrinter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace tovren;

namespace {

constexpr int kRecords = 12;

/// The certificate built from a demo store, one file per graduate, as the batch command and
/// the window's per-record export write them.
class PerRecordPdfExportTest : public ::testing::Test
{
protected:
    // The members are built in declaration order, so `dir` already exists when `connection` reads
    // a path from it.
    PerRecordPdfExportTest()
        : connection(db::ConnectionSpec::parse(dir.filePath(QStringLiteral("store.db"))))
    {
        connection.open();
        demo::writeDemoGraduates(connection, kRecords, 3);
        query.setSql(QStringLiteral("Select * from info"));
        query.open();
        printer.initialize(nullptr);
        const std::optional<QByteArray> stream =
            model::readReportFormData(app::certificateReportForm(), true);
        QBuffer buffer;
        // When the form data is absent, the buffer holds an empty array and `ReadTemplate` is
        // handed no bytes.
        buffer.setData(stream.value_or(QByteArray()));
        buffer.open(QIODevice::ReadOnly);
        report.ReadTemplate(buffer);
        // Gives 12 names, "证书1.pdf" to "证书12.pdf", one for each record in query order. These are
        // the names the tests later look up in each folder.
        names = QStringList();
        for (int i = 0; i < kRecords; ++i)
            names << QStringLiteral("证书%1.pdf").arg(i + 1);
    }

    // Builds a new exporter on each call, so one test's thread count or stop callback never
    // carries into the next call. The default empty callback means the run is never asked to stop.
    // Returns whatever the exporter reports as written, and the tests compare its size with
    // `kRecords`.
    QStringList write(const QString &folder, int threads, std::function<bool()> stop = {})
    {
        app::PerRecordPdfExport each(report, components.reportDataSet(), query);
        each.threads = threads;
        each.stopRequested = std::move(stop);
        return each.write(folder, names);
    }

    static QStringList entriesOf(const QString &folder)
    {
        // Hidden entries and folders are counted as well, so a staging folder left by the exporter
        // would show up beside the PDFs.
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden |
                                      QDir::NoDotAndDotDot);
    }

    static int threadsRunning()
    {
        // On Linux each thread of this process has one entry under /proc/self/task, so the number
        // of entries is the number of live threads.
        return int(QDir(QStringLiteral("/proc/self/task"))
                       .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                       .size());
    }

    // The order here matters: `connection` needs `dir`, `query` needs `connection`, `components`
    // needs `query` and `registry`, and `report` needs `components`, `registry` and `printer`.
    QTemporaryDir dir;
    db::TDbConnection connection;
    db::TDbQuery query{connection};
    engine::TqxComponentRegistry registry;
    app::MainFormComponents components{query, registry};
    output::TqxPrinter printer;
    engine::TqxReport report{QStringLiteral("qxReport1"), &components.form(), registry, &printer};
    QStringList names;
};

TEST_F(PerRecordPdfExportTest, FilesFinishedOnASecondThreadAreTheSameByteForByte)
{
    const QString alone = dir.filePath(QStringLiteral("one"));
    const QString beside = dir.filePath(QStringLiteral("two"));
    ASSERT_EQ(write(alone, 1).size(), kRecords);
    ASSERT_EQ(write(beside, 2).size(), kRecords);
    for (const QString &name : std::as_const(names)) {
        QFile first(QDir(alone).filePath(name));
        QFile second(QDir(beside).filePath(name));
        ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly))
            << name.toStdString();
        const QByteArray bytes = first.readAll();
        // A whole PDF starts with its "%PDF-" header and ends with the "%%EOF" trailer. Trimming
        // first lets a final line break follow the trailer.
        EXPECT_TRUE(bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF"));
        EXPECT_EQ(bytes, second.readAll()) << name.toStdString();
    }
    // Exactly 12 entries means no hidden staging folder or leftover temporary file remains beside
    // the finished PDFs.
    EXPECT_EQ(entriesOf(beside).size(), kRecords) << "nothing but the files is left";
}

TEST_F(PerRecordPdfExportTest, AStoppedTwoThreadRunLeavesNoFileAndNoThreadBehind)
{
    // A whole run first, so that pools the drawing starts on first use are there before.
    ASSERT_EQ(write(dir.filePath(QStringLiteral("whole")), 2).size(), kRecords);
    const QString folder = dir.filePath(QStringLiteral("stopped"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Counted after the warm-up run, so threads kept alive by the drawing pools are already part
    // of the baseline.
    const int before = threadsRunning();
    int asked = 0;
    // The callback returns true only on its fifth call. The exporter must then throw, and `asked`
    // staying at 5 shows that it stopped asking once told to stop.
    EXPECT_THROW(write(folder, 2, [&] { return ++asked == 5; }), std::runtime_error);
    EXPECT_EQ(asked, 5);
    EXPECT_TRUE(entriesOf(folder).isEmpty()) << entriesOf(folder).join(u' ').toStdString();
    EXPECT_LE(threadsRunning(), before) << "the finishing thread has stopped";
    // The report is left as it was: the next run writes the whole set.
    EXPECT_EQ(write(folder, 2).size(), kRecords);
}

} // namespace
