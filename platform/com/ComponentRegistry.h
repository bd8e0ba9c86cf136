#pragma once

#include <QHash>
#include <QString>
#include <QUuid>

namespace lv {

// Where each hosted control class lives: an INI file written by the build and
// the install (components.ini), that maps a class identifier to the module
// file that serves it:
//
//   [Classes]
//   {0C7E2A41-...}=../controls/PellamarkX.so
//
// A relative module path is taken from the file's own folder.
class ComponentRegistry
{
public:
    // The registry the program uses: the file set with setFile(), else
    // components.ini beside the program, else the installed one in
    // ../lib/lorvessa from the program's folder.
    static ComponentRegistry& instance();
    static QString defaultFile();

    // Reads `file` (again) from now on; an empty name goes back to the default.
    void setFile(const QString& file);
    QString file() const;

    // The module of a class, or an empty text when the class is not registered
    // (also when the registry file is missing or unreadable).
    QString modulePath(const QUuid& classId);

private:
    void load();

    QString m_file;
    bool m_loaded = false;
    QHash<QUuid, QString> m_modules;
};

// Creates the component registry's text for the given classes.
QByteArray componentRegistryText(const QHash<QUuid, QString>& modules);

} // namespace lv
