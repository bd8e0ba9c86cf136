// TForm3: the query page, with the field search and the free SQL statement.

#include "AdresU.h"

#include "db/Query.h"
#include "db/StatementGuard.h"
#include "ui/Anchors.h"
#include "ui/CommonDialogs.h"
#include "ui/Dialogs.h"
#include "ui/HandlerCall.h"
#include "ui/RadioGroup.h"
#include "ui/SpeedButton.h"
#include "ui/StatementMemo.h"
#include "ui/ThemeGlyph.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>

namespace {

const QString allNotesStatement = QStringLiteral("select * from notbook");
// The free statement runs this many of the box's display lines, no more.
const int statementLines = 6;

// The page is as wide as its page control, which the window opens 204 wide;
// the controls keep their distances to its right edge from there.
const QSize queryPageDesignSize(204, 245);

// A glyph of the desktop's theme, else our own picture.
QPixmap glyph(const char* themeName, const QString& own, int side, int numGlyphs)
{
    return lv::themeGlyph(QLatin1String(themeName), QPixmap(own), side, numGlyphs);
}

} // namespace

QColor TForm3::foundRowsColor()
{
    // 0xFFE8E8 in the stored blue-green-red order.
    return QColor(232, 232, 255);
}

QColor TForm3::editorColor() const
{
    return DBRichEdit1->palette().color(QPalette::Base);
}

void TForm3::setEditorColor(const QColor& color)
{
    QPalette p = DBRichEdit1->palette();
    p.setColor(QPalette::Base, color);
    DBRichEdit1->setPalette(p);
}

void TForm3::setUpQueryPage()
{
    RadioGroup1->setItemIndex(0);
    // The labels size themselves to their captions in the font at hand.
    for (QLabel* label : {Label18, Label19})
        label->resize(label->sizeHint().expandedTo(label->size()));
    // The box starts with one empty line: its text is a single line break.
    Memo3->setMaxLength(lv::StatementMemo::DefaultMaxLength);
    Memo3->setText(QStringLiteral("\n"));

    // The note tool bar's pictures serve here too.
    SpeedButton1->setGlyph(glyph("edit-find", QStringLiteral(":/images/panel3/find.png"), 16, 1), 1);
    SpeedButton11->setGlyph(glyph("document-open", QStringLiteral(":/images/panel3/open.png"), 16, 2), 2);
    SpeedButton12->setGlyph(glyph("document-save", QStringLiteral(":/images/panel3/save.png"), 16, 2), 2);
    SpeedButton13->setGlyph(glyph("edit-clear", QStringLiteral(":/images/panel3/clear.png"), 16, 2), 2);
    SpeedButton10->setGlyph(glyph("system-run", QStringLiteral(":/images/querypage/run.png"), 16, 2), 2);
    SpeedButton6->setGlyph(glyph("view-refresh", QStringLiteral(":/images/querypage/refresh.png"), 18, 2), 2);

    // Every control but the two labels follows the page's width.
    const lv::Anchors stretch = lv::Anchor::Left | lv::Anchor::Top | lv::Anchor::Right;
    for (QWidget* control :
         std::initializer_list<QWidget*>{Edit2, RadioGroup1, SpeedButton1, Panel7, Memo3, SpeedButton10, SpeedButton6})
        lv::setAnchors(control, control->geometry(), queryPageDesignSize, stretch);
    // Word box, search field (its selected item), statement box. The items
    // go in one by one after the word box; the statement box stays where the
    // layout put it, right after the word box.
    QWidget* previous = Edit2;
    for (int i = 0; i < RadioGroup1->items().size(); ++i) {
        QWidget::setTabOrder(previous, RadioGroup1->button(i));
        previous = RadioGroup1->button(i);
    }

    const auto bind = [this](lv::SpeedButton* button, void (TForm3::*handler)()) {
        lv::connectHandler(button, &QAbstractButton::clicked, this, handler);
    };
    bind(SpeedButton1, &TForm3::SpeedButton1Click);
    bind(SpeedButton10, &TForm3::SpeedButton10Click);
    bind(SpeedButton11, &TForm3::SpeedButton11Click);
    bind(SpeedButton12, &TForm3::SpeedButton12Click);
    bind(SpeedButton13, &TForm3::SpeedButton13Click);
    bind(SpeedButton6, &TForm3::SpeedButton6Click);
}

