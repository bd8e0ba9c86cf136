/*
 * Exercises the RichEdit control through its public calls: text goes in as bytes, by clipboard or
 * by key strokes, and comes out as plain text, attributes, rich text or printed pages. Positions
 * follow a model in which a paragraph break counts as two characters, CR and LF, while the
 * underlying Qt document counts one, so many expected numbers are offsets into the CR LF text.
 * Formats are compared as the compact description from lvtest::describe(). For saved or copied
 * rich text and for printed pages, separate programs read the result back, so that the control is
 * not judged by its own reader alone.
 */
#include "../rtf/RtfDescribe.h"
#include "BlockingFiles.h"
#include "OfficeReader.h"

#include "richtext/RichEdit.h"
#include "rtf/RtfReader.h"

#include "os/CodePage1254.h"
#include "os/Exception.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using lv::RichEdit;

namespace {

// "ab" and "cd" as two paragraphs, in the note editor's font.
void setUpEditor(RichEdit& edit, const QByteArray& content)
{
    // The font is set before the load, so that text without a format of its own comes in as
    // Verdana 8 with the Turkish character set. loadFromBytes() decides from the content whether
    // it is rich text or plain text.
    edit.setDefaultFont(QFont(QStringLiteral("Verdana"), 8), lv::rtf::TurkishCharset);
    edit.loadFromBytes(content);
}

// Counts the page objects in the raw bytes of a PDF. The last part of the pattern keeps the "/Type
// /Pages" tree node out of the count. It works only as long as page objects are not packed into
// compressed streams. A file that cannot be opened gives -1, which no test expects.
int pdfPageCount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString pdf = QString::fromLatin1(f.readAll());
    return int(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

// Runs the action and returns the message of the lv::Exception it throws, or an empty string when
// it throws none. Exceptions of other types pass through and end the test.
QString failureText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const lv::Exception& e) {
        return e.message();
    }
    return {};
}

// How a text reaches the editor whose rich text another program then reads.
void addOutsideReaderRows()
{
    // The rows serve two tests: one inspects the written font table, the other lets another
    // program read the letters. A column that only one of them needs is simply not fetched by the
    // other.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("editorCharset");
    QTest::addColumn<QString>("route");  // "load" a file, "paste" clipboard text, "copy" to the clipboard
    QTest::addColumn<QString>("family"); // the font of the text, as the font table must declare it
    QTest::addColumn<int>("charset");
    QTest::addColumn<QString>("text"); // as other programs read it, paragraphs ending in LF
    const int defaultSet = lv::rtf::DefaultCharset;
    const QString staging = QStringLiteral("MS Sans Serif");
    const QString turkish = QStringLiteral(u"Şişli'de ılık çöğüş\nİĞÜŞÖÇ ığ");
    // The text has no font of its own and takes the editor's. The editor is set to the default set
    // here, yet the font has to be declared as 162, the Turkish set in which its letters can be
    // written.
    QTest::newRow("plain-text file, default set")
        << turkish.toUtf8() << defaultSet << QStringLiteral("load") << staging << 162 << turkish;
    const QString html = QStringLiteral(u"<html><body><p>Ağaç &amp; güneş</p></body></html>");
    QTest::newRow("HTML file in code page 1254, default set")
        << lv::encode1254(html) << defaultSet << QStringLiteral("load") << staging << 162 << html;
    QTest::newRow("text pasted from the clipboard, default set")
        << turkish.toUtf8() << defaultSet << QStringLiteral("paste") << staging << 162 << turkish;
    QTest::newRow("copied to the clipboard, default set")
        << turkish.toUtf8() << defaultSet << QStringLiteral("copy") << staging << 162 << turkish;
    // The input itself declares the font with set 1. The editor's own set is Turkish in this row,
    // and the saved font table has to say 162 in place of the 1.
    QTest::newRow("note stored with the default set")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1254\\deff0{\\fonttbl{\\f0\\fnil\\fcharset1 MS Sans Serif;}}\\f0 "
                      "\\'de\\'fd\\'f0 \\'fe\\par}")
        << int(lv::rtf::TurkishCharset) << QStringLiteral("load") << staging << 162 << QStringLiteral(u"Şığ ş");
    // The western set has no ş and no ı, so the input gives them as Unicode escapes, 351 and 305,
    // each with a question mark as substitute. The font must still be declared as 0 afterwards.
    QTest::newRow("western font")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 caf\\'e9 \\u351?\\u305?}")
        << defaultSet << QStringLiteral("load") << QStringLiteral("Arial") << 0 << QStringLiteral(u"café şı");
    QTest::newRow("Turkish font")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0\\fcharset162 Verdana;}}\\f0 \\'fe\\'f0\\'fd\\'dd}")
        << defaultSet << QStringLiteral("copy") << QStringLiteral("Verdana") << 162 << QStringLiteral(u"şğıİ");
    // The bytes fe and e7 are read by the code page in the header, 1254, where they are ş and ç.
    // The font keeps its declared set of 204 through load and save.
    QTest::newRow("font of a set the codec does not encode")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 \\'fe\\'e7}") << defaultSet
        << QStringLiteral("load") << QStringLiteral("Arial") << 204 << QStringLiteral(u"şç");
    // A symbol font's bytes are glyph codes; its readers show them in the private-use area.
    QTest::newRow("symbol font") << QByteArray(
                                        "{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0\\fcharset2 Symbol;}}\\f0 ab\\'e5}")
                                 << defaultSet << QStringLiteral("load") << QStringLiteral("Symbol") << 2
                                 << QStringLiteral(u"\uF061\uF062\uF0E5");
}

// The rich text that the row's route gives: the editor's file, or what it put on the clipboard.
QByteArray writtenByRoute(RichEdit& edit, const QByteArray& input, const QString& route)
{
    // The clipboard is filled first and the editor emptied after that, so that the pasted text
    // meets a document with nothing but the base font.
    if (route == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(input));
        edit.loadFromBytes(QByteArray());
        edit.pastePlainFromClipboard();
        return edit.saveToBytes();
    }
    edit.loadFromBytes(input);
    if (route == QLatin1String("copy")) {
        edit.selectAll();
        edit.copyToClipboard();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // Without clipboard data the result is an empty array, so the row fails on its checks
        // instead of on a null pointer.
        return data ? data->data(QStringLiteral("text/rtf")) : QByteArray();
    }
    return edit.saveToBytes();
}

