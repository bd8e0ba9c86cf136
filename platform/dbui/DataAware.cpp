/*
 * Hands failures from data-aware controls to an error display and asks for confirmation before a
 * row is deleted.
 */
#include "DataAware.h"

#include "ui/Application.h"
#include "ui/Dialogs.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace lv {

void reportControlFailure(const std::exception& failure)
{
    // Without an application object the failure is still shown, by a direct call.
    if (auto* app = Application::instance())
        app->handleException(failure);
    else
        showErrorDisplay(failure);
}

bool confirmDeleteRecord(QWidget* parent)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), QStringLiteral("Delete record?"),
                    QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.setObjectName(QStringLiteral("ConfirmDelete"));
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Cancel"));
    // Enter therefore confirms the deletion, while Escape or closing the box counts as Cancel.
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() != QMessageBox::Cancel;
}

} // namespace lv
