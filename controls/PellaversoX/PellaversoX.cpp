// The translator: word for word, with the dictionary's own word pairs; a word
// it does not know stays as written.

#include "common/PellaControl.h"

#include "text/CaseFold.h"

#include <QHash>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

const QUuid classId(QStringLiteral("{872649D5-17F7-4622-9153-BAE57D2E545A}"));

class PellaversoX : public pella::PellaControl
{
public:
    PellaversoX() : PellaControl(QStringLiteral("TPellaversoX"), QSize(548, 356)) {}

protected:
    void buildContents(QWidget* form) override
    {
        auto* layout = new QVBoxLayout(form);
        m_source = new QPlainTextEdit(form);
        m_source->setObjectName(QStringLiteral("SourceText"));
        auto* translate = new QPushButton(QStringLiteral("Çevir"), form);
        translate->setObjectName(QStringLiteral("TranslateButton"));
        m_result = new QPlainTextEdit(form);
        m_result->setObjectName(QStringLiteral("ResultText"));
        m_result->setReadOnly(true);
        layout->addWidget(m_source, 1);
        layout->addWidget(translate, 0, Qt::AlignLeft);
        layout->addWidget(m_result, 1);
        // The form is the connection's context object, so the connection ends when the base class
        // destructor deletes the form.
        QObject::connect(translate, &QPushButton::clicked, form, [this]() { translateText(); });
    }

private:
    // Walks the word matches from left to right, copying the text between them unchanged and
    // putting the glossary's word in place of a known one. The glossary is read again at each
    // click, so a changed file counts from the next click.
    void translateText()
    {
        QHash<QString, QString> words;
        const pella::EntryStore glossary(QStringLiteral("pellaglos.txt"));
        // Keys are folded here and again at the lookup, so case does not matter. When two lines
        // fold to the same key, the later one wins.
        for (const QStringList& pair : glossary.entries())
            words.insert(lv::foldCase(pair.value(0)), pair.value(1));
        // Letters of any script, with their combining marks (the dot that
        // some programs write after a lower-cased İ), make a word.
        static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{M}\\p{N}_]+"));
        const QString text = m_source->toPlainText();
        QString out;
        qsizetype last = 0;
        for (auto it = word.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            out += text.mid(last, m.capturedStart() - last);
            // The second argument is the fallback: an unknown word is written with its own case,
            // not the folded one.
            out += words.value(lv::foldCase(m.captured()), m.captured());
            last = m.capturedEnd();
        }
        // Adds what follows the last match; without a match last is still 0 and the whole text is
        // copied.
        out += text.mid(last);
        m_result->setPlainText(out);
    }

    // Both editors belong to the form and stay null until buildContents runs.
    QPlainTextEdit* m_source = nullptr;
    QPlainTextEdit* m_result = nullptr;
};

} // namespace

class PellaversoXFactory : public QObject, public lv::HostedControlFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID LvHostedControlFactory_iid FILE "PellaversoX.json")
    Q_INTERFACES(lv::HostedControlFactory)

public:
    lv::HostedControl* createControl(const QUuid& id) override { return id == classId ? new PellaversoX : nullptr; }
};

#include "PellaversoX.moc"
