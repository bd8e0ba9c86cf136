/*
 * Opens help topics from small help files written to a temporary directory and checks what the
 * viewer shows. Requests go in through winHelp(), helpContext() or the F1 key, and results are
 * read from the one HelpViewer that existing() returns. initTestCase() writes the files and points
 * the search path at them before the first test, and cleanup() deletes the viewer so that a test
 * does not see the topic or error left by the one before it.
 */
#include "ui/Help.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

namespace {

// QVERIFY leaves the function with a bare return, so this has to return void. The file is closed,
// and its bytes flushed, when the QFile goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The header line marks the format, Contents names the topic that opens as the start page,
        // and each @topic line gives a number and a title. Topic 1 links to 333 inside the file
        // and to one address outside it.
        writeFile(QDir(m_dir.path()).filePath(QStringLiteral("Test.hlp")),
                  QByteArrayLiteral("LORVESSA HELP 1\nTitle: Deneme\nContents: 1\n"
                                    "@topic 1 İçindekiler\n<a href=\"topic:333\">ana</a> <a href=\"http://x\">dış</a>\n"
                                    "@topic 333 Ana konu\n<p>metin</p>\n"));
        // Has the same topic number as Test.hlp under another title, so the title shown tells
        // which file was used.
        writeFile(QDir(m_dir.path()).filePath(QStringLiteral("Other.hlp")),
                  QByteArrayLiteral("LORVESSA HELP 1\n@topic 333 Başka\n<p>başka</p>\n"));
        writeFile(QDir(m_dir.path()).filePath(QStringLiteral("Broken.hlp")), QByteArrayLiteral("not help"));
        qputenv("LORVESSA_HELP_PATH", m_dir.path().toUtf8());
    }
    // Deleting a null pointer does nothing, so this also holds for a test that has already closed
    // its viewer.
    void cleanup() { delete lv::HelpViewer::existing(); }

    void showsATopicAndFollowsLinks()
    {
        QVERIFY(lv::winHelp(nullptr, QStringLiteral("Test.hlp"), lv::HELP_CONTEXT, 333));
        lv::HelpViewer* viewer = lv::HelpViewer::existing();
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(viewer->objectName(), QStringLiteral("HelpViewer"));
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Deneme"));
        QCOMPARE(viewer->topicTitle(), QStringLiteral("Ana konu"));
        QCOMPARE(viewer->browser()->toPlainText(), QStringLiteral("metin"));

        auto* contents = viewer->findChild<QToolButton*>(QStringLiteral("HelpContents"));
        QVERIFY(contents && contents->isEnabled());
        contents->click();
        QCOMPARE(viewer->currentContext(), 1);
        // Emitting the browser's signal stands in for a click on the link, with no need to find
        // where the link is drawn.
        Q_EMIT viewer->browser()->anchorClicked(QUrl(QStringLiteral("topic:333")));
        QCOMPARE(viewer->currentContext(), 333);
        // A link out of the file leads nowhere.
        Q_EMIT viewer->browser()->anchorClicked(QUrl(QStringLiteral("http://x")));
        QCOMPARE(viewer->currentContext(), 333);

        // One viewer for every request.
        QVERIFY(lv::winHelp(nullptr, QStringLiteral("Test.hlp"), lv::HELP_CONTENTS, 0));
        QCOMPARE(lv::HelpViewer::existing(), viewer);
        QCOMPARE(viewer->currentContext(), 1);
        QVERIFY(lv::winHelp(nullptr, QStringLiteral("Test.hlp"), lv::HELP_QUIT, 0));
        // The viewer may go away only after events have run, so this polls. The viewer pointer
        // must not be used from here on.
        QTRY_VERIFY(!lv::HelpViewer::existing());
    }

    void failuresAreSaidInTheViewer_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("text");
        QTest::newRow("missing file") << QStringLiteral("Halvern.hlp") << 333
                                      << QStringLiteral("Yardım dosyası bulunamadı: Halvern.hlp");
        // Test.hlp has topics 1 and 333, so 334 finds the file but no topic in it.
        QTest::newRow("missing topic") << QStringLiteral("Test.hlp") << 334
                                       << QStringLiteral("Bu konu yardım dosyasında yok: 334");
        QTest::newRow("not a help file") << QStringLiteral("Broken.hlp") << 333
                                         << QStringLiteral("Bu bir yardım dosyası değil.");
    }
    void failuresAreSaidInTheViewer()
    {
        QFETCH(QString, file);
        QFETCH(int, context);
        // A failed lookup still returns true, since the viewer did open; the failure shows in its
        // text.
        QFETCH(QString, text);
        // The request returns at once: nothing modal waits for the user.
        QVERIFY(lv::winHelp(nullptr, file, lv::HELP_CONTEXT, context));
        QVERIFY(!QApplication::activeModalWidget());
        lv::HelpViewer* viewer = lv::HelpViewer::existing();
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(viewer->errorText(), text);
        QCOMPARE(viewer->browser()->toPlainText(), text);
        // No topic is open after a failure, and context 0 stands for that.
        QCOMPARE(viewer->currentContext(), 0);
    }

    void activeWindowsOwnFileComesFirst()
    {
        lv::setApplicationHelpFile(QStringLiteral("Test.hlp"));
        QWidget plain;
        plain.show();
        plain.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&plain));
        // The active window has no help file of its own, so topic 333 comes from the application's
        // file.
        QVERIFY(lv::helpContext(333));
        QCOMPARE(lv::HelpViewer::existing()->topicTitle(), QStringLiteral("Ana konu"));
        plain.hide();

        QWidget own;
        lv::setWindowHelp(&own, QStringLiteral("Other.hlp"), 333);
        own.show();
        own.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&own));
        // Same number, but the active window now names Other.hlp, and that wins over the
        // application's file.
        QVERIFY(lv::helpContext(333));
        QCOMPARE(lv::HelpViewer::existing()->topicTitle(), QStringLiteral("Başka"));
        // The window's file is used for the request without replacing the application's setting.
        QCOMPARE(lv::applicationHelpFile(), QStringLiteral("Test.hlp"));
    }

    void helpKeyAsksForTheWindowsContext()
    {
        QWidget window;
        auto* edit = new QTextBrowser(&window);
        lv::setWindowHelp(&window, QStringLiteral("Test.hlp"), 1);
        lv::installHelpKey(&window);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        // The key goes to the focused child, which has no help set, yet the answer is context 1
        // from its window.
        QTest::keyClick(edit, Qt::Key_F1);
        QVERIFY(lv::HelpViewer::existing());
        QCOMPARE(lv::HelpViewer::existing()->currentContext(), 1);
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
