#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QWidget>

class QTimer;

namespace lv {

// An animation control that plays one of the stock clips, frames
// startFrame() to stopFrame() (1-based) over and over while it is active.
//
// The clip runs on its own clock from the moment it becomes active, shown or
// not: currentFrame() always tells the frame that is playing. Only a shown
// control wakes up to repaint, so a hidden one costs nothing.
class Animate : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(CommonAvi commonAvi READ commonAvi WRITE setCommonAvi)
    Q_PROPERTY(bool active READ active WRITE setActive)
    Q_PROPERTY(int startFrame READ startFrame WRITE setStartFrame)
    Q_PROPERTY(int stopFrame READ stopFrame WRITE setStopFrame)
    Q_PROPERTY(bool center READ center WRITE setCenter)
    Q_PROPERTY(bool transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)

public:
    // The stock clips. aviFindComputer: a magnifying glass searching over a
    // computer, eight frames.
    enum CommonAvi { aviNone, aviFindComputer };
    Q_ENUM(CommonAvi)

    explicit Animate(QWidget* parent = nullptr);
    ~Animate() override;

    CommonAvi commonAvi() const { return m_clip; }
    void setCommonAvi(CommonAvi clip);
    bool active() const { return m_active; }
    void setActive(bool active);
    int startFrame() const { return m_startFrame; }
    void setStartFrame(int frame);
    int stopFrame() const { return m_stopFrame; }
    void setStopFrame(int frame);
    bool center() const { return m_center; }
    void setCenter(bool center);
    bool transparent() const { return m_transparent; }
    void setTransparent(bool transparent);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);

    int frameCount() const { return int(m_frames.size()); }
    QSize frameSize() const;
    // Milliseconds that one frame shows.
    int frameInterval() const { return m_interval; }
    // The frame that plays now (1-based); startFrame() while inactive, 0 without a clip.
    int currentFrame() const;
    // The frame that plays `elapsedMs` after the start of the loop from `start` to `stop`.
    static int frameAt(qint64 elapsedMs, int interval, int start, int stop);
    // A picture of the clip, 1-based; null outside the clip.
    QImage frame(int number) const;

    QSize sizeHint() const override;

    // The stock clips' frames, drawn once per process.
    static const QList<QImage>& clipFrames(CommonAvi clip);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void restart();
    void updateTimer();
    void fitToClip();
    int lastFrame() const;

    CommonAvi m_clip = aviNone;
    QList<QImage> m_frames;
    bool m_active = false;
    int m_startFrame = 1;
    int m_stopFrame = 0; // 0: the clip's last frame
    bool m_center = true;
    bool m_transparent = true;
    bool m_autoSize = true;
    int m_interval = 125;
    QElapsedTimer m_clock;
    QTimer* m_timer;
    int m_shownFrame = 0;
};

} // namespace lv
