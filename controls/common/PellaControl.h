#pragma once

#include "FormStream.h"

#include "com/HostedControl.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

class QKeyEvent;

namespace pella {

// One of the maker's controls: a form of its own, built from its stored form
// stream, shown in place in the host's window.
class PellaControl : public QObject, public lv::HostedControl
{
    Q_OBJECT
public:
    PellaControl(const QString& className, const QSize& designSize);
    ~PellaControl() override;

    quint32 miscStatus() const override;
    void setSite(lv::HostedControlSite* site) override { m_site = site; }
    QSize extent() const override { return m_size; }
    QSize setExtent(const QSize& offered) override;
    bool load(const QByteArray& state, QString* error) override;
    QWidget* activateInPlace(QWidget* site, const QRect& bounds, QString* error) override;
    QVariant property(const QString& name) const override;
    bool setProperty(const QString& name, const QVariant& value) override;

    QWidget* form() const { return m_form; }
    // The smallest size the control accepts.
    static QSize minimumExtent() { return {120, 90}; }

protected:
    // Fills the form with the control's own controls.
    virtual void buildContents(QWidget* form) = 0;
    // The form's key-down event, when the stored state binds it to FormKeyDown.
    virtual void FormKeyDown(QKeyEvent* event) { Q_UNUSED(event) }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyProperties();
    void fire(lv::HostedEvent event, QVariantList arguments = {});

    QString m_className;
    QSize m_size;
    QVariantMap m_properties;
    bool m_loaded = false;
    bool m_keyDownBound = false;
    bool m_active = false;
    lv::HostedControlSite* m_site = nullptr;
    QPointer<QWidget> m_form;
};

// The control's own list of entries (one per line, fields separated by tabs),
// kept in the user's data folder and written whole, never half.
class EntryStore
{
public:
    explicit EntryStore(const QString& fileName);

    QList<QStringList> entries() const { return m_entries; }
    void setEntries(const QList<QStringList>& entries) { m_entries = entries; }
    QString path() const { return m_path; }
    bool save(QString* error) const;
    // Saves, and tells the user in a box over `parent` when the list could not
    // be written (the list on screen stays as it is).
    bool saveOrReport(QWidget* parent) const;

private:
    QString m_path;
    QList<QStringList> m_entries;
};

} // namespace pella
