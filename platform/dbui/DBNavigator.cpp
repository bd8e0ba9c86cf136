/*
 * Draws a row of ten buttons and turns each press into one call on the data set behind the link. A
 * mouse click goes straight to run(), while btnClick() checks first that the button is enabled.
 * run() performs the action, recomputes the enabled states and then emits clicked. The link's
 * callbacks in the header lead to the same updateButtons(), so moves and edits made elsewhere
 * reach the buttons too. Icons are painted in code from the palette and painted again when the
 * palette or style changes.
 */
#include "DBNavigator.h"

#include "dbui/DataAware.h"

#include "ui/SpeedButton.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

namespace lv {

namespace {

struct ButtonInfo
{
    const char* name;
    const char16_t* hint;
};

// Indexed by the Button value, so the rows must stay in the order of the enum: Delete is 5 and
// takes the row "nbDelete", "Sil". The name becomes the button's object name and the hint its
// tooltip.
constexpr ButtonInfo buttonInfo[DBNavigator::buttonCount] = {
    {"nbFirst", u"İlk"},     {"nbPrior", u"Önceki"},   {"nbNext", u"Sonraki"}, {"nbLast", u"Son"},
    {"nbInsert", u"Yeni"},   {"nbDelete", u"Sil"},     {"nbEdit", u"Düzelt"},  {"nbPost", u"Kaydet"},
    {"nbCancel", u"Vazgeç"}, {"nbRefresh", u"Tazele"},
};

// The buttons' pictures, drawn in the given colour so that a disabled button
// shows its picture greyed.
QPixmap glyph(DBNavigator::Button which, const QColor& colour, qreal ratio)
{
    const int size = 16;
    // The pixmap holds size times ratio device pixels, and setting the ratio on it lets the
    // drawing below keep to 16 by 16 coordinates. At a ratio of 1.5 it is 24 pixels wide, yet x =
    // 8 is still the middle.
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour, 1.5));
    p.setBrush(colour);
    // The tip sits at mid height and the base runs from y 4 to 12. The order of the two x values
    // gives the direction: Prior passes tip 5.5, base 10 and points left; Next passes 10.5, 6 and
    // points right.
    auto triangle = [&](qreal tipX, qreal baseX) {
        QPainterPath path;
        path.moveTo(baseX, 4);
        path.lineTo(tipX, 8);
        path.lineTo(baseX, 12);
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (which) {
    case DBNavigator::First:
        p.drawLine(QPointF(5, 4), QPointF(5, 12));
        triangle(6.5, 11);
        break;
    case DBNavigator::Prior:
        triangle(5.5, 10);
        break;
    case DBNavigator::Next:
        triangle(10.5, 6);
        break;
    case DBNavigator::Last:
        triangle(9.5, 5);
        p.drawLine(QPointF(11, 4), QPointF(11, 12));
        break;
    case DBNavigator::Insert:
        p.drawLine(QPointF(8, 3.5), QPointF(8, 12.5));
        p.drawLine(QPointF(3.5, 8), QPointF(12.5, 8));
        break;
    case DBNavigator::Delete:
        p.drawLine(QPointF(3.5, 8), QPointF(12.5, 8));
        break;
    case DBNavigator::Edit: {
        QPainterPath tip;
        tip.moveTo(3, 13);
        tip.lineTo(4, 10);
        tip.lineTo(11, 3);
        tip.lineTo(13, 5);
        tip.lineTo(6, 12);
        tip.closeSubpath();
        p.setBrush(Qt::NoBrush);
        p.drawPath(tip);
        break;
    }
    case DBNavigator::Post:
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(colour, 2));
        p.drawPolyline(QPolygonF({QPointF(3.5, 8.5), QPointF(6.5, 11.5), QPointF(12.5, 4.5)}));
        break;
    case DBNavigator::Cancel:
        p.setPen(QPen(colour, 2));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case DBNavigator::Refresh: {
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // The arc starts at 30 degrees and spans 300, which leaves a 60 degree gap at the right;
        // the arrowhead sits at its upper end.
        p.drawArc(QRectF(3.5, 3.5, 9, 9), 30 * 16, 300 * 16);
        p.setBrush(colour);
        QPainterPath head;
        head.moveTo(12.5, 2.5);
        head.lineTo(13, 7);
        head.lineTo(8.5, 6);
        head.closeSubpath();
        p.drawPath(head);
        break;
    }
    }
    return pixmap;
}

} // namespace

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent)
{
    for (int i = 0; i < buttonCount; ++i) {
        auto* b = new SpeedButton(this);
        b->setObjectName(QString::fromLatin1(buttonInfo[i].name));
        b->setToolTip(hintFor(Button(i)));
        b->setFocusPolicy(Qt::NoFocus);
        b->setFlat(m_flat);
        const auto which = Button(i);
        // The handler captures a copy of the button's value, since the loop counter is gone by the
        // time of a click.
        connect(b, &QToolButton::clicked, this, [this, which] { run(which); });
        m_buttons[i] = b;
    }
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A null event means "draw the icons now". It must come after the loop, because changeEvent()
    // uses every entry of m_buttons.
    changeEvent(nullptr);
    layoutButtons();
    updateButtons();
}

