/*
 * Plays a looping clip of pictures drawn in code, working out the frame from elapsed time and not
 * from a count of timer ticks. A change of clip, activity or frame range goes through restart(),
 * which resets m_clock and rearms the timer. A timeout compares currentFrame() with m_shownFrame,
 * which paintEvent() records, repaints if they differ and calls updateTimer() for the next
 * boundary. Hiding stops the timer but leaves the clock running, so a control shown again picks up
 * the frame that is due.
 */
#include "Animate.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

namespace lv {
namespace {

constexpr QSize findComputerSize(48, 45);
constexpr int findComputerFrames = 8;

void drawComputer(QPainter& p)
{
    const QColor body(192, 192, 192);
    const QColor shade(128, 128, 128);
    p.setPen(QPen(Qt::black, 1));
    // Monitor, screen, stand and base.
    p.setBrush(body);
    // Coordinates end in .5 so that the one-pixel pen covers whole pixels; on whole numbers
    // antialiasing would smear each edge over two.
    p.drawRect(QRectF(11.5, 6.5, 26, 21));
    p.setBrush(QColor(0, 0, 128));
    p.drawRect(QRectF(14.5, 9.5, 20, 14));
    p.setPen(QPen(QColor(0, 255, 255), 1));
    p.drawLine(QPointF(16.5, 12.5), QPointF(24.5, 12.5));
    p.drawLine(QPointF(16.5, 15.5), QPointF(29.5, 15.5));
    p.drawLine(QPointF(16.5, 18.5), QPointF(22.5, 18.5));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(shade);
    p.drawRect(QRectF(21.5, 27.5, 6, 3));
    p.setBrush(body);
    p.drawRect(QRectF(9.5, 30.5, 30, 5));
    p.setPen(QPen(shade, 1));
    p.drawLine(QPointF(28.5, 33.5), QPointF(36.5, 33.5));
}

void drawGlass(QPainter& p, const QPointF& centre)
{
    const qreal radius = 6;
    // The handle leaves the rim down to the right.
    const QPointF rim = centre + QPointF(radius * 0.7071, radius * 0.7071);
    p.setPen(QPen(QColor(96, 48, 0), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(rim, rim + QPointF(6, 6));
    QColor lens(160, 224, 255);
    lens.setAlpha(170);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(lens);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(Qt::white, 1.2));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this
    // glint runs from 100 to 160 degrees, at the upper left of the lens.
    p.drawArc(QRectF(centre.x() - 4, centre.y() - 4, 8, 8), 100 * 16, 60 * 16);
}

QList<QImage> makeFindComputer()
{
    QList<QImage> frames;
    for (int i = 0; i < findComputerFrames; ++i) {
        QImage image(findComputerSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        drawComputer(p);
        // The glass circles over the screen, one eighth of a turn a frame.
        const double angle = 2 * M_PI * i / findComputerFrames;
        // Frame 0 puts the lens at (33.5, 16.5) and frame 2, a quarter turn on, at (24.5, 21.5): y
        // grows downwards, so the glass moves clockwise.
        drawGlass(p, QPointF(24.5 + 9 * std::cos(angle), 16.5 + 5 * std::sin(angle)));
        p.end();
        frames << image;
    }
    return frames;
}

} // namespace

const QList<QImage>& Animate::clipFrames(CommonAvi clip)
{
    // Both lists are built on the first call, whichever clip it asks for, and live until the
    // process ends, so the returned reference stays valid.
    static const QList<QImage> none;
    static const QList<QImage> findComputer = makeFindComputer();
    return clip == aviFindComputer ? findComputer : none;
}

Animate::Animate(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    // The timer fires once and updateTimer() sets it again, because each wait is measured afresh
    // from the clock.
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, [this]() {
        if (currentFrame() != m_shownFrame)
            update();
        updateTimer();
    });
}

Animate::~Animate() = default;

void Animate::setCommonAvi(CommonAvi clip)
{
    m_clip = clip;
    m_frames = clipFrames(clip);
    fitToClip();
    restart();
}

void Animate::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    restart();
}

void Animate::setStartFrame(int frame)
{
    // The upper limit is left to currentFrame(), since a later clip may have more or fewer frames.
    m_startFrame = qMax(1, frame);
    restart();
}

void Animate::setStopFrame(int frame)
{
    m_stopFrame = qMax(0, frame);
    restart();
}

void Animate::setCenter(bool center)
{
    m_center = center;
    update();
}

void Animate::setTransparent(bool transparent)
{
    m_transparent = transparent;
    update();
}

void Animate::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    fitToClip();
}

QSize Animate::frameSize() const
{
    return m_frames.isEmpty() ? QSize() : m_frames.front().size();
}

int Animate::lastFrame() const
{
    const int count = frameCount();
    // With eight frames, a stop frame of 0 or 12 gives 8 and one of 5 gives 5.
    return m_stopFrame == 0 || m_stopFrame > count ? count : m_stopFrame;
}

int Animate::frameAt(qint64 elapsedMs, int interval, int start, int stop)
{
    if (stop < start || interval <= 0)
        return start;
    // With an interval of 125 and a loop from 3 to 5, 500 ms is four whole frames; 4 % 3 is 1, so
    // frame 4 plays.
    const qint64 length = stop - start + 1;
    return start + int((qMax<qint64>(0, elapsedMs) / interval) % length);
}

int Animate::currentFrame() const
{
    if (m_frames.isEmpty())
        return 0;
    const int start = qMin(m_startFrame, frameCount());
    if (!m_active || !m_clock.isValid())
        return start;
    return frameAt(m_clock.elapsed(), m_interval, start, lastFrame());
}

QImage Animate::frame(int number) const
{
    if (number < 1 || number > frameCount())
        return {};
    return m_frames.at(number - 1);
}

QSize Animate::sizeHint() const
{
    return m_frames.isEmpty() ? QSize(48, 45) : frameSize();
}

void Animate::restart()
{
    if (m_active)
        m_clock.start();
    else
        m_clock.invalidate();
    update();
    updateTimer();
}

void Animate::updateTimer()
{
    if (!m_active || !isVisible() || frameCount() < 2) {
        m_timer->stop();
        return;
    }
    // Wake up at the next frame boundary of the clip's own clock.
    const qint64 elapsed = m_clock.elapsed();
    // Measuring from the clock keeps a late timeout from delaying the frames after it: at 300 ms,
    // 50 ms into a 125 ms frame, the wait is 75 ms.
    m_timer->start(int(m_interval - elapsed % m_interval));
}

void Animate::fitToClip()
{
    if (m_autoSize && !m_frames.isEmpty())
        resize(frameSize());
}

void Animate::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_transparent)
        p.fillRect(rect(), palette().color(QPalette::Window));
    // Recorded even if there is no picture to draw, as the timeout handler compares against it to
    // decide on a repaint.
    m_shownFrame = currentFrame();
    const QImage image = frame(m_shownFrame);
    if (image.isNull())
        return;
    QPoint at(0, 0);
    // A control smaller than the clip gets a negative offset, which crops the picture evenly on
    // both sides.
    if (m_center)
        at = QPoint((width() - image.width()) / 2, (height() - image.height()) / 2);
    p.drawImage(at, image);
}

void Animate::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void Animate::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}

} // namespace lv
