// Stands in for a desk that edits and saves graduates' records for a while, as a clerk does in
// the grid, and says after each save what it was told:
//
//   soak_editor CONNECTION SECONDS    edits City of the records ID 1 to 20, one after another,
//                                     printing "saved ID VALUE" or "failed ID VALUE MESSAGE"

#include "app/db/ConnectionSpec.h"
#include "app/db/DatabaseError.h"
#include "app/db/DbConnection.h"
#include "app/db/DbQuery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>

using namespace tovren;

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3)
        return 2;
    const qint64 milliseconds = QByteArray(argv[2]).toLongLong() * 1000;
    const QString self = QString::number(QCoreApplication::applicationPid());
    try {
        db::TDbConnection connection(db::ConnectionSpec::parse(QString::fromLocal8Bit(argv[1])));
        connection.open();
        db::TDbQuery query(connection);
        query.setSql(QStringLiteral("SELECT * FROM info WHERE \"ID\" <= 20 ORDER BY \"ID\""));
        query.open();
        QElapsedTimer clock;
        clock.start();
        for (int edit = 0; clock.elapsed() < milliseconds && query.recordCount() > 0; ++edit) {
            query.moveTo(edit % query.recordCount());
            const qlonglong id = query.fieldByName(QStringLiteral("ID")).value().toLongLong();
            const QString value = QStringLiteral("E%1-%2").arg(self).arg(edit);
            query.edit();
            query.fieldByName(QStringLiteral("City")).setAsString(value);
            try {
                query.post();
                std::printf("saved %lld %s\n", id, qPrintable(value));
            } catch (const db::EDatabaseError &error) {
                query.cancel();
                std::printf("failed %lld %s %s\n", id, qPrintable(value),
                            qPrintable(error.message().simplified()));
            }
            std::fflush(stdout);
            QThread::msleep(3);
        }
    } catch (const db::EDatabaseError &error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