QString DBNavigator::hintFor(Button which)
{
    return QString::fromUtf16(buttonInfo[which].hint);
}

QSize DBNavigator::sizeHint() const
{
    return QSize(buttonCount * 23, 22);
}

void DBNavigator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

void DBNavigator::layoutButtons()
{
    // The buttons share the width; the pixels left over go to the first ones.
    const int w = width() / buttonCount;
    // At a width of 233, w is 23 and extra is 3, so the first three buttons get 24 pixels and the
    // other seven 23, which fills the width exactly.
    int extra = width() - w * buttonCount;
    int x = 0;
    for (auto* b : m_buttons) {
        const int bw = w + (extra-- > 0 ? 1 : 0);
        b->setGeometry(x, 0, bw, height());
        x += bw;
    }
}

DBNavigator::~DBNavigator() = default;

void DBNavigator::setDataSource(DataSource* source)
{
    m_link.setDataSource(source);
    updateButtons();
}

void DBNavigator::setFlat(bool flat)
{
    m_flat = flat;
    for (auto* b : m_buttons)
        b->setFlat(flat);
}

void DBNavigator::changeEvent(QEvent* event)
{
    // The colours are baked into the pixmaps, so a new palette or style shows only once both icon
    // states are drawn again.
    if (!event || event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        const qreal ratio = devicePixelRatioF();
        const QColor normal = palette().color(QPalette::Active, QPalette::ButtonText);
        const QColor disabled = palette().color(QPalette::Disabled, QPalette::ButtonText);
        for (int i = 0; i < buttonCount; ++i) {
            QIcon icon;
            icon.addPixmap(glyph(Button(i), normal, ratio), QIcon::Normal);
            icon.addPixmap(glyph(Button(i), disabled, ratio), QIcon::Disabled);
            m_buttons[i]->setIcon(icon);
            m_buttons[i]->setIconSize(QSize(16, 16));
        }
    }
    if (event)
        QWidget::changeEvent(event);
}

void DBNavigator::updateButtons()
{
    DataSet* set = m_link.dataSet();
    // Every flag below starts from open, and the short-circuit keeps set from being dereferenced
    // when there is no data set.
    const bool open = set && set->active();
    const bool up = open && !set->bof();
    const bool down = open && !set->eof();
    const bool modify = open && set->canModify();
    const bool editing = open && set->isEditing();
    m_buttons[First]->setEnabled(up);
    m_buttons[Prior]->setEnabled(up);
    m_buttons[Next]->setEnabled(down);
    m_buttons[Last]->setEnabled(down);
    m_buttons[Insert]->setEnabled(modify);
    // Deleting also needs a record, whereas Insert stays enabled on an empty data set.
    m_buttons[Delete]->setEnabled(modify && !set->isEmpty());
    m_buttons[Edit]->setEnabled(modify && !editing);
    m_buttons[Post]->setEnabled(modify && editing);
    m_buttons[Cancel]->setEnabled(modify && editing);
    m_buttons[Refresh]->setEnabled(open);
}

void DBNavigator::btnClick(Button which)
{
    // run() tests only that the data set is active, so a call from code needs this check to
    // respect the finer rules of updateButtons().
    if (m_buttons[which]->isEnabled())
        run(which);
}

void DBNavigator::run(Button which)
{
    DataSet* set = m_link.dataSet();
    if (!set || !set->active())
        return;
    // Exceptions derived from std::exception end here instead of passing through Qt's signal
    // delivery. The buttons are brought up to date before the failure is reported, and clicked is
    // not emitted.
    try {
        switch (which) {
        case First:
            set->first();
            break;
        case Prior:
            set->prior();
            break;
        case Next:
            set->next();
            break;
        case Last:
            set->last();
            break;
        case Insert:
            set->insert();
            break;
        case Delete:
            // A declined question leaves the record alone and emits no clicked; btnClick(Delete)
            // asks in the same way.
            if (m_confirmDelete && !confirmDeleteRecord(this))
                return;
            set->deleteRecord();
            break;
        case Edit:
            set->edit();
            break;
        case Post:
            set->post();
            break;
        case Cancel:
            set->cancel();
            break;
        case Refresh:
            set->refresh();
            break;
        }
    } catch (const std::exception& failure) {
        updateButtons();
        reportControlFailure(failure);
        return;
    }
    // Updating first lets handlers of clicked find the buttons already matching the new state.
    updateButtons();
    Q_EMIT clicked(which);
}

} // namespace lv
