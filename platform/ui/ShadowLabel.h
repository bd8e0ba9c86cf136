#pragma once

#include <QList>
#include <QString>
#include <QWidget>

namespace lv {

// A one-line caption drawn with a shadow of ShadowSize pixels up and to the
// left of the text, in the palette's button-highlight colour (Light). The
// label is as wide as its caption (it resizes itself whenever the caption
// or the font changes, keeping its top-left corner), never wraps, and
// paints its whole rectangle in its parent's colour. What lies beyond the
// parent's edge is cut off; for a framed parent, beyond the inside of the frame.
//
// An ampersand in the caption is not drawn and underlines the character
// after it; two ampersands draw one. The underlined letter is no shortcut.
// Line breaks in the caption start new lines.
class ShadowLabel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    static constexpr int ShadowSize = 1;

    // One line of a caption as drawn: its characters without the accelerator
    // ampersands, and the positions (in `text`) of the underlined characters.
    struct DisplayText
    {
        QString text;
        QList<int> underlined;
        bool operator==(const DisplayText&) const = default;
    };
    static DisplayText displayText(QStringView captionLine);

    explicit ShadowLabel(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QList<DisplayText> lines() const;
    void adjustToText();

    QString m_text;
};

} // namespace lv
