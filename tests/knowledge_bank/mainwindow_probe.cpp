// The program's start-up with its real creation list, for tests that need the
// process boundary: it answers the start-up error box and reports on standard
// output what it showed, which data sets of the main window are open, and the
// exit code. A main window that was created closes itself once the loop runs.

#include "knowledge_bank/AdresU.h"
#include "app/CreationList.h"

#include "db/DataSet.h"
#include "ui/Application.h"
#include "ui/ComponentReference.h"

#include "ModalAnswer.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

void say(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    [[maybe_unused]] const ssize_t written =
        ::write(STDOUT_FILENO, bytes.constData(), static_cast<size_t>(bytes.size()));
}

void answerErrorBox()
{
    lvtest::whenModal([](QWidget* modal) {
        say(QStringLiteral("box.title=%1").arg(modal->windowTitle()));
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            say(QStringLiteral("box.text=%1").arg(box->text().replace(QLatin1Char('\n'), QStringLiteral("\\n"))));
        if (auto* ok = lvtest::findButton(modal, QStringLiteral("OK")))
            ok->click();
    });
}

} // namespace

int main(int argc, char** argv)
{
    CreationList list = creationList();
    const auto createMain = list.front().create;
    list.front().create = [createMain](lv::Application& app) {
        answerErrorBox();
        createMain(app);
        QStringList open;
        for (const char* name : {"Query1", "tbIng", "Table1", "tburltext", "Qetiket", "tbtemp"})
            if (auto* set = Form3->findChild<lv::DataSet*>(QString::fromLatin1(name)); set && set->active())
                open << QString::fromLatin1(name);
        say(QStringLiteral("open=%1").arg(open.join(QLatin1Char(','))));
        QTimer::singleShot(0, Form3, []() { Form3->close(); });
    };
    // Once the last window stands: every window's name, and whether a
    // reference by that name finds it.
    const auto createLast = list.back().create;
    list.back().create = [createLast](lv::Application& app) {
        createLast(app);
        QStringList names;
        for (QWidget* w : app.ownedWindows())
            names << w->objectName() + (lv::findForm(w->objectName()) == w ? QString() : QStringLiteral("(unfound)"));
        say(QStringLiteral("windows=%1").arg(names.join(QLatin1Char(','))));
        const QImage program = QApplication::windowIcon().pixmap(QSize(256, 256)).toImage();
        const bool same = !program.isNull() && program == Form3->windowIcon().pixmap(QSize(256, 256)).toImage();
        say(QStringLiteral("icon=%1x%2 %3")
                .arg(program.width())
                .arg(program.height())
                .arg(same ? u"main window's"_s : u"other"_s));
    };
    const int code = runStartup(argc, argv, list);
    say(QStringLiteral("exit %1").arg(code));
    return code;
}
