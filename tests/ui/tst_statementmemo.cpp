/*
 * Checks a small wrapping text box that counts and returns lines as displayed, limits what the
 * user can enter, and loads and saves files in a single-byte Turkish encoding. Text set from code
 * or loaded from a file may exceed the entry limit, while typing, pasting and input method commits
 * are held to it. A line break counts two towards length(), although text() holds it as one
 * character. Saving writes each break as CR LF and leaves out the breaks made by wrapping. The
 * line tests size the box from font metrics, so they do not rely on a particular font.
 */
#include "os/Exception.h"
#include "ui/StatementMemo.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QInputMethodEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

const QString word = QStringLiteral("abcd");

// Words of one width each, so that a line's capacity in words follows from its width.
QString words(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << word;
    return list.join(u' ');
}

// Sizes the box so that `perLine` words fit a display line and one more does not.
void fitWords(lv::StatementMemo& memo, int perLine)
{
    const QFontMetricsF metrics(memo.document()->defaultFont());
    const qreal fits = metrics.horizontalAdvance(words(perLine));
    // Half a letter of slack absorbs rounding, yet is far less than the blank and four letters
    // that another word would need.
    const qreal inner = fits + metrics.horizontalAdvance(QStringLiteral("a")) / 2;
    // The width available to the text is the box less the document margin and the frame on both
    // sides, so both are added twice.
    const int outer = int(std::ceil(inner + 2 * memo.document()->documentMargin())) + 2 * memo.frameWidth();
    memo.resize(outer, 44);
}

