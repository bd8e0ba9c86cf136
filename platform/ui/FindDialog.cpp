/*
 * Collects a search text and its options in a window that does not block the others; the search
 * itself is left to whoever receives find(). The constructor builds and connects the widgets, then
 * brings them in line with the starting options. From then on the check boxes and radio buttons
 * hold the live choices, while m_options is the source for the three hide flags, so options()
 * joins the two. Closing by Cancel only hides the dialog, which keeps its text and choices for the
 * next execute().
 */
#include "FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lv {

FindDialog::FindDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);
    setWindowModality(Qt::NonModal);

    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("findText"));
    m_text->setMaxLength(maxFindTextLength);
    label->setBuddy(m_text);

    m_wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    m_wholeWord->setObjectName(QStringLiteral("wholeWord"));
    m_matchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    m_matchCase->setObjectName(QStringLiteral("matchCase"));

    m_direction = new QGroupBox(QStringLiteral("Direction"), this);
    m_up = new QRadioButton(QStringLiteral("&Up"), m_direction);
    m_up->setObjectName(QStringLiteral("up"));
    m_down = new QRadioButton(QStringLiteral("&Down"), m_direction);
    m_down->setObjectName(QStringLiteral("down"));
    auto* directionLayout = new QHBoxLayout(m_direction);
    directionLayout->addWidget(m_up);
    directionLayout->addWidget(m_down);

    m_findNext = new QPushButton(QStringLiteral("&Find Next"), this);
    m_findNext->setObjectName(QStringLiteral("findNext"));
    m_findNext->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));

    auto* grid = new QGridLayout(this);
    auto* textRow = new QHBoxLayout;
    textRow->addWidget(label);
    textRow->addWidget(m_text, 1);
    grid->addLayout(textRow, 0, 0, 1, 2);
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(m_wholeWord);
    boxes->addWidget(m_matchCase);
    boxes->addStretch();
    grid->addLayout(boxes, 1, 0);
    grid->addWidget(m_direction, 1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_findNext);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 2, 1);

    connect(m_text, &QLineEdit::textChanged, this, &FindDialog::updateButtons);
    // The text is checked again here, so a click never raises find() with an empty one, whatever
    // the button's state.
    connect(m_findNext, &QPushButton::clicked, this, [this]() {
        if (!findText().isEmpty())
            Q_EMIT find();
    });
    connect(m_cancel, &QPushButton::clicked, this, &FindDialog::closeDialog);

    // Both calls use the widgets, so they come after all of them are made; updateButtons is called
    // by hand because no textChanged has come yet.
    setOptions(m_options);
    updateButtons();
}

QString FindDialog::findText() const
{
    return m_text->text();
}

// Text past maxFindTextLength is cut off, the same limit the field sets for typing.
void FindDialog::setFindText(const QString& text)
{
    m_text->setText(text.left(maxFindTextLength));
}

// Hidden boxes still count: a hidden but checked whole word box yields both HideWholeWord and
// WholeWord.
FindDialog::Options FindDialog::options() const
{
    Options result = m_options & (HideWholeWord | HideMatchCase | HideUpDown);
    if (m_down->isChecked())
        result |= Down;
    if (m_wholeWord->isChecked())
        result |= WholeWord;
    if (m_matchCase->isChecked())
        result |= MatchCase;
    return result;
}

void FindDialog::setOptions(Options options)
{
    m_options = options;
    // Both radio buttons are set because Qt refuses to uncheck the checked one of an exclusive
    // group; without Down, checking Up is what clears it.
    m_down->setChecked(options.testFlag(Down));
    m_up->setChecked(!options.testFlag(Down));
    m_wholeWord->setChecked(options.testFlag(WholeWord));
    m_matchCase->setChecked(options.testFlag(MatchCase));
    applyVisibility();
}

void FindDialog::applyVisibility()
{
    m_wholeWord->setHidden(m_options.testFlag(HideWholeWord));
    m_matchCase->setHidden(m_options.testFlag(HideMatchCase));
    m_direction->setHidden(m_options.testFlag(HideUpDown));
}

// Returns at once, without waiting for the user, so the result says nothing of a choice. On a
// dialog already open it brings the window to the front.
bool FindDialog::execute()
{
    m_options = options();
    show();
    raise();
    activateWindow();
    m_text->setFocus();
    // Selected so that typing replaces the old text.
    m_text->selectAll();
    return true;
}

void FindDialog::closeDialog()
{
    hide();
}

void FindDialog::updateButtons()
{
    // Nothing to look for until there is a text.
    m_findNext->setEnabled(!m_text->text().isEmpty());
}

} // namespace lv
