// TForm3: find in the note. The tool bar's find button opens the modeless
// find dialog; each "Find Next" selects the next occurrence of the find text
// in the note, always forward, and the first step that finds nothing ends the
// pass with a message and closes the dialog.

#include "AdresU.h"

#include "dbui/DBRichEdit.h"
#include "os/CodePage1254.h"
#include "ui/Dialogs.h"
#include "ui/FindDialog.h"
#include "ui/HandlerCall.h"
#include "ui/SpeedButton.h"

void TForm3::connectFindHandlers()
{
    lv::connectHandler(SpeedButton8, &QAbstractButton::clicked, this, &TForm3::SpeedButton8Click);
    lv::connectHandler(FindDialog1, &lv::FindDialog::find, this, &TForm3::FindDialog1Find);
}

void TForm3::SpeedButton8Click()
{
    // The whole-word box would promise what the search does not do.
    FindDialog1->setOptions(FindDialog1->options() | lv::FindDialog::HideWholeWord);
    // An open dialog only comes to the front: its box keeps what the user sees
    // there, and the next step looks for that.
    if (!FindDialog1->isVisible())
        FindDialog1->setFindText(DBRichEdit1->selText().left(lv::FindDialog::maxFindTextLength));
    FindDialog1->execute();
}

void TForm3::FindDialog1Find()
{
    QString wanted = FindDialog1->findText();
    const QString text = DBRichEdit1->plainText();
    // The text after the first SearchOffset characters. Both sides are counted
    // with a paragraph break as CR LF, as the editor's positions are, so the
    // offset stays a position in the editor whatever the note holds.
    QString rest = SearchOffset < text.size() ? text.mid(SearchOffset) : QString();
    if (!FindDialog1->options().testFlag(lv::FindDialog::MatchCase)) {
        wanted = lv::upperCase1254(wanted);
        rest = lv::upperCase1254(rest);
    }
    const qint32 found = wanted.isEmpty() || rest.isEmpty() ? 0 : qint32(rest.indexOf(wanted)) + 1;
    SearchOffset += found;

    if (found != 0) {
        // On another page the editor cannot take the focus; the match is
        // selected all the same and shows when the user comes back.
        if (DBRichEdit1->isVisible() && DBRichEdit1->isEnabled()) {
            activateWindow();
            DBRichEdit1->setFocus(Qt::OtherFocusReason);
        }
        DBRichEdit1->setSelStart(SearchOffset - 1);
        DBRichEdit1->setSelLength(int(wanted.size()));
        ++SearchRounds;
        return;
    }

    // The pass ends; the next step starts again at the beginning of the note.
    const qint32 rounds = SearchRounds;
    SearchRounds = 0;
    SearchOffset = 0;
    lv::showMessage(rounds == 0 ? wanted + QStringLiteral("Sözcük Bulunamadı!") : QStringLiteral("Arama Sona Erdi."));
    FindDialog1->closeDialog();
}