// Types each character as a key that carries it, Turkish letters too.
void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // The key code says nothing here; the character travels only in the event's text, which is
        // what the box has to go by.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one, which one of the save
    // tests expects.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestStatementMemo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and each data row. The clipboard is shared, so
    // text left by one paste test could otherwise reach the next.
    void init() { QApplication::clipboard()->clear(); }

    void settings()
    {
        lv::StatementMemo memo;
        QCOMPARE(memo.lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(memo.maxLength(), 200);
        // An empty document still has one block, but as its last line is empty it is not counted.
        QCOMPARE(memo.lineCount(), 0);
    }

    void lineCountLessOneWhenLastLineEmpty_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QString() << 0 << QStringList();
        // One break makes two lines, both empty. The last is dropped, so the count is 1 and not 0.
        QTest::newRow("one line break") << QStringLiteral("\n") << 1 << QStringList{QString()};
        QTest::newRow("one line") << QStringLiteral("select 1") << 1 << QStringList{u"select 1"_qs};
        QTest::newRow("line and break") << QStringLiteral("select 1\n") << 1 << QStringList{u"select 1"_qs};
        QTest::newRow("two lines") << QStringLiteral("select *\nfrom notbook") << 2
                                   << QStringList{u"select *"_qs, u"from notbook"_qs};
        // Only one empty line is dropped at the end: "a", "" and "" count as 2.
        QTest::newRow("two breaks") << QStringLiteral("a\n\n") << 2 << QStringList{u"a"_qs, QString()};
        QTest::newRow("empty middle line") << QStringLiteral("a\n\nb") << 3 << QStringList{u"a"_qs, QString(), u"b"_qs};
        // CR LF is one break and a lone CR is one too, so this gives three lines and no empty one
        // between them.
        QTest::newRow("CR LF given") << QStringLiteral("a\r\nb\rc") << 3 << QStringList{u"a"_qs, u"b"_qs, u"c"_qs};
    }
    void lineCountLessOneWhenLastLineEmpty()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(QStringList, lines);
        lv::StatementMemo memo;
        // Wide enough for these short texts not to wrap, so the counts depend on the breaks alone.
        memo.resize(400, 100);
        memo.setText(text);
        QCOMPARE(memo.lineCount(), count);
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(memo.line(i), lines.at(i));
        // Past the last line and before the first, lines read as empty.
        QCOMPARE(memo.line(count + 1), QString());
        QCOMPARE(memo.line(-1), QString());
    }

    void displayLinesFollowTheWidth_data()
    {
        QTest::addColumn<int>("perLine");
        QTest::addColumn<int>("count");
        // 21 words: seven lines of three at the narrow width, six at the wider ones.
        QTest::newRow("three a line") << 3 << 7;
        // Five full lines take 20 words and the sixth holds the last one.
        QTest::newRow("four a line") << 4 << 6;
        QTest::newRow("seven a line") << 7 << 3;
        QTest::newRow("all on one") << 21 << 1;
    }
    void displayLinesFollowTheWidth()
    {
        QFETCH(int, perLine);
        QFETCH(int, count);
        lv::StatementMemo memo;
        memo.setText(words(21));
        fitWords(memo, perLine);
        QCOMPARE(memo.lineCount(), count);
        QString joined;
        for (int i = 0; i < count; ++i) {
            // A wrapped line keeps the blank at which it broke.
            const QString expected = words(qMin(perLine, 21 - i * perLine)) + (i < count - 1 ? u" "_qs : QString());
            QCOMPARE(memo.line(i), expected);
            joined += memo.line(i);
        }
        // Joined without a separator, the display lines must give back the text, with no character
        // lost or repeated at a wrap.
        QCOMPARE(joined, words(21));
        QCOMPARE(memo.line(count), QString());
    }

    void seventhLineGoneAtSixWhenWidened()
    {
        lv::StatementMemo memo;
        memo.setText(words(21));
        fitWords(memo, 3);
        QCOMPARE(memo.lineCount(), 7);
        QStringList firstSix;
        for (int i = 0; i < 6; ++i)
            firstSix << memo.line(i);
        QCOMPARE(firstSix.join(QString()), words(18) + u" "_qs);
        QCOMPARE(memo.line(6), words(3));
        fitWords(memo, 4);
        firstSix.clear();
        for (int i = 0; i < 6; ++i)
            firstSix << memo.line(i);
        // At four words a line the same six lines hold 5 * 4 + 1 = 21 words. What a caller gets
        // from a fixed number of lines thus depends on the width of the box.
        QCOMPARE(firstSix.join(QString()), words(21));
    }

    void linesMatchWhatTheBoxShows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("text");
        const QString statement = QStringLiteral("select Category, Question from notbook where Question like "
                                                 "'%tarih%' and Category = 'Genel'\norder by Question");
        QTest::newRow("narrow") << 100 << statement;
        QTest::newRow("as laid out") << 179 << statement;
        QTest::newRow("widened") << 260 << statement;
        // With no blank to break at, 120 letters can fill more than two lines only if the box also
        // breaks inside a word.
        QTest::newRow("one long word") << 179 << QStringLiteral("x").repeated(120);
        QTest::newRow("blanks") << 179 << QStringLiteral("select") + QString(60, u' ') + QStringLiteral("*\n\nfrom");
    }
    void linesMatchWhatTheBoxShows()
    {
        // A shown box has laid out its own blocks; the display lines must be those.
        QFETCH(int, width);
        QFETCH(QString, text);
        QWidget window;
        lv::StatementMemo memo(&window);
        memo.setText(text);
        memo.setGeometry(8, 170, width, 44);
        window.resize(300, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList shown;
        auto* layout = memo.document()->documentLayout();
        for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
            // The plain text layout works block by block on demand. Asking for the rectangle lays
            // the block out, so that its line count can be read.
            layout->blockBoundingRect(block);
            for (int i = 0; i < block.layout()->lineCount(); ++i) {
                const QTextLine line = block.layout()->lineAt(i);
                // textStart() counts from the start of the block, so it indexes the block's own
                // text and not the whole document.
                shown << block.text().mid(line.textStart(), line.textLength());
            }
        }
        // Makes sure that the text wrapped or broke often enough for the comparison to mean
        // something. No row ends in a break, so the rule about an empty last line takes nothing
        // off the count.
        QVERIFY(shown.size() > 2);
        QCOMPARE(memo.lineCount(), shown.size());
        for (int i = 0; i < shown.size(); ++i)
            QCOMPARE(memo.line(i), shown.at(i));
        QVERIFY(!memo.horizontalScrollBar()->isVisible());
        QVERIFY(!memo.verticalScrollBar()->isVisible());
    }

    void hiddenBoxUsesItsCurrentWidth()
    {
        QWidget window;
        lv::StatementMemo memo(&window);
        memo.setText(words(21));
        fitWords(memo, 3);
        QCOMPARE(memo.lineCount(), 7);
        // The window is never shown, and Qt holds back resize events for hidden widgets.
        // lineCount() therefore has to work from the current width rather than from an earlier
        // layout: 21 words give 7 lines, then 3.
        fitWords(memo, 7);
        QCOMPARE(memo.lineCount(), 3);
    }

    void typingStopsAtTheLimit_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("length");
        QTest::newRow("typed past 200") << QString() << QString(205, u'a') << 200;
        // The limit counts characters, not encoded bytes: a letter outside ASCII takes one place
        // like any other.
        QTest::newRow("Turkish letters") << QString() << QString(205, u'ş') << 200;
        QTest::newRow("full box") << QString(200, u'b') << QStringLiteral("x") << 200;
        // setText() is not cut to 200. A box already above the limit keeps its 250 characters and
        // merely refuses new ones.
        QTest::newRow("longer loaded text") << QString(250, u'b') << QStringLiteral("x") << 250;
        // The limit applies key by key: x takes the last place and y is refused.
        QTest::newRow("one left") << QString(199, u'b') << QStringLiteral("xy") << 200;
    }
    void typingStopsAtTheLimit()
    {
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(int, length);
        lv::StatementMemo memo;
        memo.setText(start);
        // After setText() the cursor is moved to the end, so that typing appends rather than
        // inserts at the front.
        memo.moveCursor(QTextCursor::End);
        typeText(&memo, typed);
        QCOMPARE(memo.length(), length);
        QCOMPARE(memo.text().size(), length);
    }

    void lineBreakCountsTwo()
    {
        lv::StatementMemo memo;
        memo.setText(QString(199, u'a'));
        memo.moveCursor(QTextCursor::End);
        // 199 + 2 would be 201, so the break is refused although one place is left.
        QTest::keyClick(&memo, Qt::Key_Return);
        QCOMPARE(memo.text(), QString(199, u'a'));
        QTest::keyClick(&memo, Qt::Key_Backspace);
        QTest::keyClick(&memo, Qt::Key_Return);
        QCOMPARE(memo.text(), QString(198, u'a') + u"\n"_qs);
        // 198 letters and a break counting two make 200, while text() has 199 characters. The next
        // key is therefore refused.
        QCOMPARE(memo.length(), 200);
        QTest::keyClick(&memo, Qt::Key_A);
        QCOMPARE(memo.length(), 200);

        // Shift+Return makes the same break, not a line separator.
        memo.setText(QStringLiteral("a"));
        memo.moveCursor(QTextCursor::End);
        // By default Qt's plain text editor inserts a line separator for Shift+Return, which would
        // stay inside one block. Two blocks and a length of 1 + 2 = 3 show an ordinary break.
        QTest::keyClick(&memo, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(memo.text(), QStringLiteral("a\n"));
        QCOMPARE(memo.length(), 3);
        QCOMPARE(memo.document()->blockCount(), 2);
    }

    void typingOverASelectionCountsWhatRemains()
    {
        lv::StatementMemo memo;
        memo.setText(QString(200, u'a'));
        QTextCursor cursor = memo.textCursor();
        cursor.setPosition(10);
        cursor.setPosition(13, QTextCursor::KeepAnchor);
        memo.setTextCursor(cursor);
        // The three selected characters do not count: x replaces them, leaving 198, then y and z
        // fill the box to 200 and w is refused.
        QTest::keyClicks(&memo, QStringLiteral("xyzw"));
        QCOMPARE(memo.text(), QString(10, u'a') + u"xyz"_qs + QString(187, u'a'));
    }

    void deletingWorksAboveTheLimit()
    {
        lv::StatementMemo memo;
        memo.setText(QString(250, u'a'));
        memo.moveCursor(QTextCursor::End);
        // The limit must not block keys that shorten the text, even while the box is still over
        // 200.
        QTest::keyClick(&memo, Qt::Key_Backspace);
        QCOMPARE(memo.length(), 249);
    }

    void pasteIsCutToWhatFits_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("result");
        QTest::newRow("long paste") << QString() << QString(300, u'p') << QString(200, u'p');
        QTest::newRow("fits") << QStringLiteral("select ") << QStringLiteral("* from notbook")
                              << QStringLiteral("select * from notbook");
        // 197 + "bc" makes 199, and the break needs two places. The paste ends there: "d" is not
        // taken in its stead, although it alone would fit.
        QTest::newRow("break counts two")
            << QString(197, u'a') << QStringLiteral("bc\nde") << QString(197, u'a') + u"bc"_qs;
        // Here 196 + 2 + 2 is exactly 200, so the break goes in and "de" is dropped.
        QTest::newRow("break fits") << QString(196, u'a') << QStringLiteral("bc\nde")
                                    << QString(196, u'a') + u"bc\n"_qs;
        QTest::newRow("CR LF pasted") << QString() << QStringLiteral("a\r\nb\rc") << QStringLiteral("a\nb\nc");
        QTest::newRow("full box") << QString(200, u'a') << QStringLiteral("b") << QString(200, u'a');
        QTest::newRow("longer loaded text") << QString(220, u'a') << QStringLiteral("b") << QString(220, u'a');
        // The character takes two UTF-16 units and one place is left. Half a pair would be an
        // invalid character, so nothing is inserted.
        QTest::newRow("surrogate pair kept whole")
            << QString(199, u'a') << QStringLiteral(u"\U0001F600") << QString(199, u'a');
    }
    void pasteIsCutToWhatFits()
    {
        QFETCH(QString, start);
        QFETCH(QString, pasted);
        QFETCH(QString, result);
        lv::StatementMemo memo;
        memo.setText(start);
        memo.moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(&memo, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(memo.text(), result);
    }

    void pasteOverASelectionThatCannotTakeAnythingKeepsIt()
    {
        lv::StatementMemo memo;
        memo.setText(QString(230, u'a'));
        QTextCursor cursor = memo.textCursor();
        cursor.setPosition(0);
        cursor.setPosition(5, QTextCursor::KeepAnchor);
        memo.setTextCursor(cursor);
        QApplication::clipboard()->setText(QStringLiteral("b"));
        memo.paste();
        // Without the selection 225 characters remain, still over 200, so nothing can be pasted.
        // The selection must then survive, not be deleted in exchange for nothing.
        QCOMPARE(memo.text(), QString(230, u'a'));
        QCOMPARE(memo.textCursor().selectedText(), QString(5, u'a'));

        // Replacing a selection frees its characters for the paste.
        memo.setText(QString(200, u'a'));
        cursor = memo.textCursor();
        cursor.setPosition(0);
        cursor.setPosition(5, QTextCursor::KeepAnchor);
        memo.setTextCursor(cursor);
        QApplication::clipboard()->setText(QStringLiteral("bbbbbbbb"));
        memo.paste();
        // 200 - 5 = 195 characters remain, which leaves room for five of the eight pasted.
        QCOMPARE(memo.text(), u"bbbbb"_qs + QString(195, u'a'));
    }

    void shiftInsertPastesToo()
    {
        lv::StatementMemo memo;
        memo.setText(QString(198, u'a'));
        memo.moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText(QStringLiteral("xyz"));
        // A second key combination for pasting, which has to go through the same cut: two of the
        // three characters fit after 198.
        QTest::keyClick(&memo, Qt::Key_Insert, Qt::ShiftModifier);
        QCOMPARE(memo.text(), QString(198, u'a') + u"xy"_qs);
    }

    void inputMethodCommitIsCut()
    {
        lv::StatementMemo memo;
        memo.setText(QString(197, u'a'));
        memo.moveCursor(QTextCursor::End);
        QInputMethodEvent event;
        // A commit string reaches the box neither as a key press nor as a paste, so it needs the
        // limit applied on its own path: 197 + 3 = 200.
        event.setCommitString(QStringLiteral("bcdef"));
        QApplication::sendEvent(&memo, &event);
        QCOMPARE(memo.text(), QString(197, u'a') + u"bcd"_qs);
    }

    void noLimitWhenZero()
    {
        lv::StatementMemo memo;
        // Zero switches the limit off rather than allowing nothing: 500 pasted and 3 typed
        // characters all stay.
        memo.setMaxLength(0);
        QApplication::clipboard()->setText(QString(500, u'p'));
        memo.paste();
        QTest::keyClicks(&memo, QStringLiteral("xyz"));
        QCOMPARE(memo.length(), 503);
    }

    void loadsLongFileWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.sql"));
        QByteArray bytes = "select *\nfrom notbook\nwhere Question like '%" + QByteArray(300, 'x') + "%'";
        writeBytes(path, bytes);
        lv::StatementMemo memo;
        memo.setText(QStringLiteral("old"));
        memo.loadFromFile(path);
        QCOMPARE(memo.text(), QString::fromLatin1(bytes));
        // Loading goes past the entry limit of 200, as setText() does; only Capacity bounds it.
        QVERIFY(memo.length() > 300);
        QCOMPARE(memo.line(0), QStringLiteral("select *"));
    }

    void loadsTurkishLetters()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tr.sql"));
        // The bytes DD and FE must come out as İ and ş, so the file cannot be read as UTF-8 or
        // Latin-1. The CR LF at the end becomes a single "\n".
        writeBytes(path, "select * from notbook where Category = '\xDD\xFE"
                         "ler'\r\n");
        lv::StatementMemo memo;
        memo.resize(1000, 44);
        memo.loadFromFile(path);
        QCOMPARE(memo.text(), QStringLiteral(u"select * from notbook where Category = 'İşler'\n"));
        // The box is wide enough for the statement to stay on one line, and the empty line after
        // the final break is not counted.
        QCOMPARE(memo.lineCount(), 1);
    }

    void loadFailureKeepsTheText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // An empty message marks the row whose file is never written; it expects the open error
        // instead of the capacity error.
        QTest::newRow("missing") << QByteArray() << QString();
        QTest::newRow("past the capacity")
            << QByteArray(lv::StatementMemo::Capacity + 1, 'a') << QStringLiteral("Text exceeds memo capacity");
        // Each LF becomes a break that counts two.
        QTest::newRow("breaks past the capacity")
            << QByteArray(lv::StatementMemo::Capacity / 2 + 1, '\n') << QStringLiteral("Text exceeds memo capacity");
    }
    void loadFailureKeepsTheText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("q.sql"));
        if (!message.isEmpty())
            writeBytes(path, bytes);
        lv::StatementMemo memo;
        memo.setText(QStringLiteral("select 1"));
        try {
            memo.loadFromFile(path);
            // Reached only if loading raised nothing; each handler below then checks that the
            // right kind of failure came for the row.
            QFAIL("no failure");
        } catch (const lv::EFOpenError& e) {
            QVERIFY(message.isEmpty());
            QCOMPARE(e.message(), QStringLiteral("Cannot open file ") + path);
        } catch (const lv::EOutOfResources& e) {
            QCOMPARE(e.message(), message);
        }
        // The old text must still be there, so a load has to finish its checks before it replaces
        // anything.
        QCOMPARE(memo.text(), QStringLiteral("select 1"));
    }

    void loadsUpToTheCapacity()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("q.sql"));
        writeBytes(path, QByteArray(lv::StatementMemo::Capacity, 'a'));
        lv::StatementMemo memo;
        memo.loadFromFile(path);
        // Capacity itself is still allowed; one character more fails, as the "past the capacity"
        // row shows.
        QCOMPARE(memo.length(), lv::StatementMemo::Capacity);
    }

    void savesCrLfWithoutWrapBreaks()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("q.sql"));
        writeBytes(path, "select *\nfrom notbook\nwhere Konu like '%\xE7%'");
        lv::StatementMemo memo;
        memo.resize(60, 44); // narrow: the lines wrap on screen
        memo.loadFromFile(path);
        // The file has three lines, so a count above three proves that some wrapped. Otherwise the
        // save below would not test that wrap breaks are left out.
        QVERIFY(memo.lineCount() > 3);
        memo.saveToFile(path);
        // The file was written with bare LF and comes back with CR LF, while the byte E7 returns
        // unchanged.
        QCOMPARE(readBytes(path), QByteArray("select *\r\nfrom notbook\r\nwhere Konu like '%\xE7%'"));

        memo.setText(QStringLiteral("a\n"));
        memo.saveToFile(path);
        // The final break is saved although lineCount() leaves out the empty line after it, so
        // saving cannot simply go by the counted lines.
        QCOMPARE(readBytes(path), QByteArray("a\r\n"));
        memo.clear();
        memo.saveToFile(path);
        QCOMPARE(readBytes(path), QByteArray());
    }

    // A statement file loaded and saved unchanged keeps every byte: the
    // no-break space (0xA0) and the control characters included.
    void savesEveryByteItLoaded()
    {
        QByteArray bytes;
        for (int b = 0; b < 256; ++b) {
            // CR and LF are left out here because a lone one would be saved as CR LF and could not
            // come back as it was; breaks go in as CR LF pairs below.
            if (b == '\r' || b == '\n')
                continue;
            bytes.append(char(b));
            if (b % 32 == 0)
                bytes.append("\r\n");
        }
        bytes.append("\r\nlast line \xA0\xA0 no-break");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("all.sql"));
        writeBytes(path, bytes);
        lv::StatementMemo memo;
        memo.resize(60, 44);
        memo.loadFromFile(path);
        // Qt's own toPlainText() turns a no-break space into an ordinary blank, so text() has to
        // fetch the characters in another way.
        QVERIFY(memo.text().contains(QChar(0xA0)));
        memo.saveToFile(path);
        QCOMPARE(readBytes(path), bytes);
    }

    void saveFailureNamesTheFile()
    {
        QTemporaryDir dir;
        // The folder "none" does not exist and saving is not expected to create it, so the file
        // cannot be created.
        const QString path = dir.filePath(QStringLiteral("none/q.sql"));
        lv::StatementMemo memo;
        memo.setText(QStringLiteral("select 1"));
        try {
            memo.saveToFile(path);
            QFAIL("no failure");
        } catch (const lv::EFCreateError& e) {
            QCOMPARE(e.message(), QStringLiteral("Cannot create file ") + path);
        }
    }
};

QTEST_MAIN(TestStatementMemo)
#include "tst_statementmemo.moc"
