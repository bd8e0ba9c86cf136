// The program's start-up with its real creation list, for tests that need the
// process boundary: it answers the start-up error box and reports on standard
// output what it showed, which data sets of the main window are open, and the
// exit code. A main window that was created closes itself once the loop runs.

#include "knowledge_bank/AdresU.h"
#include "knowledge_bank/Startup.h"

#include "db/DataSet.h"
#include "ui/Application.h"

#include "ModalAnswer.h"

#include <QMessageBox>
#include <QTimer>

#include <unistd.h>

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
    const int code = runStartup(argc, argv, list);
    say(QStringLiteral("exit %1").arg(code));
    return code;
}
