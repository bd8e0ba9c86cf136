/*
 * Checks the RTF reader and writer from both sides: source to document, document to source, and
 * there and back again. Reader results are flattened by describe() into one line of text, so a
 * single string comparison covers paragraphs, alignment and run formats, while the writer is
 * checked on its bytes. Most cases are rows in a _data slot that the slot of the same name runs
 * one at a time. Sample files come from the directory that LORVESSA_RTF_GOLDEN names, and each
 * test builds its own documents, so no test depends on what another left behind.
 */
#include "RtfDescribe.h"

#include "rtf/RtfFormat.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using lvtest::describe;

namespace {

// Returns the marker "<not rtf>" when the reader refuses the source, so a refusal can be an
// expected value in the same column as a description. The default font supplies the family of runs
// that name none, and describe() is left at its default character set, which shows as 1 in the
// expected strings.
QString readDescribed(const QByteArray& rtf)
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Verdana"), 8));
    if (!lv::readRtf(rtf, &doc))
        return QStringLiteral("<not rtf>");
    return describe(doc);
}

// Gives an empty array when the file can't be opened. Tests that use it check for emptiness first,
// so a missing file fails there and not in a confusing comparison. The macro must be a string
// literal, because it is joined to "/" at compile time.
QByteArray golden(const char* name)
{
    QFile f(QStringLiteral(LORVESSA_RTF_GOLDEN "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A note with every format the writer knows, built the way the editor builds one.
void buildFormattedNote(QTextDocument& doc)
{
    // Runs below that set no family or size show in this font, so a document compared with this
    // one needs the same default font.
    doc.setDefaultFont(QFont(QStringLiteral("Verdana"), 8));
    QTextCursor c(&doc);
    QTextCharFormat plain;
    // These 15 characters put the bold word at positions 15 to 20, which selectionIsWrittenAlone()
    // relies on. Passing the plain format explicitly keeps a run from taking over the format of
    // the text before it.
    c.insertText(QStringLiteral(u"Bilgi bankası: "), plain);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral(u"kalın"), bold);
    c.insertText(QStringLiteral(u", "), plain);
    QTextCharFormat italicRed;
    italicRed.setFontItalic(true);
    italicRed.setForeground(QColor(255, 0, 0));
    c.insertText(QStringLiteral(u"yatık kırmızı"), italicRed);
    QTextBlockFormat centre;
    centre.setAlignment(Qt::AlignHCenter);
    // The block format goes to the new paragraph only, so the first one stays left-aligned.
    c.insertBlock(centre);
    QTextCharFormat arial;
    arial.setFontFamilies({QStringLiteral("Arial")});
    arial.setFontPointSize(14);
    arial.setFontUnderline(true);
    arial.setProperty(lv::rtf::CharsetProperty, lv::rtf::TurkishCharset);
    c.insertText(QStringLiteral(u"Ortada {süslü} \\ ters"), arial);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.insertBlock(right);
    QTextCharFormat courier;
    courier.setFontFamilies({QStringLiteral("Courier New")});
    courier.setFontStrikeOut(true);
    courier.setProperty(lv::rtf::CharsetProperty, lv::rtf::WesternCharset);
    courier.setProperty(lv::rtf::PitchProperty, lv::fpFixed);
    courier.setForeground(QColor(0, 0, 255));
    c.insertText(QStringLiteral(u"sağda\tsekme\u2028satır ı €"), courier);
    // A fresh block format drops the right alignment, which a plain insertBlock() would carry into
    // the last paragraph.
    c.insertBlock(QTextBlockFormat());
    // None of these letters is in the Turkish code page, and the emoji takes two UTF-16 units, so
    // it has to be written as a surrogate pair.
    c.insertText(QStringLiteral(u"中文 😀"), plain);
}

} // namespace

// Qt Test finds its tests as private slots, so a new test has to be declared in this section. A
// slot whose name ends in _data is not run as a test but fills the table for its namesake.
class TestRtfCodec : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs a source with the description it must give, in the notation of describe(); %1
    // stands for the format of unformatted text. A bracket appears only where the look changes, so
    // a missing bracket means that the run continues.
    void reader_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");
        const QString d = QStringLiteral("Verdana/1 12"); // no font of the table: the base font, RTF's 12 points

        QTest::newRow("text") << QByteArray("{\\rtf1 hello}") << QStringLiteral("L:[%1]hello").arg(d);
        QTest::newRow("empty") << QByteArray("{\\rtf1}") << QStringLiteral("L:");
        QTest::newRow("b") << QByteArray("{\\rtf1 a\\b b\\b0 c}")
                           << QStringLiteral("L:[%1]a[%1 b]b[%1]c").arg(d);
        QTest::newRow("i") << QByteArray("{\\rtf1 a\\i b\\i0 c}")
                           << QStringLiteral("L:[%1]a[%1 i]b[%1]c").arg(d);
        QTest::newRow("ul ulnone") << QByteArray("{\\rtf1 a\\ul b\\ulnone c\\ul d\\ul0 e}")
                                   << QStringLiteral("L:[%1]a[%1 u]b[%1]c[%1 u]d[%1]e").arg(d);
        QTest::newRow("strike") << QByteArray("{\\rtf1 \\strike a\\strike0 b}")
                                << QStringLiteral("L:[%1 s]a[%1]b").arg(d);
        // \fs counts half points, so 21 gives 10.5.
        QTest::newRow("fs") << QByteArray("{\\rtf1\\fs20 a\\fs21 b}")
                            << QStringLiteral("L:[Verdana/1 10]a[Verdana/1 10.5]b");
        // The a comes before any \f, so its font is the one that \deff0 names.
        QTest::newRow("fonttbl f fcharset")
            << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil\\fcharset162 Tahoma;}{\\f1\\froman\\fcharset0 "
                          "Times New Roman;}}a\\f1 b}")
            << QStringLiteral("L:[Tahoma/162 12]a[Times New Roman/0 12]b");
        // Here the semicolon alone separates the entries. \fprq1 shows as p2: the pitch property
        // uses its own numbering, not that of the RTF word.
        QTest::newRow("fonttbl without groups")
            << QByteArray("{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1\\fmodern\\fprq1 Courier;}\\f1 x}")
            << QStringLiteral("L:[Courier/1 12 p2]x");
        // The lone semicolon after \colortbl is entry 0, the automatic colour. \cf1 is therefore
        // the first colour written out, and \cf0 takes the colour off the run again.
        QTest::newRow("cf colortbl")
            << QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}\\cf1 r\\cf2 g\\cf0 a}")
            << QStringLiteral("L:[%1 #ff0000]r[%1 #008000]g[%1]a").arg(d);
        QTest::newRow("cf out of table") << QByteArray("{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cf7 a}")
                                         << QStringLiteral("L:[%1]a").arg(d);
        // \plain clears bold, italic and size, and goes back to the font of \deff0, not to the
        // base font; Tahoma at 15 points becomes Arial at 12.
        QTest::newRow("plain") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Tahoma;}}\\deff0\\f1\\b\\i\\fs30 x\\plain y}")
                               << QStringLiteral("L:[Tahoma/1 15 b i]x[Arial/1 12]y");
        QTest::newRow("group restores") << QByteArray("{\\rtf1 a{\\b b{\\i c}d}e}")
                                        << QStringLiteral("L:[%1]a[%1 b]b[%1 b i]c[%1 b]d[%1]e").arg(d);
        QTest::newRow("pard ql qc qr par")
            << QByteArray("{\\rtf1\\qc a\\par\\pard b\\par\\qr c\\par\\ql d}")
            << QStringLiteral("C:[%1]a / L:[%1]b / R:[%1]c / L:[%1]d").arg(d);
        QTest::newRow("qj") << QByteArray("{\\rtf1\\qj a}") << QStringLiteral("J:[%1]a").arg(d);
        // A \par ends a paragraph and does not open one when nothing follows it. Without this
        // rule, source that closes its last paragraph would gain an empty one on reading.
        QTest::newRow("final par ends the last paragraph") << QByteArray("{\\rtf1 a\\par}")
                                                           << QStringLiteral("L:[%1]a").arg(d);
        QTest::newRow("final par keeps its alignment") << QByteArray("{\\rtf1\\qc a\\par}")
                                                       << QStringLiteral("C:[%1]a").arg(d);
        // Only the last \par is absorbed: the first ends a, the second ends an empty paragraph,
        // which stays.
        QTest::newRow("two final pars leave one empty paragraph") << QByteArray("{\\rtf1 a\\par\\par}")
                                                                  << QStringLiteral("L:[%1]a / L:").arg(d);
        QTest::newRow("only a par") << QByteArray("{\\rtf1\\par}") << QStringLiteral("L:");
        QTest::newRow("line") << QByteArray("{\\rtf1 a\\line b}") << QStringLiteral(u"L:[%1]a\u2028b").arg(d);
        QTest::newRow("tab") << QByteArray("{\\rtf1 a\\tab b}") << QStringLiteral("L:[%1]a\tb").arg(d);
        QTest::newRow("raw line ends ignored") << QByteArray("{\\rtf1 a\r\nb\nc}")
                                               << QStringLiteral("L:[%1]abc").arg(d);
        // A backslash right before a line end makes it a paragraph break, where a bare line end,
        // as in the row above, is dropped.
        QTest::newRow("escaped newline is par") << QByteArray("{\\rtf1 a\\\nb}")
                                                << QStringLiteral("L:[%1]a / L:[%1]b").arg(d);
        QTest::newRow("hex 1254 by default") << QByteArray("{\\rtf1 \\'fd\\'f0\\'fe\\'dd\\'d0\\'de\\'e7\\'f6\\'fc}")
                                             << QStringLiteral(u"L:[%1]ığşİĞŞçöü").arg(d);
        QTest::newRow("hex ansicpg1254") << QByteArray("{\\rtf1\\ansi\\ansicpg1254 \\'fd}")
                                         << QStringLiteral(u"L:[%1]ı").arg(d);
        // The same byte fd is ı in 1254 and ý in 1252, so the code page named by the document
        // decides the letter.
        QTest::newRow("hex ansicpg1252") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 \\'fd\\'80}")
                                         << QStringLiteral(u"L:[%1]ý€").arg(d);
        // The character set of the current font wins over \ansicpg: fd reads as ı although the
        // document says 1252. The next row is the reverse case.
        QTest::newRow("hex fcharset162 in 1252 document")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset162 Arial;}}\\f0\\'fd}")
            << QStringLiteral(u"L:[Arial/162 12]ı");
        QTest::newRow("hex fcharset0 in 1254 document")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1254{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0\\'fd}")
            << QStringLiteral(u"L:[Arial/0 12]ý");
        QTest::newRow("hex upper case digits") << QByteArray("{\\rtf1 \\'C7}") << QStringLiteral(u"L:[%1]Ç").arg(d);
        QTest::newRow("raw 8-bit byte") << QByteArray("{\\rtf1 \xfd}") << QStringLiteral(u"L:[%1]ı").arg(d);
        QTest::newRow("font name in code page")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset162 K\\'fdrm\\'fdz\\u305?;}}\\f0 x}")
            << QStringLiteral(u"L:[Kırmızı/162 12]x");
        QTest::newRow("u with fallback") << QByteArray("{\\rtf1 \\u305?x}") << QStringLiteral(u"L:[%1]ıx").arg(d);
        // A hex escape counts as one fallback character, so \'3f is skipped whole and only x
        // remains.
        QTest::newRow("u hex fallback") << QByteArray("{\\rtf1 \\u20013\\'3fx}") << QStringLiteral(u"L:[%1]中x").arg(d);
        QTest::newRow("uc2") << QByteArray("{\\rtf1\\uc2 \\u305??x}") << QStringLiteral(u"L:[%1]ıx").arg(d);
        QTest::newRow("uc0") << QByteArray("{\\rtf1\\uc0 \\u305 x}") << QStringLiteral(u"L:[%1]ıx").arg(d);
        QTest::newRow("uc scoped to group") << QByteArray("{\\rtf1{\\uc2 \\u305??}\\u305?x}")
                                            << QStringLiteral(u"L:[%1]ııx").arg(d);
        // The parameter is a signed 16-bit number: -3913 + 65536 = 61623, which is F0B7 hex.
        QTest::newRow("u negative") << QByteArray("{\\rtf1 \\u-3913?}") << QStringLiteral(u"L:[%1]\uF0B7").arg(d);
        // The two halves arrive as separate words, each with its own fallback: -10179 is D83D and
        // -8704 is DE00, and they must be joined across the skipped ?.
        QTest::newRow("u surrogate pair") << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}")
                                          << QStringLiteral(u"L:[%1]😀").arg(d);
        QTest::newRow("escapes") << QByteArray("{\\rtf1 \\{a\\}\\\\}") << QStringLiteral("L:[%1]{a}\\").arg(d);
        // \_ becomes the non-breaking hyphen U+2011, while \-, a mere hint for hyphenation, leaves
        // no text.
        QTest::newRow("symbols") << QByteArray("{\\rtf1 a\\~b\\emdash\\endash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet\\_\\-c}")
                                 << QStringLiteral(u"L:[%1]a\u00A0b—–‘’“”•\u2011c").arg(d);
        QTest::newRow("destinations skipped")
            << QByteArray("{\\rtf1{\\info{\\title T}{\\author A}}{\\*\\generator G;}{\\stylesheet{\\s0 Normal;}}"
                          "{\\pict\\wmetafile8 0102ff}{\\header H}{\\footnote F}a}")
            << QStringLiteral("L:[%1]a").arg(d);
        // \* marks a group that may be skipped when its word is unknown. The skip has to count the
        // inner braces, or it would stop after b and let c through as text.
        QTest::newRow("unknown star group") << QByteArray("{\\rtf1 a{\\*\\somethingnew {b} c}d}")
                                            << QStringLiteral("L:[%1]ad").arg(d);
        QTest::newRow("unknown word ignored") << QByteArray("{\\rtf1\\viewkind4\\lang1055\\foo12 a}")
                                              << QStringLiteral("L:[%1]a").arg(d);
        // The instruction goes because of its \*, but the result group holds what a reader sees
        // and stays.
        QTest::newRow("field result kept")
            << QByteArray("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}}")
            << QStringLiteral("L:[%1]link").arg(d);
        // After the space that ends the word, three bytes are passed over unread: "}{x". Taken as
        // syntax, the first brace would close the document.
        QTest::newRow("bin skipped by count") << QByteArray("{\\rtf1 a\\bin3 }{xb}") << QStringLiteral("L:[%1]ab").arg(d);
        // The count also has to be honoured inside a skipped group. The four bytes here are
        // balanced braces, and the one after them closes the picture.
        QTest::newRow("bin in picture") << QByteArray("{\\rtf1{\\pict\\bin4 {{}}}a}") << QStringLiteral("L:[%1]a").arg(d);
        QTest::newRow("text after the document") << QByteArray("{\\rtf1 a}b{c}") << QStringLiteral("L:[%1]a").arg(d);
        QTest::newRow("not rtf") << QByteArray("hello") << QStringLiteral("<not rtf>");
        // The signature must stand at the very first byte; leading blanks are not stripped.
        QTest::newRow("leading blank is not rtf") << QByteArray(" {\\rtf1 a}") << QStringLiteral("<not rtf>");
        QTest::newRow("html is not rtf") << QByteArray("<html><b>x</b></html>") << QStringLiteral("<not rtf>");
    }
    void reader()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        QCOMPARE(readDescribed(rtf), expected);
    }

    // Source in the shapes that word processors write: what shows is the
    // text, the paragraphs and the formats, nothing of the tables, styles,
    // information, theme and field instructions.
    void realWorldShapes_data()
    {
        // The whole text and the first paragraph are checked separately, so that a failure shows
        // whether content or formatting went wrong. The newline at the end of the first expected
        // text stands for an empty last paragraph.
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("firstParagraph");
        QTest::newRow("wordpad") << golden("wordpad-shape.rtf")
                                 << QStringLiteral(u"Not defteri: kalın ve yatık yazı.\nOrtalanmış başlık\n"
                                                   u"sağa yaslı çizili\n")
                                 << QStringLiteral(u"L:[Verdana/162 8 #000000]Not defteri: [Verdana/162 8 b #000000]kalın"
                                                   u"[Verdana/162 8 #000000] ve [Verdana/162 8 i #000000]yatık"
                                                   u"[Verdana/162 8 #000000] yazı.");
        QTest::newRow("word") << golden("word-shape.rtf")
                              << QStringLiteral(u"Başlık\nÖğretmen öğrencilere bağlantı verdi. Sonra “yeter” "
                                                u"dedi—bitti.\nWestern: ýþş")
                              << QStringLiteral(u"C:[Arial/162 16 p1 b #ff0000]Başlık");
    }
    void realWorldShapes()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        QFETCH(QString, firstParagraph);
        QVERIFY(!rtf.isEmpty());
        QTextDocument doc;
        doc.setDefaultFont(QFont(QStringLiteral("Verdana"), 8));
        QVERIFY(lv::readRtf(rtf, &doc));
        QCOMPARE(doc.toPlainText(), text);
        // Paragraphs in a description are joined by " / ", so the first section is the first
        // paragraph, provided that its text doesn't hold that separator.
        QCOMPARE(describe(doc).section(QStringLiteral(" / "), 0, 0), firstParagraph);
    }

    // A refused source must leave the old contents in place, so a caller can fall back to other
    // handling. The last two checks fix the shortest signature: five bytes are enough, and four
    // are not.
    void notRtfLeavesTheDocumentAlone()
    {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("kept"));
        QVERIFY(!lv::readRtf(QByteArrayView("plain words"), &doc));
        QCOMPARE(doc.toPlainText(), QStringLiteral("kept"));
        QVERIFY(!lv::isRtf(QByteArrayView("")));
        QVERIFY(!lv::isRtf(QByteArrayView("{\\rt")));
        QVERIFY(lv::isRtf(QByteArrayView("{\\rtf")));
    }

    // Input that is broken, hostile or absurd is read without a crash, a
    // hang or unbounded memory, and gives well-formed text.
    void hostileInput_data()
    {
        // Each source here is accepted, not refused, and only its text is compared. Sources that
        // stop early give what was read up to that point.
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("text");
        // None of the 200000 groups is closed, yet the x inside them counts as text. A reader that
        // recursed once per brace could run out of stack here.
        QTest::newRow("deep nesting") << QByteArray("{\\rtf1 ") + QByteArray(200000, '{') + "x" << QStringLiteral("x");
        QTest::newRow("deep nesting closed")
            << QByteArray("{\\rtf1 ") + QByteArray(100000, '{') + "\\b x" + QByteArray(100000, '}') + "y}"
            << QStringLiteral("xy");
        // Depth has to be counted inside skipped groups too, so that z is recognised as lying
        // outside.
        QTest::newRow("deep skipped nesting")
            << QByteArray("{\\rtf1 {\\*\\x ") + QByteArray(100000, '{') + QByteArray(100000, '}') + "}z}"
            << QStringLiteral("z");
        QTest::newRow("huge numbers") << QByteArray("{\\rtf1\\fs999999999999999999999\\f99999999999999\\cf-99999999999 a}")
                                      << QStringLiteral("a");
        // A value that fits no 16-bit unit becomes U+FFFD, and its fallback is still skipped, so
        // the ? does not show.
        QTest::newRow("huge u") << QByteArray("{\\rtf1 \\u99999999999?a}") << QStringLiteral(u"\uFFFDa");
        QTest::newRow("negative u beyond range") << QByteArray("{\\rtf1 \\u-99999?a}") << QStringLiteral(u"\uFFFDa");
        // The skip count is held down to 16: a to p are dropped and q is the first letter kept.
        // Uncapped, one bad number would swallow the rest of the text.
        QTest::newRow("huge uc") << QByteArray("{\\rtf1\\uc999999999 \\u305 abcdefghijklmnopqrstuvwxyz}")
                                 << QStringLiteral(u"ıqrstuvwxyz");
        // The unfinished font name must not spill into the text.
        QTest::newRow("truncated group") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Ari") << QString();
        QTest::newRow("truncated text") << QByteArray("{\\rtf1{\\b bold") << QStringLiteral("bold");
        // When no two hex digits follow, only the \' is dropped and the characters after it are
        // read as ordinary text.
        QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zzb\\'4") << QStringLiteral("azzb4");
        QTest::newRow("hex at end") << QByteArray("{\\rtf1 a\\'") << QStringLiteral("a");
        QTest::newRow("backslash at end") << QByteArray("{\\rtf1 a\\") << QStringLiteral("a");
        // The count is limited by the bytes left, so the skip ends with the input.
        QTest::newRow("bin longer than input") << QByteArray("{\\rtf1 a\\bin999999999 xyz}") << QStringLiteral("a");
        QTest::newRow("bin negative") << QByteArray("{\\rtf1 a\\bin-5 b}") << QStringLiteral("ab");
        QTest::newRow("lone high surrogate") << QByteArray("{\\rtf1 \\u-10179?a}") << QStringLiteral(u"\uFFFDa");
        QTest::newRow("lone low surrogate") << QByteArray("{\\rtf1 \\u-8704?a}") << QStringLiteral(u"\uFFFDa");
        QTest::newRow("structure characters") << QByteArray("{\\rtf1 \\u-560?\\u-559?\\u-4?\\u0?\\u13?a}")
                                              << QStringLiteral(u"\uFFFD\uFFFD\uFFFDa");
        // 8233 is U+2029, which starts a new paragraph and does not stay in the text as a
        // character.
        QTest::newRow("paragraph separator as u") << QByteArray("{\\rtf1 a\\u8233?b}") << QStringLiteral("a\nb");
        QTest::newRow("header only") << QByteArray("{\\rtf") << QString();
        QTest::newRow("long control word") << QByteArray("{\\rtf1 \\") + QByteArray(100000, 'b') + " a}"
                                           << QStringLiteral("a");
        QTest::newRow("long number") << QByteArray("{\\rtf1 \\fs") + QByteArray(100000, '9') + " a}"
                                     << QStringLiteral("a");
        QTest::newRow("many closing braces") << QByteArray("{\\rtf1 a}}}}}}") << QStringLiteral("a");
        // The explicit length is needed because the constructor would otherwise stop at the first
        // NUL. Both the raw NUL and the \'00 vanish from the text.
        QTest::newRow("nul bytes") << QByteArray("{\\rtf1 a\0b\\'00c}", 15) << QStringLiteral("abc");
        QTest::newRow("colour components out of range")
            << QByteArray("{\\rtf1{\\colortbl;\\red999\\green-5\\blue300;}\\cf1 a}") << QStringLiteral("a");
        QTest::newRow("star without group") << QByteArray("{\\rtf1 a\\*b}") << QStringLiteral("ab");
    }
    void hostileInput()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, text);
        QTextDocument doc;
        QVERIFY(lv::readRtf(rtf, &doc));
        QCOMPARE(doc.toPlainText(), text);
    }

    // The b sits 1000 groups deep within the bold group. However such depth is handled, each
    // closing brace must still match its own opening one: bold has to last through c and end
    // before d.
    void deepNestingKeepsFormatsOfTheOuterGroups()
    {
        QByteArray rtf("{\\rtf1 {\\b a");
        rtf += QByteArray(1000, '{') + "b" + QByteArray(1000, '}') + "c}d}";
        QTextDocument doc;
        QVERIFY(lv::readRtf(rtf, &doc));
        QCOMPARE(doc.toPlainText(), QStringLiteral("abcd"));
        QTextCursor c(&doc);
        // QTextCursor::charFormat() gives the format of the character before the position, so 3
        // asks about c and 4 about d.
        c.setPosition(3); // after c: still bold
        QVERIFY(c.charFormat().fontWeight() == QFont::Bold);
        c.setPosition(4);
        QVERIFY(c.charFormat().fontWeight() != QFont::Bold);
    }

    void writerCodePageBytes()
    {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral(u"çğıöşü ÇĞİÖŞÜ €"));
        const QByteArray rtf = lv::writeRtf(&doc);
        QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1254"));
        QVERIFY(rtf.contains("\\'e7\\'f0\\'fd\\'f6\\'fe\\'fc \\'c7\\'d0\\'dd\\'d6\\'de\\'dc \\'80"));
        QVERIFY(!QString::fromLatin1(rtf).contains(QRegularExpression(QStringLiteral("\\\\u-?[0-9]"))));
        // The cast matters where char is signed: a byte such as fd would be negative there and
        // pass the comparison unnoticed.
        for (char c : rtf)
            QVERIFY(static_cast<unsigned char>(c) < 0x80);
    }

    // The charset column sets the code page for text without a character set of its own. The casts
    // to int are needed because Qt Test requires a value to have exactly the type of its column.
    void writerUnicodeOutsideTheCodePage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("charset");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("cjk") << QStringLiteral(u"中") << int(lv::rtf::TurkishCharset) << QByteArray("\\u20013?");
        // F0B7 hex is 61623, above 32767, so it is written as 61623 - 65536 = -3913.
        QTest::newRow("upper half negative") << QStringLiteral(u"\uF0B7") << int(lv::rtf::TurkishCharset)
                                             << QByteArray("\\u-3913?");
        QTest::newRow("surrogate pair") << QStringLiteral(u"😀") << int(lv::rtf::TurkishCharset)
                                        << QByteArray("\\u-10179?\\u-8704?");
        QTest::newRow("dotless i in a western font") << QStringLiteral(u"ı") << int(lv::rtf::WesternCharset)
                                                     << QByteArray("\\u305?");
        QTest::newRow("y acute in a western font") << QStringLiteral(u"ý") << int(lv::rtf::WesternCharset)
                                                   << QByteArray("\\'fd");
    }
    void writerUnicodeOutsideTheCodePage()
    {
        QFETCH(QString, text);
        QFETCH(int, charset);
        QFETCH(QByteArray, expected);
        QTextDocument doc;
        doc.setPlainText(text);
        const QByteArray rtf = lv::writeRtf(&doc, lv::RtfWriteOptions{charset});
        // The source is passed as the message, so a failure shows what was written.
        QVERIFY2(rtf.contains(expected), rtf.constData());
        QTextDocument back;
        QVERIFY(lv::readRtf(rtf, &back));
        QCOMPARE(back.toPlainText(), text);
    }

    // \tab and \line need a space after them, or the next letter would join the word; \~ is a
    // symbol and takes none.
    void writerEscapes()
    {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral(u"{a}\\b\tc\u2028d\u00A0e"));
        const QByteArray rtf = lv::writeRtf(&doc);
        QVERIFY2(rtf.contains("\\{a\\}\\\\b\\tab c\\line d\\~e"), rtf.constData());
    }

    void writerEmptyDocument()
    {
        QTextDocument doc;
        const QByteArray rtf = lv::writeRtf(&doc);
        QTextDocument back;
        // The old text proves that reading an empty document replaces what was there and doesn't
        // simply add nothing.
        back.setPlainText(QStringLiteral("x"));
        QVERIFY(lv::readRtf(rtf, &back));
        QVERIFY(back.isEmpty());
        QCOMPARE(back.blockCount(), 1);
    }

    // The form the store keeps, byte for byte.
    void writerGolden()
    {
        QTextDocument doc;
        buildFormattedNote(doc);
        const QByteArray rtf = lv::writeRtf(&doc, lv::RtfWriteOptions{lv::rtf::TurkishCharset});
        if (qEnvironmentVariableIsSet("LORVESSA_WRITE_GOLDEN")) {
            // Regenerates the file after a deliberate change of the writer's output.
            QFile f(QStringLiteral(LORVESSA_RTF_GOLDEN "/formatted-note.rtf"));
            // The file object goes out of scope at the end of this block, which flushes and closes
            // it before golden() opens the same file. A run that regenerates therefore compares
            // the output with itself and can't reveal a wrong change.
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(rtf);
        }
        const QByteArray expected = golden("formatted-note.rtf");
        QVERIFY(!expected.isEmpty());
        QCOMPARE(rtf, expected);
    }

    void roundTripOfABuiltNote()
    {
        QTextDocument doc;
        buildFormattedNote(doc);
        const QByteArray rtf = lv::writeRtf(&doc, lv::RtfWriteOptions{lv::rtf::TurkishCharset});
        QTextDocument back;
        back.setDefaultFont(doc.defaultFont());
        QVERIFY(lv::readRtf(rtf, &back));
        // Both sides resolve an unset character set to the Turkish one, so a run that had none
        // matches one that got it explicitly from the written font table. This is stricter than
        // the plain text below, where Qt turns line separators into newlines.
        QCOMPARE(describe(back, lv::rtf::TurkishCharset), describe(doc, lv::rtf::TurkishCharset));
        QCOMPARE(back.toPlainText(), doc.toPlainText());
    }

    // Read, write, read again: the same text and the same formats.
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::newRow("golden note") << golden("formatted-note.rtf");
        QTest::newRow("wordpad shape") << golden("wordpad-shape.rtf");
        QTest::newRow("word shape") << golden("word-shape.rtf");
        QTest::newRow("empty last paragraph") << QByteArray("{\\rtf1 a\\par\\par}");
        // An empty paragraph has no fragments, so describe() shows its alignment but not its size.
        QTest::newRow("empty paragraphs with sizes")
            << QByteArray("{\\rtf1\\fs40\\par\\fs16\\par\\qc\\fs20 x\\par}");
        // Each run adds one attribute to those before it until \plain clears them all. The odd
        // \fs31 is 15.5 points, which a writer that rounds to whole points would lose.
        QTest::newRow("mixed runs")
            << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset162 Verdana;}{\\f1\\fcharset0 Arial;}}{\\colortbl;\\red1\\green2"
                          "\\blue3;}\\f0 a\\b b\\i c\\ul d\\strike e\\cf1 f\\f1 g\\fs31 h\\plain i}");
    }
    // The source is not compared with the first output, since the writer has its own form. What
    // must hold is that the second document looks like the first and that writing it again gives
    // the same bytes.
    void roundTrip()
    {
        QFETCH(QByteArray, rtf);
        QVERIFY(!rtf.isEmpty());
        QTextDocument first;
        first.setDefaultFont(QFont(QStringLiteral("Verdana"), 8));
        QVERIFY(lv::readRtf(rtf, &first));
        // Text without a font of its own shows in the note editor's font, of the Turkish set.
        const lv::RtfWriteOptions sameDefault{lv::rtf::TurkishCharset};
        const QByteArray written = lv::writeRtf(&first, sameDefault);
        QTextDocument second;
        second.setDefaultFont(first.defaultFont());
        QVERIFY(lv::readRtf(written, &second));
        QCOMPARE(describe(second, lv::rtf::TurkishCharset), describe(first, lv::rtf::TurkishCharset));
        // The writer is stable: writing what it read gives the same source.
        QCOMPARE(lv::writeRtf(&second, sameDefault), written);
    }

    void selectionIsWrittenAlone()
    {
        QTextDocument doc;
        buildFormattedNote(doc);
        QTextCursor c(&doc);
        // setPosition() without a mode also moves the anchor, so the selection starts here and the
        // next call extends it.
        c.setPosition(15);
        c.setPosition(20, QTextCursor::KeepAnchor); // "kalın"
        const QByteArray rtf = lv::writeRtf(c);
        QTextDocument back;
        QVERIFY(lv::readRtf(rtf, &back));
        QCOMPARE(back.toPlainText(), QStringLiteral(u"kalın"));
        QTextCursor b(&back);
        b.setPosition(1);
        QCOMPARE(b.charFormat().fontWeight(), int(QFont::Bold));
    }

    void insertedParagraphWithoutBreakAndTheLandingAlignment_data()
    {
        QTest::addColumn<QString>("landing");
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        // The landing paragraph is right-aligned; the pasted one is centred.
        QTest::newRow("into text") << QStringLiteral("ab") << 1 << QStringLiteral("axb") << int(Qt::AlignRight);
        // An empty landing paragraph takes the alignment of the pasted one; a paragraph that
        // already has text keeps its own, as in the row before.
        QTest::newRow("into an empty paragraph") << QString() << 0 << QStringLiteral("x") << int(Qt::AlignHCenter);
    }

    // The pasted source has no \par, so its x joins the landing paragraph and the two alignments
    // compete for one block.
    void insertedParagraphWithoutBreakAndTheLandingAlignment()
    {
        QFETCH(QString, landing);
        QFETCH(int, at);
        QFETCH(QString, text);
        QFETCH(int, alignment);
        QTextDocument doc;
        QTextCursor c(&doc);
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        c.setBlockFormat(right);
        c.insertText(landing);
        c.setPosition(at);
        QVERIFY(lv::insertRtf(QByteArrayView("{\\rtf1\\qc x}"), c));
        QCOMPARE(doc.toPlainText(), text);
        QCOMPARE(int(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask), alignment);
    }

    // The \par splits the landing paragraph, so b ends up after y. A single undo() must take back
    // text, formats and the split together; if the insertion were several edits, part of it would
    // remain.
    void insertAtCursorIsOneUndoStep()
    {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("ab"));
        QTextCursor c(&doc);
        c.setPosition(1);
        QVERIFY(lv::insertRtf(QByteArrayView("{\\rtf1\\b x\\par y}"), c));
        QCOMPARE(doc.toPlainText(), QStringLiteral("ax\nyb"));
        doc.undo();
        QCOMPARE(doc.toPlainText(), QStringLiteral("ab"));
        QTextCursor n(&doc);
        // A refused source reports false and adds nothing at the cursor.
        QVERIFY(!lv::insertRtf(QByteArrayView("no"), n));
        QCOMPARE(doc.toPlainText(), QStringLiteral("ab"));
    }
};

// The generated main() creates the application object first, which QFont and the documents rely
// on. The .moc file has to be included below because the Q_OBJECT class is declared in a source
// file and not in a header.
QTEST_MAIN(TestRtfCodec)
#include "tst_rtfcodec.moc"
