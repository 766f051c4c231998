// A busy office on one store for half a minute: two desks importing workbooks, one building
// certificates, one editing records, and a window saving records between its file dialogs.
// Every write is either stored or reported as failed, and the store ends as a replay of what
// was reported saved.
#include "app/db/DatabaseError.h"
#include "app/db/DbQuery.h"
#include "app/ui/QtDialogProvider.h"
#include "tests/support/FileDialogs.h"
#include "tests/support/StoreFixture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace tovren;

namespace {

/// Runs a command again and again until a deadline, telling each run's end.
class RepeatedCommand
{
public:
    using Arguments = std::function<QStringList(int run)>;
    using Finished = std::function<void(int run, int exitCode, const QString &errors)>;

    // Starts the first run at once. Each later run is started from the finished signal, so runs
    // only follow one another while an event loop is turning; here the window's dialogs and
    // QTest::qWaitFor keep it turning. The deadline is checked only when a run ends, so the last
    // run may finish well after it, and done() turns true only then.
    RepeatedCommand(Arguments arguments, Finished finished, QDeadlineTimer until)
        : m_arguments(std::move(arguments))
        , m_finished(std::move(finished))
        , m_until(until)
    {
        // The connection is kept so the destructor can cut it before killing the process.
        // Otherwise the kill would report one more run and start another.
        m_restart = QObject::connect(&m_process, &QProcess::finished, [this](int exitCode) {
            // The errors are read here, before start() launches the next run on the same QProcess.
            // Only the exit code is passed on: a crashed run reaches m_finished like any other.
            m_finished(m_run, exitCode, QString::fromUtf8(m_process.readAllStandardError()));
            ++m_run;
            // m_run already counts this run here, so runs() is the number of finished runs whether
            // or not another follows.
            if (m_until.hasExpired())
                m_done = true;
            else
                start();
        });
        start();
    }

    // Cuts the restart first, then kills and waits, so no run outlives the test or calls back into
    // its locals.
    ~RepeatedCommand()
    {
        // A test that failed half-way ends here with the command still running.
        QObject::disconnect(m_restart);
        m_process.kill();
        m_process.waitForFinished();
    }
    // The restart lambda captures this, so the object must stay where it was built. It is not
    // copyable, and with no move declared it is not movable either, which is why the test keeps
    // each one behind a unique_ptr.
    RepeatedCommand(const RepeatedCommand &) = delete;
    RepeatedCommand &operator=(const RepeatedCommand &) = delete;

    bool done() const { return m_done; }
    int runs() const { return m_run; }

private:
    void start()
    {
        m_process.start(qEnvironmentVariable("TOVREN_READER_PROGRAM"), m_arguments(m_run));
    }

    QProcess m_process;
    QMetaObject::Connection m_restart;
    Arguments m_arguments;
    Finished m_finished;
    QDeadlineTimer m_until;
    int m_run = 0;
    bool m_done = false;
};

// Runs against each backend given by the instantiation at the end, with connection,
// connectionText(), openConnection() and addGraduates() coming from test::StoreTest.
class StoreSoak : public test::StoreTest
{
protected:
    qlonglong count(const QString &where) const { return storedCount(where); }

    // Reads one column of the records with ID up to 20 through a new connection, keyed by ID and
    // read as text. The name is spliced into the SQL, so it must be a fixed column name. A failed
    // query gives an empty hash.
    QHash<qlonglong, QString> column(const char *name) const
    {
        const auto reader = openConnection();
        QSqlQuery query(reader->database());
        query.exec(QStringLiteral("SELECT \"ID\", \"%1\" FROM info WHERE \"ID\" <= 20").arg(name));
        QHash<qlonglong, QString> values;
        while (query.next())
            values.insert(query.value(0).toLongLong(), query.value(1).toString());
        return values;
    }
};

} // namespace

