// TForm3: the note tool bar's editing commands (cut, copy, paste, undo, clear,
// select all) and the printing of the note.

#include "AdresU.h"

#include "db/Query.h"
#include "dbui/DBRichEdit.h"
#include "os/Exception.h"
#include "ui/CommonDialogs.h"
#include "ui/Dialogs.h"
#include "ui/HandlerCall.h"
#include "ui/SpeedButton.h"

#include <QPrinter>

void TForm3::setUpNoteCommands()
{
    // The staging editor has the window's font, which plain text takes in it.
    RichEdit1->setDefaultFont(font(), lv::rtf::DefaultCharset);

    auto onClick = [this](lv::SpeedButton* button, void (TForm3::*handler)()) {
        lv::connectHandler(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(SpeedButton23, &TForm3::SpeedButton23Click);
    onClick(SpeedButton24, &TForm3::SpeedButton24Click);
    onClick(SpeedButton90, &TForm3::SpeedButton90Click);
    onClick(SpeedButton25, &TForm3::SpeedButton25Click);
    onClick(SpeedButton26, &TForm3::SpeedButton26Click);
    onClick(SpeedButton27, &TForm3::SpeedButton27Click);
    onClick(SpeedButton28, &TForm3::SpeedButton28Click);
    onClick(SpeedButton79, &TForm3::SpeedButton79Click);
    onClick(SpeedButton97, &TForm3::SpeedButton97Click);
}

void TForm3::SpeedButton25Click()
{
    // The note editor begins edit state itself before it cuts.
    DBRichEdit1->cutToClipboard();
}

void TForm3::SpeedButton26Click()
{
    DBRichEdit1->copyToClipboard();
}

void TForm3::SpeedButton27Click()
{
    Query1->edit();
    // The text alone: it takes the format of the insertion point.
    DBRichEdit1->pastePlainFromClipboard();
}

void TForm3::SpeedButton28Click()
{
    // The speed button took no focus, so the focus widget is the control the
    // user was in: only a rich-text edit takes the undo.
    if (auto* edit = qobject_cast<lv::RichEdit*>(focusWidget()))
        edit->undo();
}

void TForm3::SpeedButton79Click()
{
    Query1->edit();
    // An editor bound to no field goes on refusing changes.
    if (!DBRichEdit1->isReadOnly())
        DBRichEdit1->clear();
}

void TForm3::SpeedButton97Click()
{
    Query1->edit();
    DBRichEdit1->selectAll();
}

void TForm3::SpeedButton90Click()
{
    if (lv::messageDlg(QStringLiteral("Print to text?"), lv::MsgDlgType::Confirmation,
                       lv::MsgDlgBtn::Yes | lv::MsgDlgBtn::No) != lv::mrYes)
        return;
    QPrinter* printer = lv::printer();
    if (!PrintDialog1->execute(printer, this))
        return;
    if (!DBRichEdit1->print(printer, QString())) {
        const QString target = printer->outputFileName().isEmpty() ? printer->printerName() : printer->outputFileName();
        throw lv::EPrinter(QStringLiteral("Cannot print on %1").arg(target));
    }
}
