/*
 * Loads two plug-in modules, puts the form of each new control into m_site and works it through
 * its named child widgets. initTestCase() first redirects the data folder and writes a six-word
 * glossary there, and this must happen before a control is created. The translator is given text
 * and a button click; the dictionary is typed into letter by letter and its list is read back.
 * Results are checked against the glossary's words and translations.
 */
#include "com/HostedControl.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPluginLoader>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The dictionary and the translator modules, loaded as the host loads them,
// on a word list with Turkish letters.
class TestTurkishWords : public QObject
{
    Q_OBJECT

    QTemporaryDir m_data;
    QWidget m_site;

    static void writeGlossary(const QList<QStringList>& pairs)
    {
        // GenericDataLocation follows XDG_DATA_HOME, so the variable must be set before this is
        // called.
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Pella");
        QVERIFY(QDir().mkpath(folder));
        QFile f(folder + QStringLiteral("/pellaglos.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // One pair to a line, word and translation parted by a tab, in UTF-8.
        for (const QStringList& pair : pairs)
            f.write(pair.join(u'\t').toUtf8() + '\n');
    }

    // A new control of the module, shown in place; its form is the returned widget.
    std::unique_ptr<lv::HostedControl> create(const char* module, const char* classId, QWidget** form)
    {
        // The loader goes away at the end of the function, but that does not unload the library,
        // so the control's code stays in memory.
        QPluginLoader loader(QString::fromUtf8(module));
        // instance() is null when the module fails to load, and the cast then gives null too,
        // which ends in a null control and a null form.
        auto* factory = qobject_cast<lv::HostedControlFactory*>(loader.instance());
        if (!factory)
            qWarning("%s", qPrintable(loader.errorString()));
        std::unique_ptr<lv::HostedControl> control(factory ? factory->createControl(QUuid(QString::fromLatin1(classId)))
                                                           : nullptr);
        *form = nullptr;
        QString error;
        // The state is loaded before the control is activated; if loading fails, the form stays
        // null, and the tests check for that.
        if (control && control->load(QByteArray(), &error))
            *form = control->activateInPlace(&m_site, QRect(0, 0, 547, 361), &error);
        return control;
    }

    // Types each character as a key that carries it, Turkish letters too.
    static void typeText(QWidget* widget, const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            // Sent straight to the widget, so it does not depend on which widget has the focus,
            // and handled before the call returns. Unlike setText(), typing also makes a line edit
            // emit textEdited().
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(widget, &release);
        }
    }

    static QStringList listed(QListWidget* list)
    {
        QStringList out;
        // Keeps what stands before the first " = ": an item "göz = eye" gives "göz", and an item
        // without the separator is kept whole.
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text().section(QStringLiteral(" = "), 0, 0);
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The controls keep their lists in the user's data folder: one of this test's own.
        QVERIFY(m_data.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_data.path()));
        writeGlossary({{QStringLiteral("ılık"), QStringLiteral("lukewarm")},
                       {QStringLiteral("Çiçek"), QStringLiteral("flower")},
                       {QStringLiteral("İstanbul"), QStringLiteral("Istanbul")},
                       {QStringLiteral("Işık"), QStringLiteral("light")},
                       {QStringLiteral("göz"), QStringLiteral("eye")},
                       {QStringLiteral("ismail"), QStringLiteral("a name")}});
    }

    void theTranslatorKnowsWordsWithTurkishLetters_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("result");
        QTest::newRow("dotless i") << QStringLiteral("ılık") << QStringLiteral("lukewarm");
        QTest::newRow("capital C cedilla") << QStringLiteral("Çiçek") << QStringLiteral("flower");
        QTest::newRow("dotted capital I") << QStringLiteral("İstanbul") << QStringLiteral("Istanbul");
        QTest::newRow("in a sentence") << QStringLiteral("ılık göz, Çiçek!") << QStringLiteral("lukewarm eye, flower!");
        // The glossary holds Çiçek and Işık, so both words match only across case, and the
        // translation comes out in the glossary's own case.
        QTest::newRow("other case") << QStringLiteral("ÇİÇEK ışık") << QStringLiteral("flower light");
        QTest::newRow("unknown stays") << QStringLiteral("öğle ılık") << QStringLiteral("öğle lukewarm");
    }
    void theTranslatorKnowsWordsWithTurkishLetters()
    {
        QFETCH(QString, source);
        QFETCH(QString, result);
        QWidget* form = nullptr;
        const auto control = create(PELLAVERSO_MODULE, "{872649D5-17F7-4622-9153-BAE57D2E545A}", &form);
        QVERIFY(form);
        auto* text = form->findChild<QPlainTextEdit*>(QStringLiteral("SourceText"));
        auto* button = form->findChild<QPushButton*>(QStringLiteral("TranslateButton"));
        auto* out = form->findChild<QPlainTextEdit*>(QStringLiteral("ResultText"));
        QVERIFY(text && button && out);
        text->setPlainText(source);
        // The result is read right after the click, so the translation must be finished when the
        // button's handler returns.
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(out->toPlainText(), result);
    }

    // The live filter follows the bank's case rule: letters by case folding,
    // and i, ı, I and İ as one letter.
    void theDictionaryListsByTheBanksCaseRule_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("words");
        // These stand in the order they were written to the glossary; the lists are compared in
        // order, so the same words in another order would fail.
        const QStringList allI{QStringLiteral("ılık"), QStringLiteral("İstanbul"), QStringLiteral("Işık"),
                               QStringLiteral("ismail")};
        QTest::newRow("i") << QStringLiteral("i") << allI;
        QTest::newRow("ı") << QStringLiteral("ı") << allI;
        QTest::newRow("I") << QStringLiteral("I") << allI;
        QTest::newRow("İ") << QStringLiteral("İ") << allI;
        // The letter s does not stand for ş, so Işık is left out here, while "işi" below finds it
        // because its ı counts as i.
        QTest::newRow("is") << QStringLiteral("is")
                            << QStringList{QStringLiteral("İstanbul"), QStringLiteral("ismail")};
        QTest::newRow("İS") << QStringLiteral("İS")
                            << QStringList{QStringLiteral("İstanbul"), QStringLiteral("ismail")};
        QTest::newRow("ış") << QStringLiteral("ış") << QStringList{QStringLiteral("Işık")};
        QTest::newRow("işi") << QStringLiteral("işi") << QStringList{QStringLiteral("Işık")};
        QTest::newRow("çİç") << QStringLiteral("çİç") << QStringList{QStringLiteral("Çiçek")};
        QTest::newRow("GÖ") << QStringLiteral("GÖ") << QStringList{QStringLiteral("göz")};
        QTest::newRow("none") << QStringLiteral("x") << QStringList{};
    }
    void theDictionaryListsByTheBanksCaseRule()
    {
        QFETCH(QString, prefix);
        QFETCH(QStringList, words);
        QWidget* form = nullptr;
        const auto control = create(PELLAGLOS_MODULE, "{0DFF44F6-DF4D-4B31-ACF2-7D7C07B34D47}", &form);
        QVERIFY(form);
        auto* word = form->findChild<QLineEdit*>(QStringLiteral("WordEdit"));
        auto* list = form->findChild<QListWidget*>(QStringLiteral("WordList"));
        QVERIFY(word && list);
        // Before anything is typed the list shows the whole glossary.
        QCOMPARE(list->count(), 6);
        typeText(word, prefix);
        QCOMPARE(word->text(), prefix);
        QCOMPARE(listed(list), words);
    }
};

QTEST_MAIN(TestTurkishWords)
#include "tst_turkishwords.moc"