TEST_P(StoreSoak, FourDesksAndAWindowOnOneStoreLoseNothing)
{
    // A value in TOVREN_SOAK_SECONDS replaces the default 30. A set value that is not a number
    // reads as 0.
    const int seconds = qEnvironmentVariableIsSet("TOVREN_SOAK_SECONDS")
                            ? qEnvironmentVariableIntValue("TOVREN_SOAK_SECONDS")
                            : 30;
    addGraduates(20);
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // One deadline shared by all four desks and the window's loop.
    const QDeadlineTimer until(std::chrono::seconds{seconds});

    // Two desks import lists of 20 new graduates each, one list after another.
    struct Import
    {
        QString prefix;
        bool reportedDone;
        QString errors;
    };
    QList<Import> imports;
    std::vector<std::unique_ptr<RepeatedCommand>> desks;
    for (int desk = 0; desk < 2; ++desk) {
        // Writes a new list for each run, with student numbers carrying a prefix of desk and run.
        // Desk 1, run 4 writes S1-4-0 to S1-4-19. The trailing dash keeps the later LIKE 'S1-4-%'
        // from also counting run 41. The file closes on return, so the list is complete before the
        // command starts.
        const auto listFor = [&, desk](int run) {
            const QString prefix = QStringLiteral("S%1-%2-").arg(desk).arg(run);
            const QString csv = work.filePath(QStringLiteral("名单%1-%2.csv").arg(desk).arg(run));
            QFile file(csv);
            file.open(QIODevice::WriteOnly);
            file.write("StudID,Name,City\n");
            for (int row = 0; row < 20; ++row)
                file.write(QStringLiteral("%1%2,导入生%2,武汉\n").arg(prefix).arg(row).toUtf8());
            return QStringList{QStringLiteral("import"), csv, QStringLiteral("--database"),
                               connectionText()};
        };
        desks.push_back(std::make_unique<RepeatedCommand>(
            listFor,
            [&, desk](int run, int exitCode, const QString &errors) {
                // The prefix is rebuilt from the same desk and run, so it matches the list that
                // run imported. Only exit code 0 counts as reported done.
                imports.append(
                    {QStringLiteral("S%1-%2-").arg(desk).arg(run), exitCode == 0, errors});
            },
            until));
    }

    // One desk builds every certificate to PDF, again and again.
    int builds = 0;
    QStringList badBuilds;
    // Each run writes its own file, so every build is judged by its own output.
    const auto pdf = [&](int run) { return work.filePath(QStringLiteral("证书%1.pdf").arg(run)); };
    desks.push_back(std::make_unique<RepeatedCommand>(
        [&](int run) {
            return QStringList{QStringLiteral("build"), QStringLiteral("--database"),
                               connectionText(), QStringLiteral("--pdf"), pdf(run)};
        },
        [&](int run, int exitCode, const QString &errors) {
            QFile out(pdf(run));
            // A build that reports failure must leave no file at its path.
            if (exitCode != 0) {
                if (out.exists())
                    badBuilds << QStringLiteral("failed build %1 left its PDF").arg(run);
                return;
            }
            ++builds;
            // A build that reports success must leave a whole file: it starts with %PDF and, once
            // trailing whitespace is trimmed, ends with %%EOF. An unreadable file counts as
            // partial.
            const QByteArray bytes = out.open(QIODevice::ReadOnly) ? out.readAll() : QByteArray();
            if (!bytes.startsWith("%PDF") || !bytes.trimmed().endsWith("%%EOF"))
                badBuilds
                    << QStringLiteral("build %1 wrote a partial PDF: %2").arg(run).arg(errors);
        },
        until));

    // One desk edits City of the first 20 records.
    QProcess editor;
    // Stops the editor on every way out of the test, a failed ASSERT included.
    const auto stopEditor = qScopeGuard([&] {
        editor.kill();
        editor.waitForFinished();
    });
    // The editor gets the connection text and the run length, and its standard output is read
    // after it ends.
    editor.start(QStringLiteral(TOVREN_TEST_SOAK_EDITOR),
                 {connectionText(), QString::number(seconds)});
    ASSERT_TRUE(editor.waitForStarted());

    // The window saves Province of the same records between its file dialogs.
    QHash<qlonglong, QString> windowSaved;
    int windowFailures = 0;
    {
        // Ordered by ID so row positions stay fixed across saves.
        db::TDbQuery window(*connection);
        window.setSql(QStringLiteral("SELECT * FROM info WHERE \"ID\" <= 20 ORDER BY \"ID\""));
        window.open();
        app::QtDialogProvider dialogs;
        // Each round cancels a file dialog listing the work folder, then saves the next record in
        // turn. With 20 records, save 23 goes to row 3 and writes W23.
        for (int save = 0; !until.hasExpired(); ++save) {
            test::cancelFileDialogOnceListed(work.path());
            dialogs.openFileName(QStringLiteral("打开"), QStringLiteral("所有文件 (*)"));
            window.moveTo(save % window.recordCount());
            const qlonglong id = window.fieldByName(QStringLiteral("ID")).value().toLongLong();
            const QString value = QStringLiteral("W%1").arg(save);
            window.edit();
            window.fieldByName(QStringLiteral("Province")).setAsString(value);
            // Only a post that returns is recorded, and a later save to the same ID replaces the
            // earlier one, so the hash holds the last value each record was told it has. A refused
            // post is cancelled so the next round starts from a browsing record.
            try {
                window.post();
                windowSaved.insert(id, value);
            } catch (const db::EDatabaseError &) {
                window.cancel();
                ++windowFailures;
            }
        }
    }
    // Gives every desk up to two minutes after the deadline to finish the run it has in hand.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return std::all_of(desks.cbegin(), desks.cend(),
                               [](const auto &d) { return d->done(); });
        },
        120000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.state() == QProcess::NotRunning; }, 60000));

    // Imports: all of a list or none of it, as each run said.
    int importsDone = 0;
    // Each list is all or nothing: 20 rows with its prefix if the run reported done, none if it
    // failed.
    for (const Import &import : std::as_const(imports)) {
        EXPECT_EQ(count(QStringLiteral("\"StudID\" LIKE '%1%'").arg(import.prefix)),
                  import.reportedDone ? 20 : 0)
            << import.prefix.toStdString() << ' ' << import.errors.toStdString();
        importsDone += import.reportedDone;
    }
    EXPECT_GE(importsDone, 2);
    // The 20 seeded rows plus 20 for each finished list. With 5 finished lists that is 120, so no
    // row of a failed list may linger either.
    EXPECT_EQ(count({}), 20 + 20 * importsDone);

    EXPECT_GE(builds, 1);
    EXPECT_TRUE(badBuilds.isEmpty()) << badBuilds.join(u'\n').toStdString();

    // Each record holds the last value each desk was told it saved.
    QHash<qlonglong, QString> editorSaved;
    // Lines of the form "saved <id> <value>" are kept. A later line for the same ID replaces an
    // earlier one, and a value holding a space would be cut at it.
    const QStringList lines = QString::fromUtf8(editor.readAllStandardOutput()).split(u'\n');
    for (const QString &line : lines) {
        const QStringList words = line.split(u' ');
        if (words.size() >= 3 && words[0] == u"saved")
            editorSaved.insert(words[1].toLongLong(), words[2]);
    }
    EXPECT_GE(editorSaved.size(), 1) << editor.readAllStandardError().toStdString();
    // The editor writes City and the window writes Province of the same records, so each check
    // also shows that neither side's save overwrote the other's column.
    const QHash<qlonglong, QString> cities = column("City");
    for (auto it = editorSaved.cbegin(); it != editorSaved.cend(); ++it)
        EXPECT_EQ(cities.value(it.key()), it.value()) << "record " << it.key();
    EXPECT_GE(windowSaved.size(), 1) << windowFailures << " saves of the window failed";
    const QHash<qlonglong, QString> provinces = column("Province");
    for (auto it = windowSaved.cbegin(); it != windowSaved.cend(); ++it)
        EXPECT_EQ(provinces.value(it.key()), it.value()) << "record " << it.key();

    // The editor count is every output line, less the empty piece after the final newline.
    std::printf("%d imports (%d done), %d builds done, %lld editor saves, %lld window saves "
                "(%d failed)\n",
                int(imports.size()), importsDone, builds, qlonglong(lines.size() - 1),
                qlonglong(windowSaved.size()), windowFailures);
    if (GetParam() == test::Backend::Sqlite) {
        const auto checker = openConnection();
        QSqlQuery check(checker->database());
        ASSERT_TRUE(check.exec(QStringLiteral("PRAGMA integrity_check")) && check.next());
        EXPECT_EQ(check.value(0).toString(), QStringLiteral("ok"));
    }
}

// Runs the whole soak once per backend, with test names from test::backendName.
INSTANTIATE_TEST_SUITE_P(Stores, StoreSoak,
                         ::testing::Values(test::Backend::Sqlite, test::Backend::PostgreSql),
                         test::backendName);
