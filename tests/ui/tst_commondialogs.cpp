#include "ModalAnswer.h"
#include "ui/CommonDialogs.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestCommonDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filterPairs()
    {
        lv::FileDialog dialog(lv::FileDialog::Mode::Open);
        dialog.setFilter(QStringLiteral("Metin Dosyaları [*.txt]|*.txt|Zengin Metin Dosyaları [*.rtf]|*.rtf|"
                                        "Hepsi|*.txt;*.rtf"));
        QCOMPARE(dialog.filterDescriptions(),
                 (QStringList{QStringLiteral("Metin Dosyaları [*.txt]"),
                              QStringLiteral("Zengin Metin Dosyaları [*.rtf]"), QStringLiteral("Hepsi")}));
        QCOMPARE(dialog.nameFilters(), (QStringList{QStringLiteral("Metin Dosyaları [*.txt] (*.txt)"),
                                                    QStringLiteral("Zengin Metin Dosyaları [*.rtf] (*.rtf)"),
                                                    QStringLiteral("Hepsi (*.txt *.rtf)")}));
        dialog.setFilter(QStringLiteral("dangling"));
        QVERIFY(dialog.nameFilters().isEmpty());
    }

    void defaultSuffix_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("pattern") << QStringLiteral("*.txt") << QStringLiteral("txt");
        QTest::newRow("dotted") << QStringLiteral(".rtf") << QStringLiteral("rtf");
        QTest::newRow("bare") << QStringLiteral("sql") << QStringLiteral("sql");
        QTest::newRow("none") << QString() << QString();
    }

    void defaultSuffix()
    {
        QFETCH(QString, ext);
        QFETCH(QString, suffix);
        lv::FileDialog dialog(lv::FileDialog::Mode::Save);
        dialog.setDefaultExt(ext);
        QCOMPARE(dialog.defaultSuffix(), suffix);
    }

    void saveDialogShowsDescriptionsAndKeepsTheChoice()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        lv::FileDialog dialog(lv::FileDialog::Mode::Save);
        dialog.setObjectName(QStringLiteral("savedialog1"));
        dialog.setFilter(QStringLiteral("Salt Metin Dosyaları [*.txt]|*.txt|Zengin Metin Dosyaları [*.rtf]|*.rtf"));
        dialog.setDefaultExt(QStringLiteral("*.txt"));
        dialog.setInitialDir(dir.path());

        QStringList shown;
        QString objectName;
        lvtest::whenModal([&](QWidget* modal) {
            auto* fileDialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(fileDialog);
            objectName = fileDialog->objectName();
            if (auto* types = fileDialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
                for (int i = 0; i < types->count(); ++i)
                    shown << types->itemText(i);
            fileDialog->selectFile(dir.filePath(QStringLiteral("not")));
            QMetaObject::invokeMethod(fileDialog, "accept");
        });
        QVERIFY(dialog.execute());
        QCOMPARE(objectName, QStringLiteral("savedialog1"));
        QCOMPARE(shown, (QStringList{QStringLiteral("Salt Metin Dosyaları [*.txt]"),
                                     QStringLiteral("Zengin Metin Dosyaları [*.rtf]")}));
        QCOMPARE(dialog.fileName(), dir.filePath(QStringLiteral("not.txt")));
        QCOMPARE(dialog.filterIndex(), 1);
    }

    void openTakesANameThatDoesNotExist()
    {
        QTemporaryDir dir;
        lv::FileDialog dialog(lv::FileDialog::Mode::Open);
        dialog.setFilter(QStringLiteral("Metin Dosyaları [*.txt]|*.txt|HTM Dosyaları [*.htm]|*.htm"));
        const QString missing = dir.filePath(QStringLiteral("yok.htm"));
        lvtest::whenModal([&](QWidget* modal) {
            auto* fileDialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(fileDialog);
            fileDialog->selectNameFilter(dialog.nameFilters().value(1));
            fileDialog->selectFile(missing);
            QMetaObject::invokeMethod(fileDialog, "accept");
        });
        QVERIFY(dialog.execute());
        QCOMPARE(dialog.fileName(), missing);
        QCOMPARE(dialog.filterIndex(), 2);
    }

    void saveReplacesWithoutAsking()
    {
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("var.txt"));
        QFile f(existing);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        lv::FileDialog dialog(lv::FileDialog::Mode::Save);
        auto question = std::make_shared<lvtest::SeenDialog>();
        lvtest::whenModal([&](QWidget* modal) {
            auto* fileDialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(fileDialog);
            // A question would be a second modal window: it is closed and the dialog cancelled.
            lvtest::whenModal(
                [dialogLeft = QPointer<QFileDialog>(fileDialog)](QWidget* box) {
                    // Gone: the modal window is another test's.
                    if (!dialogLeft)
                        return;
                    box->close();
                    dialogLeft->reject();
                },
                question, 2000, fileDialog);
            fileDialog->selectFile(existing);
            QMetaObject::invokeMethod(fileDialog, "accept");
        });
        QVERIFY(dialog.execute());
        QVERIFY(!question->seen);
        QCOMPARE(dialog.fileName(), existing);
    }

    void cancelKeepsTheLastName()
    {
        lv::FileDialog dialog(lv::FileDialog::Mode::Open);
        dialog.setFileName(QStringLiteral("/tmp/onceki.txt"));
        lvtest::pressOnModal(QStringLiteral("Cancel"));
        QVERIFY(!dialog.execute());
        QCOMPARE(dialog.fileName(), QStringLiteral("/tmp/onceki.txt"));
    }

    void colorDialogKeepsColourOnCancel()
    {
        lv::ColorDialog dialog;
        dialog.setColor(Qt::red);
        QCOMPARE(dialog.customColors().size(), 16);
        lvtest::pressOnModal(QStringLiteral("Cancel"));
        QVERIFY(!dialog.execute());
        QCOMPARE(dialog.color(), QColor(Qt::red));
    }
};

QTEST_MAIN(TestCommonDialogs)
#include "tst_commondialogs.moc"
