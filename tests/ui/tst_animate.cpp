/*
 * Checks an animated clip widget from the inside out: first the stored frames, then the plain
 * calculation from elapsed time to frame number, then live widgets that are sized, painted, shown
 * and hidden. The frame calculation takes its time as an argument, so its table needs no waiting,
 * while the later tests run against the real clock. Each test builds its own widgets and shares no
 * state with the others.
 */
#include "ui/Animate.h"

#include <QSet>
#include <QTest>
#include <QTimer>

using lv::Animate;

class TestAnimate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findComputerClip()
    {
        const QList<QImage>& frames = Animate::clipFrames(Animate::aviFindComputer);
        QCOMPARE(frames.size(), 8);
        // A set drops duplicates, so a size of 8 at the end proves that no two frames hold the
        // same pixels.
        QSet<QByteArray> distinct;
        for (const QImage& frame : frames) {
            QCOMPARE(frame.size(), QSize(48, 45));
            QVERIFY(frame.hasAlphaChannel());
            // The background is see-through, the picture is not.
            QCOMPARE(qAlpha(frame.pixel(0, 0)), 0);
            // The last pixel of a 48 by 45 frame, opposite the corner above.
            QCOMPARE(qAlpha(frame.pixel(47, 44)), 0);
            QCOMPARE(qAlpha(frame.pixel(12, 20)), 255);
            distinct.insert(QByteArray(reinterpret_cast<const char*>(frame.constBits()), int(frame.sizeInBytes())));
        }
        // Every frame moves the picture on.
        QCOMPARE(distinct.size(), 8);
        QVERIFY(Animate::clipFrames(Animate::aviNone).isEmpty());
    }

    void frameAt_data()
    {
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("stop");
        QTest::addColumn<int>("frame");
        QTest::newRow("start") << qint64(0) << 1 << 8 << 1;
        QTest::newRow("end of the first frame") << qint64(124) << 1 << 8 << 1;
        // 124 / 125 gives 0 whole steps and stays on frame 1; 125 / 125 gives 1 step and moves to
        // frame 2.
        QTest::newRow("second frame") << qint64(125) << 1 << 8 << 2;
        QTest::newRow("last frame") << qint64(7 * 125) << 1 << 8 << 8;
        // One round lasts 8 * 125 = 1000 ms, after which the count starts over.
        QTest::newRow("again from the first") << qint64(8 * 125) << 1 << 8 << 1;
        // 1000003 steps have passed. 1000000 is a multiple of 8, so 3 steps remain and 1 + 3 = 4.
        QTest::newRow("a long time later") << qint64(1000000 * 125 + 3 * 125) << 1 << 8 << 4;
        // Frames 3 to 5 make a round of three, so three steps lead back to frame 3.
        QTest::newRow("part of the clip") << qint64(3 * 125) << 3 << 5 << 3;
        QTest::newRow("one frame") << qint64(5000) << 2 << 2 << 2;
    }
    void frameAt()
    {
        QFETCH(qint64, elapsed);
        QFETCH(int, start);
        QFETCH(int, stop);
        QFETCH(int, frame);
        QCOMPARE(Animate::frameAt(elapsed, 125, start, stop), frame);
    }

    void sizedToTheClip()
    {
        Animate animate;
        animate.resize(100, 100);
        animate.setCommonAvi(Animate::aviFindComputer);
        QCOMPARE(animate.size(), QSize(48, 45));
        QCOMPARE(animate.frameCount(), 8);
        Animate fixed;
        // Comes before the clip is chosen, because choosing it is what resizes the widget above
        // from 100 by 100 to 48 by 45.
        fixed.setAutoSize(false);
        fixed.resize(100, 100);
        fixed.setCommonAvi(Animate::aviFindComputer);
        QCOMPARE(fixed.size(), QSize(100, 100));
    }

    void inactiveShowsTheStartFrame()
    {
        Animate animate;
        animate.setCommonAvi(Animate::aviFindComputer);
        animate.setStartFrame(3);
        QCOMPARE(animate.currentFrame(), 3);
        // Longer than two steps of 125 ms, so a clip that ran by mistake would have left frame 3.
        QTest::qWait(300);
        QCOMPARE(animate.currentFrame(), 3);
    }

    void centredAndTransparent()
    {
        QWidget parent;
        parent.setAutoFillBackground(true);
        QPalette pal = parent.palette();
        pal.setColor(QPalette::Window, Qt::red);
        parent.setPalette(pal);
        parent.resize(80, 80);
        auto* animate = new Animate(&parent);
        animate->setAutoSize(false);
        animate->setCommonAvi(Animate::aviFindComputer);
        animate->setGeometry(0, 0, 80, 80);
        const QImage shown = parent.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The parent shows through around and inside the picture.
        QCOMPARE(QColor(shown.pixel(1, 1)), QColor(Qt::red));
        // The picture starts at (80 - 48) / 2 = 16 and (80 - 45) / 2 = 17, rounded down. Its own
        // corner is see-through, so the red of the parent must appear there.
        QCOMPARE(QColor(shown.pixel(16 + 0, 17 + 0)), QColor(Qt::red));
        // The first frame, drawn in the middle.
        const QImage first = animate->frame(1);
        QCOMPARE(QColor(shown.pixel(16 + 12, 17 + 20)), QColor(first.pixel(12, 20)));
    }

    void repaintsOnlyWhileShown()
    {
        Animate animate;
        animate.setCommonAvi(Animate::aviFindComputer);
        animate.setActive(true);
        auto* timer = animate.findChild<QTimer*>();
        QVERIFY(timer);
        // Being active is not enough: the timer waits until the widget is shown as well.
        QVERIFY(!timer->isActive());
        animate.show();
        QVERIFY(QTest::qWaitForWindowExposed(&animate));
        QVERIFY(timer->isActive());
        animate.hide();
        QVERIFY(!timer->isActive());
        animate.show();
        animate.setActive(false);
        QVERIFY(!timer->isActive());
    }

    // The repaint timer rests while the widget is hidden, so the current frame has to move on
    // without it.
    void loopsWithoutEndAlsoHidden()
    {
        Animate animate;
        animate.setCommonAvi(Animate::aviFindComputer);
        animate.setStartFrame(1);
        animate.setStopFrame(8);
        animate.setActive(true);
        QVERIFY(!animate.isVisible());
        // Follow the clip until it has come round to its first frame twice.
        QList<int> seen{animate.currentFrame()};
        int wraps = 0;
        const bool done = QTest::qWaitFor(
            [&]() {
                const int frame = animate.currentFrame();
                if (frame != seen.last()) {
                    // A lower number than the last one counts as a new round. Polling may miss a
                    // frame, so a step from 7 to 2 counts just like one from 8 to 1.
                    if (frame < seen.last())
                        ++wraps;
                    seen << frame;
                }
                return wraps >= 2;
            },
            20000);
        QVERIFY2(done, qPrintable(QString::number(seen.size())));
        for (int frame : seen)
            QVERIFY(frame >= 1 && frame <= 8);
        // The stop frame belongs to the round and is not skipped.
        QVERIFY(seen.contains(8));
    }
};

QTEST_MAIN(TestAnimate)
#include "tst_animate.moc"
