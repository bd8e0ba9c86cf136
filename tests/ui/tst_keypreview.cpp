/*
 * Checks a preview that shows typed characters to a window's handler before the focused control
 * gets them. typedCharacter() is tested on its own with built key events, and KeyPreview with
 * simulated keys in real windows. The handler receives the character by reference and may replace
 * it or blank it. Keys go to the active window's focused widget, so the tests activate the window
 * and set the focus before they type.
 */
#include "ui/HandlerCall.h"
#include "ui/KeyPreview.h"

#include "os/Exception.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

class TestKeyPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void typedCharacter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << QStringLiteral("\r") << 13;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QStringLiteral("\r") << 13;
        QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << QStringLiteral("\r") << 13;
        // The event's text is a carriage return, yet 10 is expected, so the result depends on the
        // modifiers and not on the text alone.
        QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << QStringLiteral("\r") << 10;
        // With Alt alone the key types nothing, although the event carries text.
        QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << int(Qt::AltModifier) << QStringLiteral("\r") << 0;
        // Ctrl and Alt together are how AltGr characters can arrive, so the text is kept here.
        QTest::newRow("Ctrl+Alt letter") << int(Qt::Key_Q) << int(Qt::ControlModifier | Qt::AltModifier)
                                         << QStringLiteral("@") << int('@');
        QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier) << QStringLiteral("a") << int('a');
        // The key code says nothing about the letter, so it has to come from the text.
        QTest::newRow("Turkish letter") << int(Qt::Key_unknown) << int(Qt::NoModifier) << QStringLiteral("ğ")
                                        << int(QChar(u'ğ').unicode());
        QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << QStringLiteral("\t") << 9;
        // No text gives the null character, which stands for a key that types nothing.
        QTest::newRow("arrow") << int(Qt::Key_Down) << int(Qt::NoModifier) << QString() << 0;
    }

    void typedCharacter()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(int, expected);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QCOMPARE(lv::typedCharacter(&event).unicode(), expected);
    }

    void handlerSeesTheCharacterBeforeTheControl()
    {
        QWidget window;
        auto* edit = new QLineEdit(&window);
        QList<int> seen;
        new lv::KeyPreview(&window, [&](QChar& key) {
            seen << key.unicode();
            // A null character swallows the key, and any other value is typed in place of the
            // original.
            if (key == QLatin1Char('x'))
                key = QChar();
            else if (key == QLatin1Char('a'))
                key = QLatin1Char('b');
        });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("cxa"));
        // "c" passes unchanged, "x" is swallowed and "a" becomes "b". The list below holds the
        // characters as they were before the handler changed them.
        QCOMPARE(edit->text(), QStringLiteral("cb"));
        QCOMPARE(seen, (QList<int>{'c', 'x', 'a'}));
        // Keys that type nothing are not shown to the handler.
        QTest::keyClick(edit, Qt::Key_Left);
        QCOMPARE(seen.size(), 3);
    }

    void aKeyThatClimbsToTheParentIsSeenOnce()
    {
        QWidget window;
        auto* inner = new QWidget(&window);
        inner->setFocusPolicy(Qt::StrongFocus);
        int seen = 0;
        new lv::KeyPreview(&window, [&](QChar&) { ++seen; });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        inner->setFocus();
        // A plain QWidget ignores key presses, so Qt passes the event on to the parent window. The
        // preview meets the same key twice on that way and must report it once.
        QTest::keyClick(inner, Qt::Key_Z);
        QCOMPARE(seen, 1);
    }

    void theMenuBarIsNoControl()
    {
        QWidget window;
        auto* bar = new QMenuBar(&window);
        bar->addMenu(QStringLiteral("&Dosya"));
        // Gives the bar the focus, so that the Return below really is delivered to it.
        bar->setFocusPolicy(Qt::StrongFocus);
        int seen = 0;
        new lv::KeyPreview(&window, [&](QChar&) { ++seen; });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        bar->setFocus();
        QCOMPARE(QApplication::focusWidget(), bar);
        QTest::keyClick(bar, Qt::Key_Return);
        // Return on an ordinary control would count as character 13, but on the menu bar it is
        // left to the menu.
        QCOMPARE(seen, 0);
    }

    void otherWindowsAreNotPreviewed()
    {
        QWidget window;
        QWidget other;
        auto* edit = new QLineEdit(&other);
        int seen = 0;
        // The preview is set on a window that is never shown, while the typing goes to the other
        // one.
        new lv::KeyPreview(&window, [&](QChar&) { ++seen; });
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("ab"));
        QCOMPARE(seen, 0);
        QCOMPARE(edit->text(), QStringLiteral("ab"));
    }

    void aFailingHandlerLeavesTheCharacterAlone()
    {
        QStringList reported;
        lv::setHandlerErrorSink([&](std::exception_ptr failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const lv::Exception& e) {
                reported << e.message();
            }
        });
        QWidget window;
        auto* edit = new QLineEdit(&window);
        new lv::KeyPreview(&window, [](QChar& key) {
            // Blanks the character before failing, to show that a change made by a failed handler
            // is dropped: the edit still receives "q".
            key = QChar();
            throw lv::EConvertError(QStringLiteral("no key"));
        });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Q);
        QCOMPARE(edit->text(), QStringLiteral("q"));
        QCOMPARE(reported, QStringList{QStringLiteral("no key")});
        // The sink refers to the local list, so it is removed before that list goes away.
        lv::setHandlerErrorSink({});
    }
};

QTEST_MAIN(TestKeyPreview)
#include "tst_keypreview.moc"
