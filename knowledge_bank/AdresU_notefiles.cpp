// TForm3: a file into an empty note and the note into a file. Both go through
// the staging editor RichEdit1, which lies out of sight behind the note
// editor, and through the clipboard, so that a file's formatting reaches the
// note as a paste does and the note is written as the staging editor writes it.

#include "AdresU.h"

#include "dbui/DBRichEdit.h"
#include "ui/CommonDialogs.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace {

// The whole selection goes to the clipboard; an empty one empties it, so
// that what was there before is not taken for the selection.
void copySelection(lv::RichEdit* edit)
{
    if (edit->textCursor().hasSelection())
        edit->copyToClipboard();
    else
        QGuiApplication::clipboard()->clear();
}

bool clipboardHoldsText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

} // namespace

void TForm3::SpeedButton23Click()
{
    // A lone paragraph break is text too: only an empty note takes a file.
    if (DBRichEdit1->textLength() > 0) {
        QApplication::beep();
        lv::showMessage(QStringLiteral("Lütfen Önce Yeni bir Kayıt Açınız !"));
        return;
    }
    if (!OpenDialog1->execute(this))
        return;
    // Rich text when the file is rich text, plain text in the staging
    // editor's font otherwise.
    RichEdit1->loadFromFile(OpenDialog1->fileName());
    RichEdit1->selectAll();
    copySelection(RichEdit1);
    // The note editor begins edit state itself; one that cannot be changed
    // takes nothing.
    if (clipboardHoldsText())
        DBRichEdit1->pasteFromClipboard();
    // The control's own flag only: the binding's mark stays, so the next post
    // stores the loaded body.
    DBRichEdit1->setModified(false);
    DBRichEdit1->setSelStart(0);
}

void TForm3::SpeedButton24Click()
{
    if (DBRichEdit1->textLength() == 0) {
        QApplication::beep();
        lv::showMessage(QStringLiteral("Sayfa Boş !"));
        return;
    }
    DBRichEdit1->selectAll();
    copySelection(DBRichEdit1);
    DBRichEdit1->setSelStart(0);
    if (clipboardHoldsText()) {
        RichEdit1->selectAll();
        RichEdit1->pasteFromClipboard();
    }
    // Rich text whatever the name or the filter chosen.
    if (savedialog1->execute(this))
        RichEdit1->saveToFile(savedialog1->fileName());
    DBRichEdit1->setModified(false);
}
