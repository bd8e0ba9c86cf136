#pragma once

// The main window over a temporary alias folder whose notes table holds the
// given bodies, for tests of the note tool bar's commands.

#include "BankFixture.h"
#include "MainWindow.h"
#include "ModalAnswer.h"

#include "knowledge_bank/AdresU.h"

#include "db/Query.h"
#include "dbui/DBRichEdit.h"
#include "ui/Application.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include <memory>

namespace lvtest {

class NoteWindow
{
public:
    // One note per body, topics "Konu 1", "Konu 2"...; a null body stores NULL.
    explicit NoteWindow(const QStringList& bodies) : bank(QStringList())
    {
        QVariantList answers;
        for (const QString& body : bodies)
            answers << (body.isNull() ? QVariant() : QVariant(body));
        bank.addBodies(answers);
        app.setTitle(QStringLiteral("My Lorvessa"));
        editor = form.open(lvfixture::MainWindow::Wait::Active)->DBRichEdit1;
    }

    void select(int start, int length)
    {
        editor->setSelStart(start);
        editor->setSelLength(length);
    }

    // The stored Answer of note n as the table file holds it.
    QString stored(int n) { return bank.text(QStringLiteral("SELECT Answer FROM notbook WHERE rowid = %1").arg(n)); }
    int storedCount() { return bank.text(QStringLiteral("SELECT count(*) FROM notbook")).toInt(); }

    // Reopens the notes query on another statement.
    void runStatement(const QString& sql)
    {
        form->Query1->close();
        form->Query1->sql().clear();
        form->Query1->sql().add(sql);
        form->Query1->open();
    }

    // Gives a control the focus and waits until it has it.
    static bool focus(QWidget* widget)
    {
        // A dialog that has just closed may have left the window inactive.
        QWidget* window = widget->window();
        if (!window->isActiveWindow()) {
            window->activateWindow();
            if (!QTest::qWaitForWindowActive(window))
                return false;
        }
        widget->setFocus(Qt::OtherFocusReason);
        return QTest::qWaitFor([widget]() { return widget->hasFocus(); }, 5000);
    }

    static void setClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }
    static QString clipboardText() { return QGuiApplication::clipboard()->text(); }
    static bool clipboardHasRtf()
    {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        return data && data->hasFormat(QStringLiteral("text/rtf"));
    }

    Bank bank;
    lv::Application app;
    lvfixture::MainWindow form;
    lv::DBRichEdit* editor = nullptr;
};

} // namespace lvtest
