/*
 * Checks the help file reader on text held in memory, on files on disk and on the program's own
 * help file. Parsing must yield a title, a contents number and topics looked up by number, or else
 * a refusal with a message. Loading adds the file system: files that would block or never end are
 * refused, and a bare name is searched for along a path taken from the environment. The last test
 * walks the links of the shipped file.
 */
#include "BlockingFiles.h"

#include "os/HelpFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Mixes both line endings, a comment, blank lines, a repeated number and a topic with a negative
// number and no title, so that one parse meets all of them.
const QByteArray sample = QByteArrayLiteral("LORVESSA HELP 1\n"
                                            "# comment\n"
                                            "Title: Deneme Yardımı\r\n"
                                            "Contents: 10\n"
                                            "\n"
                                            "@topic 10 İçindekiler\n"
                                            "<p><a href=\"topic:333\">Ana konu</a></p>\n"
                                            "@topic 333 Ana konu\r\n"
                                            "<p>Birinci satır</p>\n"
                                            "@topic 333 İkinci kez\n"
                                            "<p>yok sayılır</p>\n"
                                            "@topic -5\n"
                                            "\n");

} // namespace

class TestHelpFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parsesTopics()
    {
        lv::HelpFile file;
        QString error;
        QVERIFY2(file.parse(sample, &error), qPrintable(error));
        QCOMPARE(file.title(), QStringLiteral("Deneme Yardımı"));
        QCOMPARE(file.contentsContext(), 10);
        // The numbers come back in ascending order, not file order, and the repeated 333 is listed
        // once.
        QCOMPARE(file.contexts(), (QList<int>{-5, 10, 333}));
        const lv::HelpTopic* topic = file.topic(333);
        QVERIFY(topic);
        // A number given twice keeps its first topic.
        QCOMPARE(topic->title, QStringLiteral("Ana konu"));
        // The line break that ends the last body line is not part of the body.
        QCOMPARE(topic->body, QStringLiteral("<p>Birinci satır</p>"));
        // The topic exists although its title is empty; a missing topic is told by a null pointer,
        // as for 334.
        QCOMPARE(file.topic(-5)->title, QString());
        QVERIFY(!file.topic(334));
    }

    void rejects_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("other file") << QByteArrayLiteral("{\\rtf1 hello}");
        QTest::newRow("other version") << QByteArrayLiteral("LORVESSA HELP 2\n@topic 333 x\n");
        QTest::newRow("topic without number") << QByteArrayLiteral("LORVESSA HELP 1\n@topic abc\n");
        QTest::newRow("header line without colon") << QByteArrayLiteral("LORVESSA HELP 1\nnonsense\n");
        // The length is given because the data starts with a zero byte; taken as a C string it
        // would be empty and repeat the first row.
        QTest::newRow("binary") << QByteArray("\0\xff\xfe\x01", 4);
    }
    void rejects()
    {
        QFETCH(QByteArray, bytes);
        lv::HelpFile file;
        QString error;
        QVERIFY(!file.parse(bytes, &error));
        QVERIFY(!error.isEmpty());
        // A refused parse must leave no topic behind. The row with the other version matters here,
        // since its bytes do contain a topic 333.
        QVERIFY(!file.topic(333));
    }

    void tooLargeIsRefused()
    {
        QByteArray bytes = QByteArrayLiteral("LORVESSA HELP 1\n@topic 1 x\n");
        // The two valid lines take 27 bytes, so the whole is 27 bytes over the limit and its size
        // is the only ground for refusal.
        bytes.append(QByteArray(lv::HelpFile::maxFileSize, 'a'));
        lv::HelpFile file;
        QVERIFY(!file.parse(bytes));
    }

    // A help file that is a FIFO or a link to /dev/zero is refused at once.
    void blockingOrEndlessFileIsRefused_data() { lvtest::BlockingFile::addRows(); }
    void blockingOrEndlessFileIsRefused()
    {
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Halvern.hlp"));
        const lvtest::BlockingFile blocking(path, lvtest::BlockingFile::Kind(kind));
        // Without the special file in place, the load would fail merely because nothing is there,
        // and the test would prove nothing.
        QVERIFY(blocking.made());
        lv::HelpFile file;
        QString error;
        QVERIFY(!file.load(path, &error));
        // The message names the file without its folder.
        QCOMPARE(error, QStringLiteral("Yardım dosyası açılamadı: Halvern.hlp"));
        QVERIFY(!blocking.readerWaited());
    }

    void locatesBareNamesOnTheHelpPath()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        QFile file(QDir(second.path()).filePath(QStringLiteral("HALVERN.HLP")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(sample);
        file.close();
        // The folders are separated by colons. The first one is empty, so the search has to go on
        // to the second.
        qputenv("LORVESSA_HELP_PATH", (first.path() + QLatin1Char(':') + second.path()).toUtf8());
        // Found whatever its case, in the first folder that has it.
        QCOMPARE(lv::HelpFile::locate(QStringLiteral("Halvern.hlp")), file.fileName());
        QCOMPARE(lv::HelpFile::locate(QStringLiteral("Other.hlp")), QString());
        // A full path to an existing file comes back unchanged.
        QCOMPARE(lv::HelpFile::locate(file.fileName()), file.fileName());
        lv::HelpFile loaded;
        QVERIFY(loaded.load(file.fileName()));
        QCOMPARE(loaded.fileName(), file.fileName());
        QVERIFY(!loaded.load(QDir(first.path()).filePath(QStringLiteral("missing.hlp"))));
        // Removed so that the temporary folders do not stay on the search path for later tests.
        qunsetenv("LORVESSA_HELP_PATH");
    }

    void programHelpFileHasItsTopic()
    {
        lv::HelpFile file;
        QString error;
        QVERIFY2(file.load(QStringLiteral(LORVESSA_SOURCE_DIR "/resources/Halvern.hlp"), &error), qPrintable(error));
        QVERIFY(file.topic(333));
        QVERIFY(file.topic(file.contentsContext()));
        // Every link leads to a topic of the file.
        for (int context : file.contexts()) {
            const QString body = file.topic(context)->body;
            qsizetype at = 0;
            // Each round finds the next link, steps over the six characters of the prefix and
            // collects the digits after it: topic:333 gives 333, which must be a known topic. The
            // search then resumes after the prefix, so it moves forward and ends.
            while ((at = body.indexOf(QLatin1String("topic:"), at)) >= 0) {
                at += 6;
                qsizetype end = at;
                while (end < body.size() && body.at(end).isDigit())
                    ++end;
                QVERIFY2(file.topic(body.mid(at, end - at).toInt()), qPrintable(body.mid(at, end - at)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestHelpFile)
#include "tst_helpfile.moc"
