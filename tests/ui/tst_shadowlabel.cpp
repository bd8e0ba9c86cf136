/*
 * Checks how a caption becomes a drawn label: which characters are shown and underlined, how large
 * the label grows, and which pixels it paints. The parsing test calls displayText() directly, and
 * the size tests compare against font metrics. The drawing tests give the parent distinct colours
 * and an unsmoothed font, which the label inherits, then grab images and compare them pixel by
 * pixel. Those tests therefore depend on paintPlainly() being applied to the parent before a grab.
 */
#include "ui/ShadowLabel.h"

#include <QFrame>
#include <QImage>
#include <QSet>
#include <QTest>

#include <cmath>

namespace {

const QColor panelColour(0, 160, 0);
const QColor shadowColour(255, 0, 0);
const QColor textColour(0, 0, 255);

// A label whose three colours can be told apart pixel by pixel.
void paintPlainly(QWidget& widget)
{
    // The shadow is looked for in the Light role and the text in WindowText, so the label has to
    // draw with these two roles.
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, panelColour);
    palette.setColor(QPalette::Light, shadowColour);
    palette.setColor(QPalette::WindowText, textColour);
    widget.setPalette(palette);
    QFont font = widget.font();
    font.setPixelSize(14);
    // Smoothed edges would blend text, shadow and background into further colours, and pixelsOf(),
    // which matches exactly, would miss them.
    font.setStyleStrategy(QFont::NoAntialias);
    widget.setFont(font);
}

QSet<QPoint> pixelsOf(const QImage& image, const QColor& colour)
{
    QSet<QPoint> points;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                points.insert(QPoint(x, y));
    return points;
}

QImage imageOf(QWidget& widget)
{
    // RGB32 has no transparency, so each pixel reads as fully opaque and can equal the opaque
    // colours above.
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

int advance(const QWidget& widget, const QString& text)
{
    // Widths may be fractional; rounding up gives the whole pixels the text needs, so 20.3 becomes
    // 21.
    return int(std::ceil(QFontMetricsF(widget.font()).horizontalAdvance(text)));
}

} // namespace

