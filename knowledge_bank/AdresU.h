#pragma once

#include "ui_AdresU.h"

#include "dbui/DBGrid.h"

#include <QMainWindow>

class QDateTime;
class QPainter;
class QTimer;

namespace lv {
class DataSource;
class Field;
class Query;
class Table;
class ColorDialog;
class FileDialog;
class FindDialog;
class FontDialog;
class ImageList;
class PrintDialog;
class SpeedButton;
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

    // Data components, all under the alias "Tolvane".
    lv::Query* Query1 = nullptr;           // the notes: "select * from notbook", live, active
    lv::Query* Qetiket = nullptr;          // the addresses: "select * from address", live, closed
    lv::Table* tbIng = nullptr;            // the word table English.DB, active
    lv::Table* Table1 = nullptr;           // URL.DB, active
    lv::Table* tburltext = nullptr;        // Urltext.db, active
    lv::Table* tbtemp = nullptr;           // Temp.DB, closed
    lv::DataSource* DataSource1 = nullptr; // Query1
    lv::DataSource* DataSource2 = nullptr; // Table1
    lv::DataSource* DataSource3 = nullptr; // none
    lv::DataSource* DataSource4 = nullptr; // tburltext
    lv::DataSource* dsetiket = nullptr;    // Qetiket

    // The four page buttons (exactly one down) and the hint button (may be up).
    lv::ToolButtonGroup* pageButtons() const { return m_pageButtons; }
    lv::ToolButtonGroup* hintButtons() const { return m_hintButtons; }

    // The program's own icon, for its windows and the desktop.
    static QIcon programIcon();

    // Names of the theme icons of ImageList1, by index.
    static QStringList imageListThemeNames();

    void FormCreate();
    void FormClose(CloseAction& action);
    void k1Click();
    void ToolButton1Click();
    // The about box: a fresh splash window shown modally and freed.
    void ToolButton30Click();
    void ShowStatusHint(const QString& hint);

    // Status bar, hint switch and keyboard (AdresU_status.cpp).
    void pucu1Click();
    void Timer1Timer();
    void FormKeyPress(QChar& key);
    // The clock's text for a moment, with the regional settings' names.
    static QString clockText(const QDateTime& when);

    // Note tool bar: formatting (AdresU_formatting.cpp).
    void ComboBox1Change();
    void ComboBox1Click();
    void ComboBox2Change();
    void ComboBox2Click();
    void SpeedButton29Click();
    void SpeedButton30Click();
    void SpeedButton33Click();
    void SpeedButton34Click();
    void SpeedButton65Click();
    void SpeedButton66Click();
    void SpeedButton5Click();
    void SpeedButton67Click();
    void DBGrid2DrawColumnCell(QPainter* painter, const QRect& rect, int dataCol, lv::Field* column,
                               lv::GridDrawStates state);
    void Edit1Change();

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

    // Find in the note (AdresU_findnote.cpp). SearchOffset: the characters at
    // the beginning of the note's text that the next step skips; SearchRounds:
    // the occurrences found in the current pass. Only the end of a pass resets them.
    void SpeedButton8Click();
    void FindDialog1Find();
    qint32 SearchOffset = 0;
    qint32 SearchRounds = 0;

    // Page switching and the hosted controls' centring (AdresU_pages.cpp).
    void ToolButton4Click();
    void ToolButton5Click();
    void ToolButton10Click();
    void ToolButton11Click();
    void FormResize();
    // Outside programs and the help (AdresU_external.cpp).
    void ToolButton14Click();
    void ToolButton15Click();
    void ToolButton16Click();
    void ToolButton21Click();
    void ToolButton28Click();
    // Note tool bar: cut, copy, paste, undo, clear, select all and print
    // (AdresU_clipboard.cpp); a file into an empty note and the note into a
    // file, through the staging editor RichEdit1 (AdresU_notefiles.cpp).
    void SpeedButton25Click();
    void SpeedButton26Click();
    void SpeedButton27Click();
    void SpeedButton28Click();
    void SpeedButton79Click();
    void SpeedButton97Click();
    void SpeedButton90Click();
    void SpeedButton23Click();
    void SpeedButton24Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void loadLayout();
    void createComponents();
    void arrangeControls();
    void connectHandlers();
    void fitOuterSize();
    void setupPanel3Glyphs();
    void connectFormattingHandlers();
    void connectFindHandlers();
    void connectStatusHandlers();
    void connectPageHandlers();
    void connectExternalHandlers();
    void toggleSelectionStyle(const lv::SpeedButton* button, int flag);
    void setUpNoteCommands();
    void createDataComponents();
    void bindDataControls();
    // The loaded step of the layout's data sets: the active ones open, in order.
    void openActiveDataSets();
    // Settles the note being edited as a move would; false when its post failed.
    bool settleNotes();
    // The word table is closed, given the session's password and opened again
    // here once the data components exist.
    void reopenWordTable();

    // The query page and the word lookup (AdresU_search.cpp, AdresU_lookup.cpp).
    void setUpQueryPage();
    void setUpWordLookup();
    void setEditorColor(const QColor& color);
    // The found-rows colour, or the message that nothing was found.
    void showSearchResult();

    lv::ToolButtonGroup* m_pageButtons = nullptr;
    lv::ToolButtonGroup* m_hintButtons = nullptr;
};

// The main window, set as soon as the start-up has created it.
extern TForm3* Form3;
