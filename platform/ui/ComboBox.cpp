#include "ComboBox.h"

#include "HandlerCall.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

namespace lv {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setMaxVisibleItems(8);
    // Typed text is applied as it stands; it never joins the list.
    setInsertPolicy(QComboBox::NoInsert);
    // Completion would change the text behind the user's back.
    setCompleter(nullptr);
    setFocusPolicy(Qt::StrongFocus);
    connect(lineEdit(), &QLineEdit::textEdited, this, &ComboBox::userEdited);
    connect(this, &QComboBox::activated, this, &ComboBox::userChose);
}

void ComboBox::showPopup()
{
    QComboBox::showPopup();
    QAbstractItemView* list = view();
    QWidget* popup = list->window();
    if (!popup || popup == window())
        return;
    int needed = list->sizeHintForColumn(0);
    if (list->verticalScrollBar()->isVisible())
        needed += list->verticalScrollBar()->width();
    // The frames and margins around the entries, as the popup has them now.
    needed += popup->width() - list->viewport()->width();
    if (needed <= popup->width())
        return;
    QRect place = popup->geometry();
    place.setWidth(needed);
    // Kept on the screen: moved left rather than cut off at the right edge.
    if (const QScreen* screen = popup->screen()) {
        const QRect available = screen->availableGeometry();
        if (place.right() > available.right())
            place.moveRight(available.right());
        if (place.left() < available.left())
            place.moveLeft(available.left());
    }
    popup->setGeometry(place);
}

void ComboBox::focusOutEvent(QFocusEvent* event)
{
    // Qt's box takes a typed text that matches an entry for a choice of that
    // entry when it loses the focus (to a message box, say). That is no choice
    // of the user's: it raises no click and changes no text.
    m_editLosingFocus = true;
    const QString text = currentText();
    const int index = currentIndex();
    {
        const QSignalBlocker block(this);
        QComboBox::focusOutEvent(event);
        if (currentIndex() != index)
            setCurrentIndex(index);
        if (currentText() != text)
            setEditText(text);
    }
    m_editLosingFocus = false;
}

QString ComboBox::text() const
{
    return currentText();
}

void ComboBox::setText(const QString& text)
{
    const QSignalBlocker block(this);
    const int index = findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index >= 0)
        setCurrentIndex(index);
    setEditText(text);
}

void ComboBox::userEdited()
{
    if (callHandler(m_onChange))
        Q_EMIT changed();
}

void ComboBox::userChose(int index)
{
    if (m_editLosingFocus)
        return;
    if (index >= 0 && currentText() != itemText(index))
        setEditText(itemText(index));
    if (!callHandler(m_onClick))
        return;
    Q_EMIT clickedEntry();
    if (callHandler(m_onChange))
        Q_EMIT changed();
}

} // namespace lv
