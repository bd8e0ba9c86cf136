/*
 * Runs the modal file, print, colour and font dialogs from settings that outlive them. Each
 * execute first calls keepNoSettingsFile(), then builds a dialog on the stack, copies the stored
 * settings in, blocks in exec() and takes the user's choice back, so the next run starts from it.
 * A cancelled run leaves the stored file name, font and colour as they were. The file filter is
 * split by one helper, whose pair order ties the 1-based filter index to Qt's filter list.
 */
#include "CommonDialogs.h"

#include "ColorSelectDialog.h"
#include "FontSelectDialog.h"
#include "NoSettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

namespace lv {

namespace {

struct FilterPair
{
    QString description;
    QString pattern;
};

// Splits on every bar and takes the parts two by two; a last part without a partner is dropped.
// "Text|*.txt|All" gives one pair, and an empty filter gives none.
QList<FilterPair> filterPairs(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QList<FilterPair> pairs;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        pairs.append({parts[i], parts[i + 1]});
    return pairs;
}

} // namespace

FileDialog::FileDialog(Mode mode, QObject* parent) : QObject(parent), m_mode(mode) {}

QStringList FileDialog::nameFilters() const
{
    QStringList result;
    for (const auto& pair : filterPairs(m_filter)) {
        // Qt separates patterns by spaces: "Text|*.txt;*.log" becomes "Text (*.txt *.log)".
        QString patterns = pair.pattern;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        result << pair.description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return result;
}

QStringList FileDialog::filterDescriptions() const
{
    QStringList result;
    for (const auto& pair : filterPairs(m_filter))
        result << pair.description;
    return result;
}

// "*.txt" loses first the star and then the dot, leaving "txt"; "txt" passes unchanged.
QString FileDialog::defaultSuffix() const
{
    QString ext = m_defaultExt;
    if (ext.startsWith(QLatin1Char('*')))
        ext.remove(0, 1);
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    return ext;
}

bool FileDialog::execute(QWidget* parent)
{
    keepNoSettingsFile();
    QFileDialog dialog(parent, m_title);
    dialog.setObjectName(objectName());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The descriptions carry their patterns already; Qt's would repeat them.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(m_mode == Mode::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Neither dialog checks the name: the open dialog takes a file that does
    // not exist (reading it then fails with the file's name), and the save
    // dialog replaces an existing file without asking.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = nameFilters();
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // The 1-based index is clamped before it becomes a list position: with two filters, 0
        // selects the first and 5 the second. The check for an empty list keeps the upper bound at
        // 1 or more.
        dialog.selectNameFilter(filters.value(qBound(1, m_filterIndex, int(filters.size())) - 1));
    }
    dialog.setDefaultSuffix(defaultSuffix());
    // A stored name, such as the last run's choice, wins over the initial folder.
    if (!m_fileName.isEmpty()) {
        dialog.selectFile(m_fileName);
    } else if (!m_initialDir.isEmpty()) {
        dialog.setDirectory(m_initialDir);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    m_fileName = dialog.selectedFiles().constFirst();
    // With the details hidden the dialog may name the type by its description alone.
    int chosen = int(filters.indexOf(dialog.selectedNameFilter()));
    if (chosen < 0)
        chosen = int(filterDescriptions().indexOf(dialog.selectedNameFilter()));
    // With no match the old index stays; duplicate filters resolve to the first of them.
    if (chosen >= 0)
        m_filterIndex = chosen + 1;
    return true;
}

QPrinter* printer()
{
    // Cleared again when the printer is deleted, so it does not dangle after the application
    // object's teardown.
    static QPrinter* shared = nullptr;
    if (!shared) {
        shared = new QPrinter(QPrinter::HighResolution);
        // Goes before the application object does, as printing needs it.
        qAddPostRoutine([]() {
            delete shared;
            shared = nullptr;
        });
    }
    return shared;
}

bool PrintDialog::execute(QPrinter* printer, QWidget* parent)
{
    keepNoSettingsFile();
    QPrintDialog dialog(printer, parent);
    dialog.setObjectName(objectName());
    return dialog.exec() == QDialog::Accepted;
}

ColorDialog::ColorDialog(QObject* parent) : QObject(parent)
{
    for (int i = 0; i < 16; ++i)
        m_customColors << QColor(Qt::white);
}

bool ColorDialog::execute(QWidget* parent)
{
    keepNoSettingsFile();
    ColorSelectDialog dialog(parent);
    dialog.setObjectName(objectName());
    dialog.setCustomColors(m_customColors);
    dialog.setCurrentColor(m_color);
    const bool ok = dialog.exec() == QDialog::Accepted;
    // Taken before the result is looked at, so custom colours added in a cancelled run are kept;
    // the colour itself needs OK.
    m_customColors = dialog.customColors();
    if (ok)
        m_color = dialog.selectedColor();
    return ok;
}

bool FontDialog::execute(QWidget* parent)
{
    keepNoSettingsFile();
    FontSelectDialog dialog(parent);
    dialog.setObjectName(objectName());
    dialog.setCurrentFont(m_font);
    dialog.setCurrentColor(m_color);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    m_font = dialog.selectedFont();
    m_color = dialog.selectedColor();
    return true;
}

} // namespace lv
