// The web-address bank: a list of addresses kept in the user's data folder.

#include "common/PellaControl.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The factory compares the requested id with this one.
const QUuid classId(QStringLiteral("{B107E9A1-5BFD-4D59-9681-6C91E948ABDF}"));

// The list widget itself holds the working copy of the addresses: it is filled from the store
// once, and after each change save() writes all its rows back.
class PellamarkX : public pella::PellaControl
{
public:
    PellamarkX()
        : PellaControl(QStringLiteral("TPellamarkX"), QSize(547, 354)), m_store(QStringLiteral("pellamark.txt"))
    {
    }

protected:
    // Builds the input row above the list, fills the list, then connects the signals. Return in
    // the address box does the same as the add button, and activating a row the same as the open
    // button.
    void buildContents(QWidget* form) override
    {
        auto* layout = new QVBoxLayout(form);
        auto* row = new QHBoxLayout;
        m_address = new QLineEdit(form);
        m_address->setObjectName(QStringLiteral("AddressEdit"));
        m_address->setPlaceholderText(QStringLiteral("https://"));
        auto* add = new QPushButton(QStringLiteral("Ekle"), form);
        add->setObjectName(QStringLiteral("AddButton"));
        auto* remove = new QPushButton(QStringLiteral("Sil"), form);
        remove->setObjectName(QStringLiteral("DeleteButton"));
        auto* open = new QPushButton(QStringLiteral("Git"), form);
        open->setObjectName(QStringLiteral("OpenButton"));
        row->addWidget(m_address, 1);
        row->addWidget(add);
        row->addWidget(remove);
        row->addWidget(open);
        layout->addLayout(row);
        m_list = new QListWidget(form);
        m_list->setObjectName(QStringLiteral("AddressList"));
        layout->addWidget(m_list, 1);
        for (const QStringList& entry : m_store.entries())
            m_list->addItem(entry.value(0));

        QObject::connect(add, &QPushButton::clicked, form, [this]() { addAddress(); });
        QObject::connect(m_address, &QLineEdit::returnPressed, form, [this]() { addAddress(); });
        QObject::connect(remove, &QPushButton::clicked, form, [this]() { deleteCurrent(); });
        QObject::connect(open, &QPushButton::clicked, form, [this]() { openCurrent(); });
        QObject::connect(m_list, &QListWidget::itemActivated, form, [this]() { openCurrent(); });
    }

    // The focus check keeps the Delete key in the address box from removing a list entry.
    void FormKeyDown(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Delete && m_list->hasFocus())
            deleteCurrent();
    }

private:
    // Blank input and an address already listed are ignored, and the typed text then stays in the
    // box. The comparison is exact, so a different letter case makes a separate entry.
    void addAddress()
    {
        const QString address = m_address->text().trimmed();
        if (address.isEmpty() || !m_list->findItems(address, Qt::MatchExactly).isEmpty())
            return;
        m_list->addItem(address);
        m_address->clear();
        save();
    }

    void deleteCurrent()
    {
        // takeItem() passes ownership to the caller, so the item must be deleted here. With no
        // current row the index is -1, takeItem() returns null and the delete does nothing; the
        // unchanged list is still saved.
        delete m_list->takeItem(m_list->currentRow());
        save();
    }

    void openCurrent()
    {
        auto* item = m_list->currentItem();
        if (!item)
            return;
        // Only web addresses go to the browser: a file or another scheme would
        // have the desktop open, or run, whatever the entry names.
        const QUrl url = QUrl::fromUserInput(item->text());
        // By now fromUserInput() has completed what was typed: a bare host name gets http, or ftp
        // if it starts with "ftp.", and so passes the test below, while an absolute file path
        // becomes a file URL and is refused.
        const QString scheme = url.scheme().toLower();
        if (!url.isValid() ||
            (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("ftp"))) {
            // The message shows the entry as it stands in the list, not the completed URL.
            QMessageBox box(QMessageBox::Warning, m_list->window()->windowTitle(),
                            QStringLiteral("Bu bir web adresi değil: %1").arg(item->text()), QMessageBox::Ok, m_list);
            box.setObjectName(QStringLiteral("PellaNotAWebAddress"));
            box.exec();
            return;
        }
        // False means that the desktop couldn't hand the URL over; whether the page itself loads
        // isn't known here.
        if (!QDesktopServices::openUrl(url)) {
            QMessageBox box(QMessageBox::Warning, m_list->window()->windowTitle(),
                            QStringLiteral("Web tarayıcısı başlatılamadı: %1").arg(url.toString()), QMessageBox::Ok,
                            m_list);
            box.setObjectName(QStringLiteral("PellaNoBrowser"));
            box.exec();
        }
    }

    // Rebuilds the entries from the rows in display order, one field each, matching the single
    // field buildContents() reads back.
    void save()
    {
        QList<QStringList> entries;
        for (int i = 0; i < m_list->count(); ++i)
            entries.append({m_list->item(i)->text()});
        m_store.setEntries(entries);
        m_store.saveOrReport(m_list);
    }

    pella::EntryStore m_store;
    // Both are null until buildContents() creates them as children of the form, which deletes
    // them.
    QLineEdit* m_address = nullptr;
    QListWidget* m_list = nullptr;
};

} // namespace

class PellamarkXFactory : public QObject, public lv::HostedControlFactory
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID LvHostedControlFactory_iid FILE "PellamarkX.json")
    Q_INTERFACES(lv::HostedControlFactory)

public:
    // Gives a new control for the matching id and null for others; the caller receives the only
    // pointer to it.
    lv::HostedControl* createControl(const QUuid& id) override { return id == classId ? new PellamarkX : nullptr; }
};

#include "PellamarkX.moc"
