#pragma once

#include <QWidget>

namespace lv {

// A panel with the classic bevels. Its border lies outside the client area
// (contentsRect()); the bevels are drawn inside it. A click on the panel's own
// background, not on a child nor on its border, emits clicked().
class Panel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(Bevel bevelInner READ bevelInner WRITE setBevelInner)
    Q_PROPERTY(Bevel bevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(BorderStyle borderStyle READ borderStyle WRITE setBorderStyle)
public:
    enum Bevel { bvNone, bvLowered, bvRaised };
    Q_ENUM(Bevel)
    enum BorderStyle { bsNone, bsSingle };
    Q_ENUM(BorderStyle)

    explicit Panel(QWidget* parent = nullptr);

    Bevel bevelInner() const { return m_bevelInner; }
    void setBevelInner(Bevel bevel);
    Bevel bevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(Bevel bevel);
    BorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(BorderStyle style);

    int borderWidth() const { return m_borderStyle == bsSingle ? 2 : 0; }
    // The client area less the bevels: where a child that fills the panel goes.
    QRect alignRect() const;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool isBareBackground(const QPoint& pos) const;

    Bevel m_bevelInner = bvNone;
    Bevel m_bevelOuter = bvRaised;
    BorderStyle m_borderStyle = bsNone;
    bool m_pressed = false;
};

} // namespace lv