// "\b a\b0 b\i c\i0 " over and over, `bytes` long: a single word of short runs.
QByteArray shortRuns(qsizetype bytes)
{
    // The blanks only end the control words, so each piece of 17 bytes adds the three letters
    // "abc" and no space. Whole pieces are appended, which lets the result run slightly past the
    // requested size.
    QByteArray rtf("{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0\\fcharset162 Verdana;}}\\f0\\fs16 ");
    while (rtf.size() < bytes)
        rtf += "\\b a\\b0 b\\i c\\i0 ";
    return rtf + '}';
}

// Every line of the paragraph as it is laid out; the layout happens when the
// editor is shown.
QStringList shownLines(RichEdit& edit, const QTextBlock& block)
{
    // Pending show and resize events are handled first, because the lines depend on the final
    // width of the editor.
    QCoreApplication::processEvents();
    edit.document()->documentLayout()->blockBoundingRect(block); // makes sure the block is laid out
    QStringList lines;
    const QTextLayout* layout = block.layout();
    // Each layout line is a start and a length within the paragraph, so the returned pieces joined
    // together give the paragraph's text again.
    for (int i = 0; i < layout->lineCount(); ++i) {
        const QTextLine line = layout->lineAt(i);
        lines << block.text().mid(line.textStart(), line.textLength());
    }
    return lines;
}

} // namespace

