#include "DBNavigator.h"

#include "ui/SpeedButton.h"

#include <QIcon>
#include <QResizeEvent>

namespace lv {

namespace {

const char* const buttonNames[DBNavigator::buttonCount] = {"First",  "Prior", "Next", "Last",   "Insert",
                                                           "Delete", "Edit",  "Post", "Cancel", "Refresh"};

const char* const themeIcons[DBNavigator::buttonCount] = {
    "go-first",    "go-previous",   "go-next",        "go-last",      "list-add",
    "list-remove", "document-edit", "emblem-default", "process-stop", "view-refresh"};

} // namespace

QString DBNavigator::hintFor(Button which)
{
    static const QString hints[buttonCount] = {
        QStringLiteral("İlk"),    QStringLiteral("Önceki"), QStringLiteral("Sonraki"), QStringLiteral("Son"),
        QStringLiteral("Yeni"),   QStringLiteral("Sil"),    QStringLiteral("Düzelt"),  QStringLiteral("Kaydet"),
        QStringLiteral("Vazgeç"), QStringLiteral("Tazele")};
    return hints[which];
}

DBNavigator::DBNavigator(QWidget* parent) : QWidget(parent)
{
    for (int i = 0; i < buttonCount; ++i) {
        auto* b = new SpeedButton(this);
        b->setObjectName(QStringLiteral("nb") + QLatin1String(buttonNames[i]));
        b->setToolTip(hintFor(Button(i)));
        b->setIcon(QIcon::fromTheme(QLatin1String(themeIcons[i])));
        b->setFlat(m_flat);
        m_buttons[i] = b;
    }
    layoutButtons();
}

void DBNavigator::setFlat(bool flat)
{
    m_flat = flat;
    for (auto* b : m_buttons)
        b->setFlat(flat);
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
    int extra = width() - w * buttonCount;
    int x = 0;
    for (auto* b : m_buttons) {
        const int bw = w + (extra-- > 0 ? 1 : 0);
        b->setGeometry(x, 0, bw, height());
        x += bw;
    }
}

} // namespace lv