void TForm3::showSearchResult()
{
    if (Query1->recordCount() >= 1)
        setEditorColor(foundRowsColor());
    else
        lv::messageDlg(QStringLiteral("Aradığınız Kayıt Bulunamadı !"), lv::MsgDlgType::Information, lv::MsgDlgBtn::OK);
}

void TForm3::SpeedButton1Click()
{
    // The word as typed: blanks count, nothing is trimmed.
    const QString word = Edit2->text();
    if (word.isEmpty()) {
        lv::messageDlg(QStringLiteral("Lütfen Aradığınız Sözcüğü Giriniz !"), lv::MsgDlgType::Warning,
                       lv::MsgDlgBtn::OK);
        return;
    }
    // Closing the notes query would drop a pending change without a word;
    // it is settled first, and a note that cannot be posted stops the search.
    if (!settleNotes())
        return;
    Query1->close();
    Query1->sql().clear();
    // The word reaches the engine only as a bound value, so quotes, colons and
    // semicolons are plain characters of it; % and _ keep their LIKE meaning.
    switch (RadioGroup1->itemIndex()) {
    case 0:
        Query1->sql().add(QStringLiteral("select * from notbook where Category = :word"));
        break;
    case 1:
        Query1->sql().add(QStringLiteral("select * from notbook where Question like '%' || :word || '%'"));
        break;
    default:
        // The stored body is rich-text source: the search sees its codes too.
        Query1->sql().add(QStringLiteral("select * from notbook where Answer like '%' || :word || '%'"));
        break;
    }
    Query1->clearParamValues();
    Query1->setParamValue(QStringLiteral("word"), word);
    Query1->open();
    showSearchResult();
}

void TForm3::SpeedButton10Click()
{
    if (Memo3->lineCount() == 0)
        return;
    // Outside the guard: a note that cannot be posted shows its own failure.
    if (!settleNotes())
        return;
    try {
        Query1->close();
        Query1->sql().clear();
        for (int i = 0; i < statementLines; ++i)
            Query1->sql().add(Memo3->line(i));
        // A value bound by an earlier field search must not answer a
        // parameter of the user's statement.
        Query1->clearParamValues();
        Query1->open();
        // A result must carry what the note's controls show.
        for (const QString& name : {QStringLiteral("Category"), QStringLiteral("Question"), QStringLiteral("Answer")})
            Query1->fieldByName(name);
        showSearchResult();
    } catch (const lv::EResultTooLarge& e) {
        // The statement may be sound; what stopped it is its size, and the user is told so.
        lv::messageDlg(e.message() + QLatin1Char('.'), lv::MsgDlgType::Warning, lv::MsgDlgBtn::OK);
    } catch (...) {
        lv::messageDlg(QStringLiteral("SQL Cümleniz Hatalı !"), lv::MsgDlgType::Warning, lv::MsgDlgBtn::OK);
    }
}

void TForm3::SpeedButton11Click()
{
    if (OpenDialog1->execute(this))
        Memo3->loadFromFile(OpenDialog1->fileName());
}

void TForm3::SpeedButton12Click()
{
    if (savedialog1->execute(this))
        Memo3->saveToFile(savedialog1->fileName());
}

void TForm3::SpeedButton13Click()
{
    Memo3->setText(QString());
}

void TForm3::SpeedButton6Click()
{
    if (!settleNotes())
        return;
    Query1->close();
    Query1->sql().clear();
    Query1->sql().add(allNotesStatement);
    Query1->open();
    setEditorColor(QApplication::palette(DBRichEdit1).color(QPalette::Base));
}
