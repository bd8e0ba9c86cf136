#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QStringList>

class QPrinter;
class QWidget;

namespace lv {

// The common dialogs are kept as their stored settings; the Qt dialog is made
// each time one is executed and takes the settings and the last choice over.

// Open and save dialogs. The filter is written the platform's way:
// "description|pattern|description|pattern".
class FileDialog : public QObject
{
    Q_OBJECT

public:
    enum class Mode { Open, Save };

    FileDialog(Mode mode, QObject* parent = nullptr);

    Mode mode() const { return m_mode; }
    QString filter() const { return m_filter; }
    void setFilter(const QString& filter) { m_filter = filter; }
    int filterIndex() const { return m_filterIndex; } // 1-based
    void setFilterIndex(int index) { m_filterIndex = index; }
    QString defaultExt() const { return m_defaultExt; }
    void setDefaultExt(const QString& ext) { m_defaultExt = ext; }
    QString initialDir() const { return m_initialDir; }
    void setInitialDir(const QString& dir) { m_initialDir = dir; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& name) { m_fileName = name; }

    // The pairs of the filter as Qt name filters, "description (pattern)".
    QStringList nameFilters() const;
    // The descriptions alone, as the dialog shows them.
    QStringList filterDescriptions() const;
    // The suffix added to a name typed without one: the default extension
    // without a leading "*." or ".".
    QString defaultSuffix() const;

    // Runs the dialog modally; true when the user chose a file (fileName()).
    bool execute(QWidget* parent = nullptr);

private:
    Mode m_mode;
    QString m_filter;
    int m_filterIndex = 1;
    QString m_defaultExt;
    QString m_initialDir;
    QString m_title;
    QString m_fileName;
};

// The program's one printer, made on first use and kept until the program
// ends: what the print dialog sets up on it holds for the next print.
QPrinter* printer();

class PrintDialog : public QObject
{
    Q_OBJECT

public:
    explicit PrintDialog(QObject* parent = nullptr) : QObject(parent) {}
    // Runs the dialog modally over `printer` (the program's printer when none
    // is given); true when the user chose to print.
    bool execute(QPrinter* printer, QWidget* parent = nullptr);
    bool execute(QWidget* parent = nullptr) { return execute(lv::printer(), parent); }
};

// Runs ColorSelectDialog in its basic form; the sixteen custom colours are
// kept here from one use to the next, for the run only.
class ColorDialog : public QObject
{
    Q_OBJECT

public:
    explicit ColorDialog(QObject* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }
    QList<QColor> customColors() const { return m_customColors; }

    bool execute(QWidget* parent = nullptr);

private:
    QColor m_color = Qt::black;
    QList<QColor> m_customColors;
};

// Runs FontSelectDialog, which offers the colour as one of the effects; the
// colour comes back as it was unless the user picks another one in the list.
class FontDialog : public QObject
{
    Q_OBJECT

public:
    explicit FontDialog(QObject* parent = nullptr) : QObject(parent) {}

    QFont font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    QColor color() const { return m_color; }
    void setColor(const QColor& color) { m_color = color; }

    bool execute(QWidget* parent = nullptr);

private:
    QFont m_font;
    QColor m_color;
};

} // namespace lv
