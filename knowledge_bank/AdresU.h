#pragma once

#include "ui_AdresU.h"

#include <QMainWindow>

class QTimer;

namespace lv {
class ColorDialog;
class FileDialog;
class FindDialog;
class FontDialog;
class ImageList;
class PrintDialog;
class Query;
class DataSource;
class Table;
class ToolButtonGroup;
} // namespace lv

// The main window. Its controls come from the layout under their own names;
// the components it owns besides them are members of the same names.
class TForm3 : public QMainWindow, public Ui::TForm3
{
    Q_OBJECT

public:
    // Loads the layout, creates the components and runs FormCreate.
    explicit TForm3(QWidget* parent = nullptr);
    ~TForm3() override;

    enum class CloseAction { None, Hide, Free, Minimize };

    // Non-visual components.
    lv::ImageList* ImageList1 = nullptr;
    lv::FileDialog* OpenDialog1 = nullptr;
    lv::FileDialog* savedialog1 = nullptr;
    lv::PrintDialog* PrintDialog1 = nullptr;
    lv::ColorDialog* ColorDialog1 = nullptr;
    lv::FontDialog* FontDialog1 = nullptr;
    lv::FindDialog* FindDialog1 = nullptr;
    QTimer* Timer1 = nullptr;

    // Data components.
    lv::Query* Query1 = nullptr;
    lv::DataSource* DataSource1 = nullptr;
    lv::Table* tbIng = nullptr;

    // The four page buttons (exactly one down) and the hint button (may be up).
    lv::ToolButtonGroup* pageButtons() const { return m_pageButtons; }
    lv::ToolButtonGroup* hintButtons() const { return m_hintButtons; }

    // Names of the theme icons of ImageList1, by index.
    static QStringList imageListThemeNames();

    void FormCreate();
    void FormClose(CloseAction& action);
    void k1Click();
    void ToolButton1Click();
    void ShowStatusHint(const QString& hint);

    // The query page: field search, free statement and its file, back to all notes.
    void SpeedButton1Click();
    void SpeedButton10Click();
    void SpeedButton11Click();
    void SpeedButton12Click();
    void SpeedButton13Click();
    void SpeedButton6Click();
    // The note editor's background after a result with records.
    static QColor foundRowsColor();
    QColor editorColor() const;

    // The word lookup on a double-click in the note.
    void DBRichEdit1DblClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createComponents();
    void arrangeControls();
    void connectHandlers();
    void fitOuterSize();
    // The word table is closed, given the session's password and opened again
    // here once the data components exist.
    void reopenWordTable();

    void createDataComponents();
    void setUpQueryPage();
    void setUpWordLookup();
    void setEditorColor(const QColor& color);
    // Posts or cancels a pending change of the current note before the notes query closes.
    void settleNotes();
    // The found-rows colour, or the message that nothing was found.
    void showSearchResult();

    lv::ToolButtonGroup* m_pageButtons = nullptr;
    lv::ToolButtonGroup* m_hintButtons = nullptr;
};

// The main window, set as soon as the start-up has created it.
extern TForm3* Form3;
