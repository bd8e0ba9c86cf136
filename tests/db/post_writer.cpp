// Posts numbered notes one after another and reports each finished post on
// stdout, until it is killed. The durability test stops it at a random moment.

#include "db/Query.h"
#include "db/Session.h"
#include "os/Exception.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: db_post_writer CONFIG\n");
        return 2;
    }
    lv::Session::defaultSession().setConfigFile(QString::fromLocal8Bit(argv[1]));
    try {
        lv::Query q;
        q.setObjectName(QStringLiteral("Query1"));
        q.setDatabaseName(QStringLiteral("Tolvane"));
        q.setRequestLive(true);
        q.sql().add(QStringLiteral("select * from notbook"));
        q.open();
        const QString body = QStringLiteral("{\\rtf1 ") + QString(4000, QLatin1Char('x')) + QLatin1Char('}');
        for (int n = 1;; ++n) {
            q.append();
            q.fieldByName(QStringLiteral("Category"))->setAsString(QStringLiteral("Deneme"));
            q.fieldByName(QStringLiteral("Question"))->setAsString(QStringLiteral("Not %1").arg(n));
            q.fieldByName(QStringLiteral("Answer"))->setAsString(body);
            q.post();
            // Every second post also changes an earlier row in place.
            if (n % 2 == 0) {
                q.first();
                q.edit();
                q.fieldByName(QStringLiteral("Category"))->setAsString(QStringLiteral("Değişti %1").arg(n));
                q.post();
            }
            std::printf("%d\n", n);
            std::fflush(stdout);
        }
    } catch (const lv::Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
