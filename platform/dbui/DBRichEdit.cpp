#include "DBRichEdit.h"

namespace lv {

DBRichEdit::DBRichEdit(QWidget* parent) : QTextEdit(parent)
{
    setHideSelection(true);
}

void DBRichEdit::setHideSelection(bool hide)
{
    m_hideSelection = hide;
    QPalette p = palette();
    if (hide) {
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Inactive, QPalette::Base));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Inactive, QPalette::Text));
    } else {
        p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    }
    setPalette(p);
}

} // namespace lv
