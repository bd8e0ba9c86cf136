#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QSize>

namespace lv {

// A numbered list of equally sized images that tool bars take their button
// pictures from.
class ImageList : public QObject
{
    Q_OBJECT

public:
    explicit ImageList(QSize imageSize, QObject* parent = nullptr);

    QSize imageSize() const { return m_size; }
    int count() const { return int(m_icons.size()); }
    int add(const QIcon& icon);
    QIcon icon(int index) const { return m_icons.value(index); }
    QPixmap pixmap(int index) const;

private:
    QSize m_size;
    QList<QIcon> m_icons;
};

} // namespace lv
