// TForm3: the word lookup on a double-click in the note.

#include "AdresU.h"

#include "db/Field.h"
#include "db/Table.h"
#include "ui/HandlerCall.h"
#include "ui/ShadowLabel.h"

namespace {

// Only the ASCII capitals are lowered: Turkish and other letters stay as
// they are, whatever the locale would make of them.
QString asciiLower(QString text)
{
    for (QChar& c : text) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return text;
}

} // namespace

void TForm3::setUpWordLookup()
{
    RxLabel1->setText(QString());
    lv::connectHandler(DBRichEdit1, &lv::DBRichEdit::doubleClicked, this, &TForm3::DBRichEdit1DblClick);
}

void TForm3::DBRichEdit1DblClick()
{
    if (!tbIng->active())
        return;
    // The selection as the double-click left it, not trimmed.
    const QString key = asciiLower(DBRichEdit1->selText());
    if (!tbIng->locate(QStringLiteral("Ing"), key, lv::LocateOption::CaseInsensitive)) {
        RxLabel1->setText(QStringLiteral("..?"));
        return;
    }
    QString meaning = tbIng->fieldByName(QStringLiteral("Tur"))->asString();
    // Only a small ASCII letter is capitalised: "ilaç" shows as "Ilaç", and a
    // meaning that begins with ç, ğ, ı, ö, ş or ü keeps its first letter.
    if (!meaning.isEmpty() && meaning[0] >= u'a' && meaning[0] <= u'z')
        meaning[0] = QChar(meaning[0].unicode() - (u'a' - u'A'));
    RxLabel1->setText(meaning);
}
