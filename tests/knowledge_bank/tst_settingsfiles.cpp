#include "NoteWindow.h"

#include "ui/ColorSelectDialog.h"
#include "ui/FindDialog.h"

#include <QColorDialog>
#include <QDialog>
#include <QDirIterator>
#include <QFileDialog>
#include <QTemporaryDir>

#include <memory>

using lvtest::NoteWindow;

namespace {

// The user's configuration folder of this run, set before Qt looks at it.
QTemporaryDir* configHome = nullptr;

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    return files;
}

// Confirms the next modal dialog; a file dialog takes `file` first.
void confirmNext(const QString& file = {})
{
    lvtest::whenModal([file](QWidget* modal) {
        if (auto* files = qobject_cast<QFileDialog*>(modal))
            files->selectFile(file);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->accept();
    });
}

} // namespace

// The program keeps no settings file: Qt's dialogs keep their history,
// custom colours and view settings to themselves, and nothing lands in the
// user's configuration folder.
class TestSettingsFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyDialogLeavesTheConfigurationFolderAlone()
    {
        QTemporaryDir files;
        {
            NoteWindow w({QStringLiteral("bir not")});
            TForm3* f = w.form.get();

            // The statement box's file dialogs, open and save.
            const QString statement = files.filePath(QStringLiteral("sorgu.sql"));
            QFile sql(statement);
            QVERIFY(sql.open(QIODevice::WriteOnly));
            sql.write("select * from notbook");
            sql.close();
            confirmNext(statement);
            f->SpeedButton11Click();
            confirmNext(files.filePath(QStringLiteral("kayit.sql")));
            f->SpeedButton12Click();
            QVERIFY(QFile::exists(files.filePath(QStringLiteral("kayit.sql"))));

            // The colour dialog, with a custom colour made in it.
            w.select(0, 3);
            lvtest::whenModal([](QWidget* modal) {
                if (auto* colours = qobject_cast<lv::ColorSelectDialog*>(modal)) {
                    colours->openFull();
                    colours->setCurrentColor(QColor(10, 20, 30));
                    colours->addToCustomColors();
                }
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->accept();
            });
            f->SpeedButton5Click();
            // Qt's own colour dialog too, as any part of the program might use it.
            lvtest::whenModal([](QWidget* modal) {
                for (int i = 0; i < QColorDialog::customCount(); ++i)
                    QColorDialog::setCustomColor(i, QColor(i * 10, 20, 30));
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->accept();
            });
            QColorDialog::getColor(Qt::red, f, QString(), QColorDialog::DontUseNativeDialog);

            // The font dialog.
            confirmNext();
            f->SpeedButton67Click();

            // The print dialog, after the question.
            lvtest::whenModal([](QWidget* question) {
                lvtest::whenModal(
                    [](QWidget* modal) {
                        if (auto* dialog = qobject_cast<QDialog*>(modal))
                            dialog->reject();
                    },
                    {}, 60000, question);
                lvtest::findButton(question, QStringLiteral("Yes"))->click();
            });
            f->SpeedButton90Click();

            // The modeless find dialog.
            f->SpeedButton8Click();
            QTRY_VERIFY(f->FindDialog1->findChildren<QWidget*>().size() > 0);
            f->FindDialog1->closeDialog();
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        QCOMPARE(filesUnder(configHome->path()), QStringList());
    }
};

int main(int argc, char** argv)
{
    QTemporaryDir home;
    configHome = &home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    TestSettingsFiles test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingsfiles.moc"