class TestRichEdit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // "cd" begins at 4 because CR and LF take positions 2 and 3, and the whole text is 6 long. A
    // lookup in the Qt document would give 3 and 5.
    void plainTextCountsParagraphBreaksTwice()
    {
        RichEdit edit;
        setUpEditor(edit, "ab\r\ncd");
        QCOMPARE(edit.plainText(), QStringLiteral("ab\r\ncd"));
        QCOMPARE(edit.textLength(), 6);
        QCOMPARE(edit.findText(QStringLiteral("cd"), 0, -1, lv::foDown), 4);
        edit.setSelStart(4);
        edit.setSelLength(2);
        QCOMPARE(edit.selStart(), 4);
        QCOMPARE(edit.selLength(), 2);
        QCOMPARE(edit.selText(), QStringLiteral("cd"));
    }

    void positions_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("wantStart");
        QTest::addColumn<int>("wantLength");
        QTest::addColumn<QString>("selected");
        // Text: "ab" CR LF "cd" CR LF CR LF "ef" (an empty third paragraph)
        QTest::newRow("first paragraph") << 0 << 2 << 0 << 2 << QStringLiteral("ab");
        QTest::newRow("over a break") << 1 << 4 << 1 << 4 << QStringLiteral("b\r\nc");
        QTest::newRow("break itself") << 2 << 2 << 2 << 2 << QStringLiteral("\r\n");
        // Position 3 lies between CR and LF, where no caret can stand, so the start moves back to
        // 2. The length of 3 then counts from there and covers CR, LF and "c".
        QTest::newRow("start inside CR LF falls on the paragraph end") << 3 << 3 << 2 << 3 << QStringLiteral("\r\nc");
        QTest::newRow("empty paragraph") << 8 << 4 << 8 << 4 << QStringLiteral("\r\nef");
        QTest::newRow("last paragraph") << 10 << 2 << 10 << 2 << QStringLiteral("ef");
        // Values outside the text are clipped and not refused: of the 99 characters only the 2 up
        // to the end at 12 remain, and a start of 99 becomes 12.
        QTest::newRow("length beyond the end") << 10 << 99 << 10 << 2 << QStringLiteral("ef");
        QTest::newRow("start beyond the end") << 99 << 1 << 12 << 0 << QString();
        QTest::newRow("whole text") << 0 << 12 << 0 << 12 << QStringLiteral("ab\r\ncd\r\n\r\nef");
        QTest::newRow("negative values") << -5 << -1 << 0 << 0 << QString();
    }
    void positions()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, wantStart);
        QFETCH(int, wantLength);
        QFETCH(QString, selected);
        RichEdit edit;
        setUpEditor(edit, "ab\ncd\n\nef");
        QCOMPARE(edit.plainText(), QStringLiteral("ab\r\ncd\r\n\r\nef"));
        edit.setSelStart(start);
        QCOMPARE(edit.selLength(), 0); // setting the start collapses the selection
        edit.setSelLength(length);
        QCOMPARE(edit.selStart(), wantStart);
        QCOMPARE(edit.selLength(), wantLength);
        QCOMPARE(edit.selText(), selected);
    }

    // Going from a document position to a rich position and back must lose nothing. For example,
    // the start of "two" is 4 in the document and 5 in the control's count. The opposite trip is
    // not exact, since a position inside CR LF falls on the paragraph end.
    void everyDocumentPositionMapsBack()
    {
        RichEdit edit;
        setUpEditor(edit, "one\ntwo\u2028x\n\nthree");
        // characterCount() includes the separator that closes the last paragraph, so one less is
        // the last position a caret can take.
        const int count = edit.document()->characterCount() - 1;
        for (int p = 0; p <= count; ++p)
            QCOMPARE(edit.toDocumentPosition(edit.toRichPosition(p)), p);
        QCOMPARE(edit.textLength(), int(edit.plainText().size()));
    }

    // A \line break stays within its paragraph and comes out as one vertical tab. "ef" is
    // therefore at 2 + 1 + 2 + 2 = 7, where only the \par break counts twice.
    void lineBreakCountsOnce()
    {
        RichEdit edit;
        setUpEditor(edit, "{\\rtf1 ab\\line cd\\par ef}");
        QCOMPARE(edit.plainText(), QStringLiteral("ab\vcd\r\nef"));
        QCOMPARE(edit.findText(QStringLiteral("ef"), 0, -1, lv::foDown), 7);
    }

    void setSelTextReplacesTheSelection()
    {
        RichEdit edit;
        setUpEditor(edit, "{\\rtf1 a\\b bc\\b0 d}");
        edit.setSelStart(1);
        edit.setSelLength(2);
        // The CR LF in the new text must become one paragraph break, not two.
        edit.setSelText(QStringLiteral("X\r\nY"));
        QCOMPARE(edit.plainText(), QStringLiteral("aX\r\nYd"));
    }

    // The selection's attributes are those of its first character.
    void attributesOverMixedSelections_data()
    {
        // Start and length choose the selection, the other columns are the attributes expected
        // from it. An invalid colour stands for the automatic one, and a pitch of 0 for a font
        // whose table entry gives none.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("style");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("charset");
        QTest::addColumn<int>("pitch");
        // "plain" in the base font, "bold" in Arial 14 red, "italic" in Courier fixed western
        QTest::newRow("plain first") << 0 << 9 << QStringLiteral("Verdana") << 8 << 0 << QColor() << 162 << 0;
        QTest::newRow("bold first") << 5 << 8 << QStringLiteral("Arial") << 14 << int(lv::fsBold)
                                    << QColor(255, 0, 0) << 162 << int(lv::fpVariable);
        QTest::newRow("italic underlined") << 9 << 3 << QStringLiteral("Courier New") << 10
                                           << int(lv::fsItalic | lv::fsUnderline | lv::fsStrikeOut) << QColor()
                                           << 0 << int(lv::fpFixed);
        QTest::newRow("caret after bold takes bold") << 8 << 0 << QStringLiteral("Arial") << 14 << int(lv::fsBold)
                                                     << QColor(255, 0, 0) << 162 << int(lv::fpVariable);
        QTest::newRow("caret at the start") << 0 << 0 << QStringLiteral("Verdana") << 8 << 0 << QColor() << 162 << 0;
    }
    void attributesOverMixedSelections()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        RichEdit edit;
        // "plain" covers positions 0 to 4, "bold" 5 to 8 and "italic" 9 to 14. Rich text gives
        // sizes in half points, so \fs16, \fs28 and \fs20 are 8, 14 and 10 points.
        setUpEditor(edit, "{\\rtf1{\\fonttbl{\\f0\\fcharset162 Verdana;}{\\f1\\fcharset162\\fprq2 Arial;}{\\f2\\fcharset0\\fprq1 "
                          "Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs16 plain{\\f1\\fs28\\b\\cf1 bold}"
                          "{\\f2\\fs20\\i\\ul\\strike italic}}");
        edit.setSelStart(start);
        edit.setSelLength(length);
        const lv::CharAttributes a = edit.selAttributes();
        // QTEST compares the value with the column of that name in the current row, which is why
        // these columns are not fetched above.
        QTEST(a.name, "name");
        QTEST(a.size, "size");
        QTEST(a.style, "style");
        QTEST(a.color, "color");
        QTEST(a.charset, "charset");
        QTEST(a.pitch, "pitch");
    }

    void textWithoutFormatTakesTheBaseFont()
    {
        RichEdit edit;
        setUpEditor(edit, "plain words");
        edit.selectAll();
        QCOMPARE(edit.selAttrName(), QStringLiteral("Verdana"));
        QCOMPARE(edit.selAttrSize(), 8);
        QCOMPARE(edit.selAttrCharset(), int(lv::rtf::TurkishCharset));
        QVERIFY(!edit.selAttrColor().isValid());
    }

    // Every setter has to reach the whole selection, although it starts out as four runs with
    // different flags.
    void attributesAreWrittenToTheWholeSelection()
    {
        RichEdit edit;
        setUpEditor(edit, "{\\rtf1 a{\\i b}{\\b c}d}");
        edit.selectAll();
        // A partly italic selection comes out uniform in every flag.
        edit.setSelAttrStyle(lv::fsBold);
        edit.setSelAttrName(QStringLiteral("Default"));
        edit.setSelAttrSize(12);
        edit.setSelAttrColor(QColor(0, 128, 0));
        edit.setSelAttrCharset(0);
        edit.setSelAttrPitch(lv::fpFixed);
        // The description starts with the alignment letter; each run then has its family,
        // character set, size, pitch, flags and colour in brackets. A single bracket before "abcd"
        // shows that the four runs now share one format.
        QCOMPARE(lvtest::describe(*edit.document(), 162), QStringLiteral("L:[Default/0 12 p2 b #008000]abcd"));
        edit.setSelAttrColor(QColor()); // back to the automatic colour
        edit.setSelAttrSize(0);         // sizes are kept in what the control can show
        // A size of 0 is raised to 1, and with the automatic colour the description has no colour
        // part any more.
        QCOMPARE(lvtest::describe(*edit.document(), 162), QStringLiteral("L:[Default/0 1 p2 b]abcd"));
        edit.setSelStart(1);
        edit.setSelLength(2);
        QCOMPARE(edit.selAttrStyle(), int(lv::fsBold));
    }

    // Mirrors a font dialog: read the attributes, change some, write them all back. The values
    // come from the first character, so "b" also loses its colour and its 20 points.
    void fontDialogAttributesApplyAsOne()
    {
        RichEdit edit;
        setUpEditor(edit, "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}a{\\cf1\\fs40 b}c}");
        edit.selectAll();
        lv::CharAttributes a = edit.selAttributes();
        a.name = QStringLiteral("Tahoma");
        a.style = lv::fsItalic | lv::fsStrikeOut;
        edit.setSelAttributes(a);
        // 12 points is the size of rich text that names none; the editor's own 8 points apply to
        // plain text.
        QCOMPARE(lvtest::describe(*edit.document(), 162), QStringLiteral("L:[Tahoma/162 12 i s]abc"));
    }

    void caretFormatGoesToTypedText()
    {
        RichEdit edit;
        setUpEditor(edit, "ab");
        edit.setSelStart(2);
        // With no selection the style changes none of the existing text and waits at the caret for
        // the next typed character.
        edit.setSelAttrStyle(lv::fsBold);
        QTest::keyClicks(&edit, QStringLiteral("X"));
        QCOMPARE(edit.plainText(), QStringLiteral("abX"));
        QCOMPARE(lvtest::describe(*edit.document(), 162), QStringLiteral("L:[Verdana/162 8]ab[Verdana/162 8 b]X"));
    }

    void alignmentOverThreeParagraphs()
    {
        RichEdit edit;
        setUpEditor(edit, "one\ntwo\nthree\nfour");
        // The selection runs from 1 to 10, and 10 is where "three" begins. That paragraph is
        // centred too, although none of its letters is selected.
        edit.setSelStart(1);  // inside "one"
        edit.setSelLength(9); // into "three"
        edit.setParaAlignment(lv::taCenter);
        QCOMPARE(edit.paraAlignment(), int(lv::taCenter));
        QStringList aligns;
        // The description joins the paragraphs with " / ". The block number picks this paragraph's
        // part, and its first two characters are the alignment letter and the colon.
        for (QTextBlock b = edit.document()->begin(); b.isValid(); b = b.next())
            aligns << lvtest::describe(*edit.document()).section(QStringLiteral(" / "), b.blockNumber(), b.blockNumber()).left(2);
        QCOMPARE(aligns, (QStringList{QStringLiteral("C:"), QStringLiteral("C:"), QStringLiteral("C:"), QStringLiteral("L:")}));
        edit.setSelStart(15); // caret in "four"
        edit.setParaAlignment(lv::taRightJustify);
        QCOMPARE(edit.paraAlignment(), int(lv::taRightJustify));
        edit.setSelStart(0);
        QCOMPARE(edit.paraAlignment(), int(lv::taCenter));
        edit.setParaAlignment(lv::taLeftJustify);
        QCOMPARE(edit.paraAlignment(), int(lv::taLeftJustify));
    }

    void clipboardCarriesRtfAndText()
    {
        RichEdit edit;
        setUpEditor(edit, "{\\rtf1 x\\b bold\\b0\\par y}");
        edit.setSelStart(1);
        // Seven positions: "bold", the two for the paragraph break, and "y".
        edit.setSelLength(7);
        edit.copyToClipboard();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        // Text on the clipboard ends its paragraphs in LF alone, unlike plainText() with its CR
        // LF.
        QCOMPARE(data->text(), QStringLiteral("bold\ny"));
        // The same rich text has to be offered under both names, as programs differ in the one
        // they ask for.
        for (const char* mime : {"text/rtf", "application/rtf"}) {
            const QByteArray rtf = data->data(QLatin1String(mime));
            QVERIFY2(lv::isRtf(rtf), mime);
            QTextDocument doc;
            QVERIFY(lv::readRtf(rtf, &doc));
            QCOMPARE(doc.toPlainText(), QStringLiteral("bold\ny"));
            QCOMPARE(doc.begin().begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
        }
        QCOMPARE(edit.plainText(), QStringLiteral("xbold\r\ny")); // copy leaves the text alone
    }

    // Every font is declared with the character set that its bytes are in;
    // the default set, which says nothing to another reader, is never written.
    void writtenFontTableDeclaresTheBytesCharset_data() { addOutsideReaderRows(); }
    // Writes the text by the route of the row, then picks the font table entries out of the source
    // and checks what they declare.
    void writtenFontTableDeclaresTheBytesCharset()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, editorCharset);
        QFETCH(QString, route);
        QFETCH(QString, family);
        QFETCH(int, charset);
        RichEdit edit;
        edit.setDefaultFont(QFont(QStringLiteral("MS Sans Serif"), 8), editorCharset);
        const QByteArray rtf = writtenByRoute(edit, input, route);
        QVERIFY2(lv::isRtf(rtf), rtf.constData());
        const QString source = QString::fromLatin1(rtf);
        // The first capture is the character set and the second the family. The pitch in between
        // is optional, and the family ends at the semicolon.
        const QRegularExpression entry(
            QStringLiteral("\\{\\\\f\\d+\\\\fnil\\\\fcharset(\\d+)(?:\\\\fprq\\d)? ([^;]*);\\}"));
        QStringList declared;
        for (auto it = entry.globalMatch(source); it.hasNext();) {
            const auto m = it.next();
            declared << m.captured(2) + QLatin1Char('/') + m.captured(1);
        }
        QVERIFY2(!declared.isEmpty(), rtf.constData());
        QVERIFY2(declared.contains(family + QLatin1Char('/') + QString::number(charset)),
                 qPrintable(declared.join(u' ')));
        // The slash directly before the digit limits the match to set 1, so "Verdana/161" would
        // not be caught.
        for (const QString& d : std::as_const(declared))
            QVERIFY2(!d.endsWith(QLatin1String("/1")), qPrintable(declared.join(u' ')));
        // Our own reader gets the same text back.
        RichEdit back;
        back.loadFromBytes(rtf);
        QCOMPARE(back.plainText(), edit.plainText());
    }

    void otherProgramsReadTheLetters_data() { addOutsideReaderRows(); }
    // Takes the same rows and routes, but leaves the judgement to LibreOffice: a wrong character
    // set declaration would show up here as wrong letters. The test is skipped where that program
    // is not installed.
    void otherProgramsReadTheLetters()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, editorCharset);
        QFETCH(QString, route);
        QFETCH(QString, text);
        if (lvtest::officeProgram().isEmpty())
            QSKIP("LibreOffice (soffice) is not installed");
        RichEdit edit;
        edit.setDefaultFont(QFont(QStringLiteral("MS Sans Serif"), 8), editorCharset);
        const QByteArray rtf = writtenByRoute(edit, input, route);
        QCOMPARE(lvtest::officeText(rtf), text);
    }

    // A paragraph of runs one letter long is one word: it breaks where each
    // line ends, and the runs share a few formats instead of one each.
    void longWordOfShortRunsBreaksWhereLinesEnd()
    {
        // 102400 bytes at 17 bytes for three letters make a single word of about 18000 letters.
        const int bytes = 100 << 10;
        RichEdit edit;
        edit.resize(400, 300);
        edit.show();
        edit.loadFromBytes(shortRuns(bytes));
        QVERIFY(edit.breaksLongWords());
        QCOMPARE(edit.wordWrapMode(), QTextOption::WrapAnywhere);
        const QTextDocument* doc = edit.document();
        QCOMPARE(doc->blockCount(), 1);
        // The thousands of runs use only a few different formats. Without sharing, this list would
        // grow with the length of the text.
        QVERIFY2(doc->allFormats().size() < 12, qPrintable(QString::number(doc->allFormats().size())));
        const QStringList lines = shownLines(edit, doc->begin());
        // More than 102 lines are expected, which means fewer than 180 letters on each; a word
        // left unbroken would be a single line.
        QVERIFY2(lines.size() > bytes / 1000, qPrintable(QString::number(lines.size())));
        const qreal width = edit.viewport()->width();
        const QTextLayout* layout = doc->begin().layout();
        // No line may be wider than the visible area, as nothing beyond its right edge could be
        // seen without scrolling.
        for (int i = 0; i < layout->lineCount(); ++i)
            QVERIFY(layout->lineAt(i).naturalTextWidth() <= width);
        // The lines joined together are the whole paragraph, so no letter is lost where a line
        // breaks.
        QCOMPARE(lines.join(QString()), doc->begin().text());
        // Written back whole.
        RichEdit back;
        back.loadFromBytes(edit.saveToBytes());
        QCOMPARE(back.plainText(), edit.plainText());
    }

    // Words of ordinary length wrap at word boundaries; a word longer than the
    // limit, typed or pasted anywhere, makes lines break where they end until
    // it is gone again.
    void wordWrapFollowsTheLongestWord_data()
    {
        // The limit itself still counts as an ordinary word; one letter more switches the mode.
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("breaks");
        QTest::newRow("word at the limit") << RichEdit::longestWrappedWord() << false;
        QTest::newRow("word beyond the limit") << RichEdit::longestWrappedWord() + 1 << true;
    }
    void wordWrapFollowsTheLongestWord()
    {
        QFETCH(int, length);
        QFETCH(bool, breaks);
        RichEdit edit;
        edit.resize(400, 300);
        edit.show();
        QString words;
        // At least 3000 characters of short words, enough for many lines. The text ends in a
        // blank, which keeps the word inserted later separate from the last one.
        while (words.size() < 3000)
            words += QStringLiteral(u"bilgi bankası ağaç güneş ");
        setUpEditor(edit, (words + QStringLiteral("\r\nikinci")).toUtf8());
        QVERIFY(!edit.breaksLongWords());
        for (const QString& line : shownLines(edit, edit.document()->begin()))
            QVERIFY2(line.endsWith(QLatin1Char(' ')) || words.endsWith(line), qPrintable(line));

        // The inserted letters stand between that blank and the paragraph break, so they form a
        // word of exactly the tested length.
        edit.setSelStart(int(words.size())); // after the last blank of the first paragraph
        edit.setSelText(QString(length, QLatin1Char('x')));
        QCOMPARE(edit.breaksLongWords(), breaks);
        QCOMPARE(edit.wordWrapMode(), breaks ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
        // Undo removes the long word without a new load or insert, and the wrapping still has to
        // return to word boundaries.
        edit.undo();
        QVERIFY(!edit.breaksLongWords());
        QCOMPARE(edit.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
        for (const QString& line : shownLines(edit, edit.document()->begin()))
            QVERIFY2(line.endsWith(QLatin1Char(' ')) || words.endsWith(line), qPrintable(line));
    }

    void cutMovesTheSelection()
    {
        RichEdit edit;
        setUpEditor(edit, "abcdef");
        edit.setSelStart(2);
        edit.setSelLength(2);
        edit.cutToClipboard();
        QCOMPARE(edit.plainText(), QStringLiteral("abef"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("cd"));
        // A cut changes the content, unlike a copy, and so sets the modified flag.
        QVERIFY(edit.isModified());
    }

    void richPasteKeepsFormatsPlainPasteTakesTheInsertionPoint()
    {
        RichEdit source;
        // The copied text is bold, names no colour and has the 12 points of rich text without a
        // size.
        setUpEditor(source, "{\\rtf1\\b bold}");
        source.selectAll();
        source.copyToClipboard();

        RichEdit rich;
        setUpEditor(rich, "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\cf1 ab}");
        rich.setSelStart(1);
        rich.pasteFromClipboard();
        QCOMPARE(rich.plainText(), QStringLiteral("aboldb"));
        // The pasted word arrives bold and without the blue of its surroundings, which continues
        // on both sides of it.
        QCOMPARE(lvtest::describe(*rich.document(), 162),
                 QStringLiteral("L:[Verdana/162 12 #0000ff]a[Verdana/162 12 b]bold[Verdana/162 12 #0000ff]b"));

        RichEdit plain;
        setUpEditor(plain, "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\cf1 ab}");
        plain.setSelStart(1);
        // Here "b" is selected, so the paste replaces it: "a" plus "bold" gives "abold".
        plain.setSelLength(1);
        plain.pastePlainFromClipboard();
        QCOMPARE(plain.plainText(), QStringLiteral("abold"));
        // Pasted as plain text, the word loses its bold and takes the blue of the text it
        // replaces, so a single run remains.
        QCOMPARE(lvtest::describe(*plain.document(), 162), QStringLiteral("L:[Verdana/162 12 #0000ff]abold"));
    }

    void pasteOfWholeParagraphsAddsNoExtraBreak()
    {
        RichEdit source;
        setUpEditor(source, "one\ntwo\n");
        source.selectAll(); // both paragraphs and the empty third
        source.copyToClipboard();
        RichEdit target;
        setUpEditor(target, "x");
        target.setSelStart(1);
        target.pasteFromClipboard();
        // The copied text has two breaks and the result has two as well. A third would mean that
        // the end of the last, empty paragraph had been pasted as a break of its own.
        QCOMPARE(target.plainText(), QStringLiteral("xone\r\ntwo\r\n"));
    }

    void pasteOfTextOnly()
    {
        // The clipboard takes ownership of the data object, so it is not deleted here.
        auto* data = new QMimeData;
        data->setText(QStringLiteral("x\r\ny\rz"));
        QGuiApplication::clipboard()->setMimeData(data);
        RichEdit edit;
        setUpEditor(edit, "");
        edit.pasteFromClipboard();
        // CR LF and a lone CR each become one paragraph break.
        QCOMPARE(edit.plainText(), QStringLiteral("x\r\ny\r\nz"));
        QGuiApplication::clipboard()->clear();
        // Pasting from an empty clipboard leaves the text as it is.
        edit.pastePlainFromClipboard();
        QCOMPARE(edit.plainText(), QStringLiteral("x\r\ny\r\nz"));
    }

    void undoTakesBackTheLastChange()
    {
        RichEdit edit;
        setUpEditor(edit, "note");
        QVERIFY(!edit.document()->isUndoAvailable()); // a load is not undoable
        edit.setSelStart(4);
        QTest::keyClicks(&edit, QStringLiteral("s"));
        edit.selectAll();
        edit.setSelAttrStyle(lv::fsBold);
        // Typing and formatting are separate steps: the first undo takes back only the bold, the
        // second removes the typed "s".
        edit.undo();
        QCOMPARE(edit.plainText(), QStringLiteral("notes"));
        QCOMPARE(edit.selAttrStyle(), 0);
        edit.undo();
        QCOMPARE(edit.plainText(), QStringLiteral("note"));
        // clear() can be undone, whereas a load starts a new history.
        edit.clear();
        QCOMPARE(edit.plainText(), QString());
        edit.undo();
        QCOMPARE(edit.plainText(), QStringLiteral("note"));
    }

    void modifiedFlagAndChangeSignal()
    {
        RichEdit edit;
        QSignalSpy changed(&edit, &RichEdit::contentChanged);
        setUpEditor(edit, "{\\rtf1 text}");
        QVERIFY(!edit.isModified()); // loading clears it
        // Loading may report more than one change, so only the occurrence is checked. From the
        // clear() of the spy on, the number has to be exact.
        QVERIFY(changed.count() >= 1);
        changed.clear();
        edit.setSelStart(4);
        QTest::keyClicks(&edit, QStringLiteral("!"));
        QVERIFY(edit.isModified());
        QCOMPARE(changed.count(), 1);
        edit.setModified(false);
        QVERIFY(!edit.isModified());
        edit.selectAll();
        edit.setSelAttrStyle(lv::fsItalic); // a format change is a change of content
        QVERIFY(edit.isModified());
        QCOMPARE(changed.count(), 2);
        edit.setModified(false);
        edit.setSelStart(1); // moving the caret is not
        QVERIFY(!edit.isModified());
    }

    void plainTextLoadMakesParagraphsInTheBaseFont_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc") << QStringLiteral("a\r\nb\r\nc");
        QTest::newRow("lone LF") << QByteArray("a\nb\nc") << QStringLiteral("a\r\nb\r\nc");
        QTest::newRow("lone CR") << QByteArray("a\rb\rc") << QStringLiteral("a\r\nb\r\nc");
        QTest::newRow("mixed") << QByteArray("a\r\n\rb\n") << QStringLiteral("a\r\n\r\nb\r\n");
        // These bytes do not form valid UTF-8, so they are read as code page 1254. The next row is
        // valid UTF-8 and is taken as such without a mark.
        QTest::newRow("code page 1254") << QByteArray("\xc7\xd0\xdd\xd6\xde\xdc \xfd") << QStringLiteral(u"ÇĞİÖŞÜ ı");
        QTest::newRow("utf-8") << QByteArray("\xc4\xb1\xc5\x9f") << QStringLiteral(u"ış");
        QTest::newRow("utf-8 with mark") << QByteArray("\xef\xbb\xbf\x61") << QStringLiteral(u"a");
        // The length is passed because the data contains zero bytes; as a plain C string it would
        // end at the first of them.
        QTest::newRow("utf-16 little-endian with mark")
            << QByteArray("\xff\xfe\x31\x01\x0d\x00\x0a\x00\x5f\x01", 10) << QStringLiteral(u"ı\r\nş");
        QTest::newRow("utf-16 big-endian with mark")
            << QByteArray("\xfe\xff\x01\x31\x00\x61", 6) << QStringLiteral(u"ıa");
        QTest::newRow("html stays source") << QByteArray("<html><b>x</b></html>")
                                           << QStringLiteral("<html><b>x</b></html>");
        // Rich text is recognised only when the header is the very first thing in the data. A
        // single blank before it makes the load keep the source as text.
        QTest::newRow("rtf-like but no header") << QByteArray(" {\\rtf1 x}") << QStringLiteral(" {\\rtf1 x}");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void plainTextLoadMakesParagraphsInTheBaseFont()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        RichEdit edit;
        edit.setDefaultFont(QFont(QStringLiteral("MS Sans Serif"), 8), 0);
        edit.loadFromBytes(bytes);
        QCOMPARE(edit.plainText(), text);
        edit.selectAll();
        // Checked for each encoding: the text takes the editor's font and size, not a default of
        // the loader.
        QCOMPARE(edit.selAttrName(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(edit.selAttrSize(), 8);
        QCOMPARE(edit.selStart(), 0);
    }

    void streamsRoundTrip()
    {
        RichEdit edit;
        setUpEditor(edit, "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\qc\\b Ba\\'fel\\'fdk\\par\\pard\\cf1 metin}");
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        edit.saveToStream(buffer);
        // Closing and opening again puts the buffer's position back to the start, so that the load
        // reads from the first byte.
        buffer.close();
        RichEdit other;
        setUpEditor(other, "");
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        other.loadFromStream(buffer);
        QCOMPARE(other.plainText(), QStringLiteral(u"Başlık\r\nmetin"));
        QCOMPARE(lvtest::describe(*other.document(), 162), lvtest::describe(*edit.document(), 162));
        // The header has to name the code page in which the letters are written, or a reader could
        // not interpret the bytes.
        QVERIFY(buffer.data().contains("\\ansicpg1254"));
    }

    void streamFailures()
    {
        RichEdit edit;
        setUpEditor(edit, "keep");
        // The buffer is never opened, so nothing can be read from it. The failed load must leave
        // the text as it was.
        QBuffer closed;
        QCOMPARE(failureText([&] { edit.loadFromStream(closed); }), QStringLiteral("Failed to Load Stream"));
        QCOMPARE(edit.plainText(), QStringLiteral("keep"));
        QBuffer readOnly;
        QVERIFY(readOnly.open(QIODevice::ReadOnly));
        QCOMPARE(failureText([&] { edit.saveToStream(readOnly); }), QStringLiteral("Failed to Save Stream"));
#ifdef Q_OS_LINUX
        // A device that takes no bytes (a full disk) fails the save too.
        QFile full(QStringLiteral("/dev/full"));
        // Unbuffered, so that the write itself fails and not only a later flush. Where the device
        // cannot be opened, the check is left out.
        if (full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            QCOMPARE(failureText([&] { edit.saveToStream(full); }), QStringLiteral("Failed to Save Stream"));
#endif
    }

    void filesRoundTrip()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("not.txt"));
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            // The old file is much longer than the new content, so a save that only wrote over its
            // beginning would leave a tail of x behind.
            old.write(QByteArray(50000, 'x'));
        }
        RichEdit edit;
        setUpEditor(edit, "{\\rtf1\\qc\\b Ba\\'fel\\'fdk\\par\\pard metin}");
        edit.saveToFile(file);
        // Replaced whole, whatever the name says, and no temporary file stays behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("not.txt")});
        RichEdit other;
        setUpEditor(other, "eski");
        other.undo();
        other.loadFromFile(file);
        QCOMPARE(other.plainText(), QStringLiteral(u"Başlık\r\nmetin"));
        // Alignment and formats are compared as well, since the plain text alone would not show
        // their loss.
        QCOMPARE(lvtest::describe(*other.document(), 162), lvtest::describe(*edit.document(), 162));
        // A loaded file is no change to take back.
        QVERIFY(!other.document()->isUndoAvailable());
        QVERIFY(!other.isModified());
    }

    void fileFailures()
    {
        QTemporaryDir dir;
        RichEdit edit;
        setUpEditor(edit, "keep");
        const QString missing = dir.filePath(QStringLiteral("yok.rtf"));
        QCOMPARE(failureText([&] { edit.loadFromFile(missing); }), QStringLiteral("Cannot open file ") + missing);
        // A folder is refused like a missing file, and an empty name leaves the message without a
        // name at its end.
        QCOMPARE(failureText([&] { edit.loadFromFile(dir.path()); }), QStringLiteral("Cannot open file ") + dir.path());
        QCOMPARE(failureText([&] { edit.loadFromFile(QString()); }), QStringLiteral("Cannot open file "));
        // A FIFO would hold the program until something writes into it; a
        // link to /dev/zero never ends.
        {
            const QString fifo = dir.filePath(QStringLiteral("boru.txt"));
            lvtest::WatchedFifo watched(fifo);
            QVERIFY(watched.made());
            QCOMPARE(failureText([&] { edit.loadFromFile(fifo); }), QStringLiteral("Cannot open file ") + fifo);
            // The refusal has to come without waiting on the FIFO for a writer.
            QVERIFY(!watched.readerWaited());
        }
        const QString zero = dir.filePath(QStringLiteral("sifir.rtf"));
        QVERIFY(lvtest::linkToDevZero(zero));
        QCOMPARE(failureText([&] { edit.loadFromFile(zero); }), QStringLiteral("Cannot open file ") + zero);
        // Larger than the control takes: refused before it is read.
        const QString huge = dir.filePath(QStringLiteral("buyuk.txt"));
        {
            QFile f(huge);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // resize() gives the file its length without writing any content: one byte more than
            // the control accepts.
            QVERIFY(f.resize(RichEdit::maxLoadBytes() + 1));
        }
        QCOMPARE(failureText([&] { edit.loadFromFile(huge); }), QStringLiteral("Failed to Load Stream"));
        // None of the refused loads may have touched the text.
        QCOMPARE(edit.plainText(), QStringLiteral("keep"));

        // The folder "yok" does not exist, and saving must not create it or leave anything behind.
        const QString noFolder = dir.filePath(QStringLiteral("yok/not.rtf"));
        QCOMPARE(failureText([&] { edit.saveToFile(noFolder); }), QStringLiteral("Cannot create file ") + noFolder);
        QCOMPARE(failureText([&] { edit.saveToFile(dir.path()); }),
                 QStringLiteral("Cannot create file ") + dir.path());
        QVERIFY(!QFile::exists(noFolder));
    }

    void plainTextMode()
    {
        RichEdit edit;
        // The mode is set before the load, because the load decides whether a rich text header is
        // interpreted or kept as text.
        edit.setPlainTextMode(true);
        setUpEditor(edit, "{\\rtf1 x}");
        QCOMPARE(edit.plainText(), QStringLiteral("{\\rtf1 x}"));
        setUpEditor(edit, "sat\xfdr\nii");
        // Saved as code page 1254 with CR LF between paragraphs: the byte fd comes back unchanged,
        // while the lone LF of the input does not.
        QCOMPARE(edit.saveToBytes(), QByteArray("sat\xfdr\r\nii"));
        edit.selectAll();
        edit.copyToClipboard();
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/rtf")));
    }

    void selectionStaysVisibleWithoutFocus()
    {
        RichEdit edit;
        // Hiding is the initial state of a new editor.
        QVERIFY(edit.hideSelection());
        // Hidden: an unfocused selection draws like the unselected text.
        QCOMPARE(edit.palette().color(QPalette::Inactive, QPalette::Highlight),
                 edit.palette().color(QPalette::Inactive, QPalette::Base));
        edit.setHideSelection(false);
        const QPalette p = edit.palette();
        QCOMPARE(p.color(QPalette::Inactive, QPalette::Highlight), p.color(QPalette::Active, QPalette::Highlight));
        QCOMPARE(p.color(QPalette::Inactive, QPalette::HighlightedText),
                 p.color(QPalette::Active, QPalette::HighlightedText));
        // Setting a background changes the palette, and the selection must stay visible without
        // focus after that as well.
        edit.setBackgroundColor(QColor(255, 232, 232));
        QCOMPARE(edit.backgroundColor(), QColor(255, 232, 232));
        QCOMPARE(edit.palette().color(QPalette::Inactive, QPalette::Highlight),
                 edit.palette().color(QPalette::Active, QPalette::Highlight));
    }

    void findText_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<int>("options");
        // The words "Ev", "ev" and "EV" begin at 0, 3 and 6, "evler" at 10 after the CR LF, and
        // the last "ev" at 16. An end of -1 means the end of the text, and a result of -1 means
        // nothing found.
        QTest::addColumn<int>("found");
        // "Ev ev EV\r\nevler ev"
        const int down = lv::foDown;
        QTest::newRow("case off") << QStringLiteral("ev") << 0 << -1 << down << 0;
        QTest::newRow("match case") << QStringLiteral("ev") << 0 << -1 << (down | lv::foMatchCase) << 3;
        QTest::newRow("from start") << QStringLiteral("EV") << 1 << -1 << (down | lv::foMatchCase) << 6;
        QTest::newRow("after the break") << QStringLiteral("evler") << 0 << -1 << down << 10;
        // The search starts at 9 and meets "evler" first; its "ev" is followed by a letter, so
        // only the one at 16 counts as a word.
        QTest::newRow("whole word skips evler") << QStringLiteral("ev") << 9 << -1 << (down | lv::foWholeWord) << 16;
        QTest::newRow("inside a word") << QStringLiteral("vle") << 0 << -1 << down << 11;
        // The match has to lie completely before the end: "evler" covers 10 to 14 and would need
        // an end of 15.
        QTest::newRow("end bounds the match") << QStringLiteral("evler") << 0 << 14 << down << -1;
        // Without foDown the search runs upwards and gives the last match. Start and end remain
        // the lower and the upper bound of the range.
        QTest::newRow("up finds the last") << QStringLiteral("ev") << 0 << -1 << 0 << 16;
        QTest::newRow("up within a range") << QStringLiteral("ev") << 0 << 9 << 0 << 6;
        QTest::newRow("up whole word") << QStringLiteral("ev") << 0 << 15 << int(lv::foWholeWord) << 6;
        QTest::newRow("not there") << QStringLiteral("kalem") << 0 << -1 << down << -1;
        // An empty search text finds nothing, rather than matching at the start.
        QTest::newRow("empty") << QString() << 0 << -1 << down << -1;
        QTest::newRow("start past the end") << QStringLiteral("ev") << 50 << -1 << down << -1;
    }
    void findText()
    {
        QFETCH(QString, what);
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(int, options);
        RichEdit edit;
        setUpEditor(edit, "Ev ev EV\nevler ev");
        QTEST(edit.findText(what, start, end, options), "found");
    }

    void findTextFoldsTurkishLetters_data()
    {
        // Turkish pairs i with İ and ı with I. In the text, "ILIK" starts at 9 and "ilik" at 14,
        // so the result shows which of the two was taken.
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("found");
        // "İstanbul ILIK ilik"
        QTest::newRow("i finds İ") << QStringLiteral(u"istanbul") << 0;
        QTest::newRow("ı finds I") << QStringLiteral(u"ılık") << 9;
        QTest::newRow("i does not find I") << QStringLiteral(u"ilik") << 14;
        QTest::newRow("İ finds i") << QStringLiteral(u"İLİK") << 14;
    }
    void findTextFoldsTurkishLetters()
    {
        QFETCH(QString, what);
        RichEdit edit;
        setUpEditor(edit, QStringLiteral(u"İstanbul ILIK ilik").toUtf8());
        QTEST(edit.findText(what, 0, -1, lv::foDown), "found");
    }

    void printsALongDocumentPageAfterPage()
    {
        QTemporaryDir dir;
        RichEdit edit;
        QStringList lines;
        // Each line has its own number, so that a repeated, missing or misplaced line shows in the
        // comparison at the end.
        for (int i = 0; i < 400; ++i)
            lines << QStringLiteral(u"Satır %1: bilgi bankasının uzun notu").arg(i);
        setUpEditor(edit, lines.join(QLatin1Char('\n')).toUtf8());
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("long.pdf")));
        QVERIFY(edit.print(&printer, QStringLiteral("Not")));
        const int pages = pdfPageCount(dir.filePath(QStringLiteral("long.pdf")));
        // 400 lines of 8 points: more than one page, far fewer than one page per line.
        QVERIFY2(pages > 3 && pages < 40, qPrintable(QString::number(pages)));
        QCOMPARE(printer.docName(), QStringLiteral("Not"));

        // Read back by another program, every line is on exactly one page, in
        // order: a line at a page break is not also drawn, cut off, at the
        // foot of the page before.
        QProcess text;
        // The dash sends the text to standard output, where pdftotext closes every page with a
        // form feed.
        text.start(QStringLiteral("pdftotext"), {dir.filePath(QStringLiteral("long.pdf")), QStringLiteral("-")});
        QVERIFY2(text.waitForFinished(60000) && text.exitCode() == 0, "pdftotext (poppler-utils) must run");
        const QStringList printedPages = QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f'));
        QStringList printed;
        int pagesWithText = 0;
        for (const QString& page : printedPages) {
            const QStringList pageLines = page.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // Adds one for each page with text. The empty piece after the last form feed adds
            // nothing.
            pagesWithText += !pageLines.isEmpty();
            printed << pageLines;
        }
        // Every page of the PDF carries text, so no blank page was printed in between or at the
        // end.
        QCOMPARE(pagesWithText, pages);
        // The exact match also shows that the title "Not" serves only as the document name and is
        // not printed on the pages.
        QCOMPARE(printed, lines);
    }

    void printsAnEmptyDocumentAsOneBlankPage()
    {
        QTemporaryDir dir;
        RichEdit edit;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("empty.pdf")));
        // Printing without any text still succeeds and gives a page, rather than a PDF with none.
        QVERIFY(edit.print(&printer));
        QCOMPARE(pdfPageCount(dir.filePath(QStringLiteral("empty.pdf"))), 1);
    }
};

// The editor widgets and the clipboard need the QApplication that this main() creates. The moc
// file below belongs to the Q_OBJECT class defined above.
QTEST_MAIN(TestRichEdit)
#include "tst_richedit.moc"
