// The dictionary: the user's own word pairs, found as the word is typed.

#include "common/PellaControl.h"

#include "text/CaseFold.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The id under which the factory at the end hands out this control.
const QUuid classId(QStringLiteral("{0DFF44F6-DF4D-4B31-ACF2-7D7C07B34D47}"));

// Keeps all the pairs in m_entries and shows in the list only those that match the word box. Every
// change goes to m_entries first, then to the store, and the list is rebuilt from it.
class PellaglosX : public pella::PellaControl
{
public:
    PellaglosX()
        : PellaControl(QStringLiteral("TPellaglosX"), QSize(547, 361)), m_store(QStringLiteral("pellaglos.txt"))
    {
    }

protected:
    // The entries are loaded and shown before the signals are connected. The form is the context
    // of each connection, so the lambdas are disconnected when it is destroyed.
    void buildContents(QWidget* form) override
    {
        auto* layout = new QGridLayout(form);
        m_word = new QLineEdit(form);
        m_word->setObjectName(QStringLiteral("WordEdit"));
        m_meaning = new QLineEdit(form);
        m_meaning->setObjectName(QStringLiteral("MeaningEdit"));
        auto* add = new QPushButton(QStringLiteral("Ekle"), form);
        add->setObjectName(QStringLiteral("AddButton"));
        auto* remove = new QPushButton(QStringLiteral("Sil"), form);
        remove->setObjectName(QStringLiteral("DeleteButton"));
        m_list = new QListWidget(form);
        m_list->setObjectName(QStringLiteral("WordList"));
        layout->addWidget(new QLabel(QStringLiteral("Sözcük"), form), 0, 0);
        layout->addWidget(m_word, 0, 1);
        layout->addWidget(add, 0, 2);
        layout->addWidget(new QLabel(QStringLiteral("Anlamı"), form), 1, 0);
        layout->addWidget(m_meaning, 1, 1);
        layout->addWidget(remove, 1, 2);
        layout->addWidget(m_list, 2, 0, 1, 3);
        layout->setRowStretch(2, 1);
        m_entries = m_store.entries();
        showMatches();

        QObject::connect(m_word, &QLineEdit::textChanged, form, [this]() { showMatches(); });
        QObject::connect(add, &QPushButton::clicked, form, [this]() { addPair(); });
        QObject::connect(m_meaning, &QLineEdit::returnPressed, form, [this]() { addPair(); });
        QObject::connect(remove, &QPushButton::clicked, form, [this]() { deletePair(); });
    }

private:
    // The text of a list row, such as "ev = house". value() gives an empty string for a field that
    // isn't there, so a short entry can't read out of range.
    static QString shown(const QStringList& pair) { return pair.value(0) + QStringLiteral(" = ") + pair.value(1); }

    void showMatches()
    {
        m_list->clear();
        // An empty word box gives an empty prefix; the typed text is trimmed and folded once,
        // before the loop.
        const QString prefix = lv::foldCase(m_word->text().trimmed());
        for (const QStringList& pair : std::as_const(m_entries)) {
            if (lv::foldedEquals(pair.value(0), prefix, true))
                m_list->addItem(shown(pair));
        }
    }

    // Both fields must hold more than spaces, otherwise nothing changes. A pair already in the
    // bank is added again, as there is no check for duplicates.
    void addPair()
    {
        const QString word = m_word->text().trimmed();
        const QString meaning = m_meaning->text().trimmed();
        if (word.isEmpty() || meaning.isEmpty())
            return;
        m_entries.append({word, meaning});
        // Only the meaning is cleared. The word stays and goes on filtering the list, and as its
        // text doesn't change, showMatches() has to be called here.
        m_meaning->clear();
        save();
        showMatches();
    }

    void deletePair()
    {
        auto* item = m_list->currentItem();
        if (!item)
            return;
        // The list may be filtered, so its row number is no index into m_entries; the entry is
        // found by its displayed text instead. With two equal pairs, the break leaves the second
        // in place.
        const QString text = item->text();
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (shown(m_entries.at(i)) == text) {
                m_entries.removeAt(i);
                break;
            }
        }
        save();
        showMatches();
    }

    // Hands over the full set of entries, not just the rows now showing.
    void save()
    {
        m_store.setEntries(m_entries);
        m_store.saveOrReport(m_list);
    }

    pella::EntryStore m_store;
    QList<QStringList> m_entries;
    // These are null until buildContents() runs; the form owns the widgets.
    QLineEdit* m_word = nullptr;
    QLineEdit* m_meaning = nullptr;
    QListWidget* m_list = nullptr;
};

} // namespace

class PellaglosXFactory : public QObject, public lv::HostedControlFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID LvHostedControlFactory_iid FILE "PellaglosX.json")
    Q_INTERFACES(lv::HostedControlFactory)

public:
    // An id other than this control's gives null. The factory keeps no pointer to the control it
    // creates.
    lv::HostedControl* createControl(const QUuid& id) override { return id == classId ? new PellaglosX : nullptr; }
};

#include "PellaglosX.moc"