class TestShadowLabel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void accelerators_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("text");
        // Positions count in the shown text, not in the caption: "ta&raf" marks the r at 2,
        // although it stands at 3 in the caption.
        QTest::addColumn<QList<int>>("underlined");
        QTest::newRow("none") << QStringLiteral("ev") << QStringLiteral("ev") << QList<int>();
        QTest::newRow("empty") << QString() << QString() << QList<int>();
        QTest::newRow("first") << QStringLiteral("&Bul") << QStringLiteral("Bul") << QList<int>{0};
        QTest::newRow("inside") << QStringLiteral("ta&raf") << QStringLiteral("taraf") << QList<int>{2};
        QTest::newRow("two draw one") << QStringLiteral("a&&b") << QStringLiteral("a&b") << QList<int>();
        // Read from the left, the first two ampersands give one shown "&" at 0, and the third
        // marks the "a" that follows at 1.
        QTest::newRow("three") << QStringLiteral("&&&a") << QStringLiteral("&a") << QList<int>{1};
        QTest::newRow("four") << QStringLiteral("&&&&") << QStringLiteral("&&") << QList<int>();
        QTest::newRow("lone at the end") << QStringLiteral("ev&") << QStringLiteral("ev") << QList<int>();
        // A blank can be marked like a letter. The ampersand goes, both blanks around it stay, and
        // the second of them, at 3, is underlined.
        QTest::newRow("before a blank") << QStringLiteral("ev & bark") << QStringLiteral("ev  bark") << QList<int>{3};
        QTest::newRow("several") << QStringLiteral("x&y&z") << QStringLiteral("xyz") << QList<int>{1, 2};
        QTest::newRow("Turkish letter") << QStringLiteral(u"&çiçek") << QStringLiteral(u"çiçek") << QList<int>{0};
    }
    void accelerators()
    {
        QFETCH(QString, caption);
        QFETCH(QString, text);
        QFETCH(QList<int>, underlined);
        const auto shown = lv::ShadowLabel::displayText(caption);
        QCOMPARE(shown.text, text);
        QCOMPARE(shown.underlined, underlined);
    }

    void widthFollowsTheCaption()
    {
        QWidget panel;
        lv::ShadowLabel label(&panel);
        label.move(10, 3);
        QCOMPARE(label.text(), QString());
        const int lineHeight = QFontMetrics(label.font()).height();
        // An empty caption still keeps the height of one line. The extra pixel, here and in the
        // widths below, is room for the shadow's offset.
        QCOMPARE(label.height(), lineHeight + 1);

        label.setText(QStringLiteral("Ev"));
        // Setting a caption resizes the label but must leave its top left corner where move() put
        // it.
        QCOMPARE(label.pos(), QPoint(10, 3));
        QCOMPARE(label.size(), QSize(advance(label, u"Ev"_qs) + 1, lineHeight + 1));

        label.setText(QStringLiteral("Ev, konut, hane"));
        QCOMPARE(label.width(), advance(label, u"Ev, konut, hane"_qs) + 1);
        QCOMPARE(label.pos(), QPoint(10, 3));

        // The ampersands take no room; two of them take the room of one.
        label.setText(QStringLiteral("&Ev"));
        QCOMPARE(label.width(), advance(label, u"Ev"_qs) + 1);
        label.setText(QStringLiteral("a&&b"));
        QCOMPARE(label.width(), advance(label, u"a&b"_qs) + 1);

        QFont bigger = label.font();
        bigger.setPixelSize(30);
        label.setFont(bigger);
        // A font change alone has to resize the label; no new caption is set after it.
        QCOMPARE(label.size(), QSize(advance(label, u"a&b"_qs) + 1, QFontMetrics(bigger).height() + 1));
    }

    void neverWraps()
    {
        QWidget panel;
        panel.resize(138, 22);
        lv::ShadowLabel label(&panel);
        const QString caption = QStringLiteral("bir ev, bir konut, bir hane, bir yurt, bir mesken");
        label.setText(caption);
        QCOMPARE(label.height(), QFontMetrics(label.font()).height() + 1);
        // The caption is far wider than the 138 pixel parent, yet the label stays one line high
        // and runs past the parent's edge.
        QVERIFY(label.width() > panel.width());
        // Only a break in the caption itself starts a new line. The height is then two lines plus
        // the shadow pixel, and the width follows the longer line, "konut".
        label.setText(QStringLiteral("ev\nkonut"));
        QCOMPARE(label.height(), 2 * QFontMetrics(label.font()).height() + 1);
        QCOMPARE(label.width(), advance(label, u"konut"_qs) + 1);
    }

    void shadowUpAndLeftOfTheText()
    {
        QWidget panel;
        paintPlainly(panel);
        lv::ShadowLabel label(&panel);
        label.setText(QStringLiteral("HIL"));
        const QImage image = imageOf(label);
        const QSet<QPoint> text = pixelsOf(image, textColour);
        const QSet<QPoint> shadow = pixelsOf(image, shadowColour);
        // Without these two checks an empty drawing would pass, as two empty sets compare equal.
        QVERIFY(!text.isEmpty());
        QVERIFY(!shadow.isEmpty());
        // The shadow is the text's own shape one pixel up and left; the text lies over it.
        QSet<QPoint> expectedShadow;
        for (const QPoint& p : text)
            expectedShadow.insert(p - QPoint(1, 1));
        // Text is drawn after the shadow and hides part of it: a text pixel at (5, 5) calls for
        // shadow at (4, 4), unless (4, 4) is text as well.
        expectedShadow.subtract(text);
        QCOMPARE(shadow, expectedShadow);
        // Everything else is the panel's colour: the label is opaque.
        QCOMPARE(pixelsOf(image, panelColour).size() + text.size() + shadow.size(),
                 qsizetype(image.width()) * image.height());
    }

    void ampersandUnderlinesTheNextCharacter()
    {
        QWidget panel;
        paintPlainly(panel);
        lv::ShadowLabel label(&panel);
        label.setText(QStringLiteral("Ev"));
        const QImage plain = imageOf(label);
        label.setText(QStringLiteral("&Ev"));
        const QImage marked = imageOf(label);
        // Equal sizes are needed before the pixels are compared, because the loop below reads both
        // images with the same coordinates.
        QCOMPARE(marked.size(), plain.size());
        QVERIFY(marked != plain);

        // The underline is added under the E only: every changed pixel lies
        // below the top half of the line and within the E's width.
        const int splitAt = advance(label, u"E"_qs) + 1;
        const int half = label.height() / 2;
        bool underE = false;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                if (plain.pixelColor(x, y) == marked.pixelColor(x, y))
                    continue;
                QVERIFY2(y > half, qPrintable(QStringLiteral("changed at %1,%2").arg(x).arg(y)));
                QVERIFY2(x <= splitAt, qPrintable(QStringLiteral("changed at %1,%2").arg(x).arg(y)));
                // The shadow of the underline changes pixels too, so at least one changed pixel
                // must have the text colour to prove that the underline itself is there.
                underE = underE || marked.pixelColor(x, y) == textColour;
            }
        }
        QVERIFY(underE);

        // Two ampersands draw one and underline nothing.
        label.setText(QStringLiteral("a&&b"));
        const QImage doubled = imageOf(label);
        label.setText(QStringLiteral("a&b"));
        const QImage underlinedB = imageOf(label);
        // "a&&b" shows three characters, while "a&b" shows two with the b marked, so the first
        // image must be wider.
        QVERIFY(doubled.width() > underlinedB.width());
    }

    void cutOffInsideTheParentsFrame()
    {
        QFrame panel;
        panel.setFrameStyle(QFrame::Box | QFrame::Raised);
        panel.setLineWidth(1);
        panel.resize(138, 22);
        paintPlainly(panel);
        // The baseline is taken before the label exists, so any later difference comes from the
        // label.
        const QImage empty = imageOf(panel);

        lv::ShadowLabel label(&panel);
        label.move(10, 3);
        label.setText(QStringLiteral("bir ev, bir konut, bir hane, bir yurt"));
        // Makes sure the label really overhangs the panel; otherwise the clipping checks would
        // prove nothing.
        QVERIFY(label.x() + label.width() > panel.width());
        const QImage withLabel = imageOf(panel);

        // The right frame line and everything right of the inside stay as drawn by the panel.
        const QRect inside = panel.contentsRect();
        for (int y = 0; y < panel.height(); ++y)
            for (int x = inside.right() + 1; x < panel.width(); ++x)
                QCOMPARE(withLabel.pixelColor(x, y), empty.pixelColor(x, y));
        // The text reaches the inside's last column.
        bool reachesEdge = false;
        for (int y = label.y(); y < label.y() + label.height(); ++y)
            reachesEdge = reachesEdge || withLabel.pixelColor(inside.right(), y) != empty.pixelColor(inside.right(), y);
        // Guards against the opposite mistake, a label cut off too early: at least one pixel in
        // the last inner column must have changed.
        QVERIFY(reachesEdge);
    }

    void takesTheParentsColour()
    {
        QWidget panel;
        QPalette palette = panel.palette();
        palette.setColor(QPalette::Window, QColor(200, 190, 180));
        panel.setPalette(palette);
        lv::ShadowLabel label(&panel);
        label.setText(QStringLiteral("ev"));
        const QImage image = imageOf(label);
        // Neither "e" nor "v" reaches below the line, and the shadow lies up and left, so the
        // bottom right corner shows bare background.
        QCOMPARE(image.pixelColor(image.width() - 1, image.height() - 1), QColor(200, 190, 180));
        QCOMPARE(label.focusPolicy(), Qt::NoFocus);
    }
};

QTEST_MAIN(TestShadowLabel)
#include "tst_shadowlabel.moc"
