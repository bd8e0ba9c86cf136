/*
 * Keeps icons in the order added and renders them at one fixed size.
 */
#include "ImageList.h"

namespace lv {

ImageList::ImageList(QSize imageSize, QObject* parent) : QObject(parent), m_size(imageSize) {}

int ImageList::add(const QIcon& icon)
{
    m_icons << icon;
    return int(m_icons.size()) - 1;
}

QPixmap ImageList::pixmap(int index) const
{
    // An index out of range gives a null pixmap.
    return m_icons.value(index).pixmap(m_size);
}

} // namespace lv
