#pragma once

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <unistd.h>

namespace tovren::test {

/// A CUPS scheduler of the test's own, with one queue printing through the cups-pdf driver.
///
/// The scheduler keeps its configuration, spool and logs in a temporary folder and listens on a
/// socket there; CUPS_SERVER points this process's printing at it, so it must be started before
/// anything in the process asks for printers. The driver writes its PDF files where its
/// system-wide configuration says (the job owner's PDF folder); each job's file is found there
/// by what appeared and is removed once read.
class CupsPdfQueue
{
public:
    static constexpr const char *kQueueName = "TovrenCupsPdf";

    CupsPdfQueue()
    {
        m_skipReason = missingPieces();
        if (m_skipReason.isEmpty())
            m_skipReason = start();
    }

    ~CupsPdfQueue()
    {
        if (m_scheduler.state() != QProcess::NotRunning) {
            m_scheduler.terminate();
            m_scheduler.waitForFinished(5000);
        }
    }

    /// Why the queue cannot run here, or an empty text when it runs.
    QString skipReason() const { return m_skipReason; }

    /// Waits for the next job to come out of the driver and returns its PDF's bytes, or an empty
    /// array (with the scheduler's log in @p problem) when none came.
    QByteArray takeNextOutput(QString *problem)
    {
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            const QStringList now = outputFiles();
            for (const QString &name : now) {
                if (m_seenOutputs.contains(name))
                    continue;
                const QString path = m_outputDir.filePath(name);
                if (!jobsPending() && QFileInfo(path).size() > 0) {
                    QFile file(path);
                    file.open(QIODevice::ReadOnly);
                    const QByteArray bytes = file.readAll();
                    file.remove();
                    return bytes;
                }
            }
            QTest::qWait(100);
        }
        QFile log(m_root.filePath(QStringLiteral("log/error_log")));
        log.open(QIODevice::ReadOnly);
        *problem = QString::fromUtf8(log.readAll().right(3000));
        return {};
    }

private:
    static QString missingPieces()
    {
        if (::geteuid() != 0)
            return QStringLiteral("the cups-pdf driver runs only under a scheduler run as root");
        for (const char *program : {"cupsd", "lpadmin", "lpstat"}) {
            if (QStandardPaths::findExecutable(QLatin1String(program), {QStringLiteral("/usr/sbin"),
                                                                        QStringLiteral("/usr/bin")})
                    .isEmpty())
                return QStringLiteral("CUPS is not installed (%1 missing)").arg(program);
        }
        if (!QFile::exists(QString::fromLatin1(kBackend)) ||
            !QFile::exists(QString::fromLatin1(kPpd)))
            return QStringLiteral("the cups-pdf printer driver is not installed");
        return {};
    }

    QString start()
    {
        if (!m_root.isValid())
            return QStringLiteral("no temporary folder");
        // The scheduler's filters run as its unprivileged user and read the spool.
        const QFileDevice::Permissions open = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                              QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                              QFileDevice::ExeOther;
        QFile::setPermissions(m_root.path(), open);
        const QDir root(m_root.path());
        for (const QString &folder :
             {QStringLiteral("etc/ppd"), QStringLiteral("spool/tmp"), QStringLiteral("cache"),
              QStringLiteral("state"), QStringLiteral("log"), QStringLiteral("run")}) {
            root.mkpath(folder);
            QFile::setPermissions(root.filePath(folder.section(u'/', 0, 0)), open);
            QFile::setPermissions(root.filePath(folder), open);
        }
        const QString socket = root.filePath(QStringLiteral("run/cups.sock"));
        writeText(root.filePath(QStringLiteral("etc/cupsd.conf")),
                  QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\nBrowsing No\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                      .arg(socket));
        writeText(root.filePath(QStringLiteral("etc/cups-files.conf")),
                  QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                                 "CacheDir %1/cache\nStateDir %1/state\n"
                                 "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                 "PageLog %1/log/page_log\nServerBin /usr/lib/cups\n"
                                 "DataDir /usr/share/cups\nSystemGroup root\n")
                      .arg(root.path()));
        m_scheduler.start(QStringLiteral("cupsd"),
                          {QStringLiteral("-f"), QStringLiteral("-c"),
                           root.filePath(QStringLiteral("etc/cupsd.conf")), QStringLiteral("-s"),
                           root.filePath(QStringLiteral("etc/cups-files.conf"))});
        if (!m_scheduler.waitForStarted(5000))
            return QStringLiteral("cupsd does not start");
        qputenv("CUPS_SERVER", socket.toLocal8Bit());
        const QDeadlineTimer listening(10000);
        while (!QFile::exists(socket) && !listening.hasExpired())
            QTest::qWait(50);
        if (!run(QStringLiteral("lpadmin"),
                 {QStringLiteral("-p"), QLatin1String(kQueueName), QStringLiteral("-v"),
                  QStringLiteral("cups-pdf:/"), QStringLiteral("-E"), QStringLiteral("-P"),
                  QLatin1String(kPpd)}))
            return QStringLiteral("lpadmin cannot add the cups-pdf queue");
        m_outputDir = QDir(driverOutputFolder());
        m_outputDir.mkpath(QStringLiteral("."));
        for (const QString &name : outputFiles())
            m_seenOutputs.insert(name);
        return {};
    }

    /// The driver's output folder for jobs of this user, as its configuration names it.
    static QString driverOutputFolder()
    {
        QString folder = QStringLiteral("${HOME}/PDF");
        QFile config(QStringLiteral("/etc/cups/cups-pdf.conf"));
        if (config.open(QIODevice::ReadOnly)) {
            QTextStream lines(&config);
            for (QString line; lines.readLineInto(&line);) {
                line = line.trimmed();
                if (line.startsWith(QStringLiteral("Out ")))
                    folder = line.mid(4).trimmed();
            }
        }
        return folder.replace(QStringLiteral("${HOME}"), QDir::homePath());
    }

    QStringList outputFiles() const
    {
        return m_outputDir.entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }

    bool jobsPending() const
    {
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-o"), QLatin1String(kQueueName)});
        lpstat.waitForFinished(10000);
        return !lpstat.readAllStandardOutput().trimmed().isEmpty();
    }

    static bool run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.start(program, arguments);
        return process.waitForFinished(20000) && process.exitCode() == 0;
    }

    static void writeText(const QString &path, const QString &text)
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text.toUtf8());
    }

    static constexpr const char *kBackend = "/usr/lib/cups/backend/cups-pdf";
    static constexpr const char *kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";

    QTemporaryDir m_root;
    QProcess m_scheduler;
    QDir m_outputDir;
    QSet<QString> m_seenOutputs;
    QString m_skipReason;
};

} // namespace tovren::test
