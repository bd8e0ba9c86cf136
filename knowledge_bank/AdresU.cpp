// TForm3: creation and closing of the main window.

#include "AdresU.h"
#include "Startup.h"
#include "splash.h"

#include "dbui/DBEdit.h"
#include "ui/Application.h"
#include "ui/CommonDialogs.h"
#include "ui/FindDialog.h"
#include "ui/HandlerCall.h"
#include "ui/HintTracker.h"
#include "ui/ImageList.h"
#include "ui/ThemeGlyph.h"
#include "ui/ToolButtonGroup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QPointer>
#include <QShortcut>
#include <QSplitter>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTimer>

#include <algorithm>

TForm3* Form3 = nullptr;

static void initKnowledgeBankResources()
{
    Q_INIT_RESOURCE(knowledge_bank);
}

namespace {

const int imageCount = 27;

// Platforms without a desktop theme (offscreen, a bare X server) search only
// the built-in resources and name no theme: the freedesktop folders are added
// and the theme that the system installs is used.
void ensureIconTheme()
{
    QStringList paths = QIcon::themeSearchPaths();
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty())
        dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString icons = dir + QStringLiteral("/icons");
        if (!paths.contains(icons))
            paths << icons;
    }
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

} // namespace

QStringList TForm3::imageListThemeNames()
{
    // Indices 0, 1, 9 to 12, 14 to 18 and 26 are the tool bars'; the others
    // complete the list.
    return {QStringLiteral("application-exit"),
            QStringLiteral("dialog-information"),
            QStringLiteral("document-new"),
            QStringLiteral("document-open"),
            QStringLiteral("document-save"),
            QStringLiteral("document-print"),
            QStringLiteral("edit-cut"),
            QStringLiteral("edit-copy"),
            QStringLiteral("edit-paste"),
            QStringLiteral("help-contents"),
            QStringLiteral("user-bookmarks"),
            QStringLiteral("accessories-dictionary"),
            QStringLiteral("preferences-desktop-locale"),
            QStringLiteral("edit-undo"),
            QStringLiteral("x-office-document"),
            QStringLiteral("x-office-spreadsheet"),
            QStringLiteral("web-browser"),
            QStringLiteral("audio-x-generic"),
            QStringLiteral("x-office-address-book"),
            QStringLiteral("edit-find"),
            QStringLiteral("format-justify-left"),
            QStringLiteral("format-justify-center"),
            QStringLiteral("format-justify-right"),
            QStringLiteral("format-text-bold"),
            QStringLiteral("format-text-italic"),
            QStringLiteral("format-text-underline"),
            QStringLiteral("help-about")};
}

QIcon TForm3::programIcon()
{
    initKnowledgeBankResources();
    return QIcon(QStringLiteral(":/lorvessa.png"));
}

void TForm3::loadLayout()
{
    // The layout builds a page before it adds it to its page control; when a
    // hosted control on it cannot be created, that page has no parent yet and
    // would outlive the window.
    QList<QPointer<QWidget>> before;
    for (QWidget* w : QApplication::topLevelWidgets())
        before << w;
    try {
        setupUi(this);
    } catch (...) {
        QList<QPointer<QWidget>> orphans;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != this && !w->parentWidget() && !before.contains(w))
                orphans << w;
        for (const QPointer<QWidget>& w : orphans)
            delete w.data();
        throw;
    }
}

TForm3::TForm3(QWidget* parent) : QMainWindow(parent)
{
    initKnowledgeBankResources();
    loadLayout();
    setWindowIcon(programIcon());
    createComponents();
    createDataComponents();
    arrangeControls();
    setupPanel3Glyphs();
    bindDataControls();
    connectHandlers();
    connectFormattingHandlers();
    connectPageHandlers();
    connectFindHandlers();
    connectStatusHandlers();
    connectExternalHandlers();
    setUpNoteCommands();

    // The whole layout has loaded: the data sets that it marks active open now.
    // A failure here escapes the window's creation and ends the start-up.
    openActiveDataSets();

    // The creation handler runs last. A failure in it goes to the default
    // error display and skips its remaining steps; the window stays usable.
    lv::runCreateHandler([this]() { FormCreate(); });

    // The clock ticks once the window stands: a tick taken while the creation
    // still waits (for its own paint, or a box that the creation handler
    // shows) would write the date before the first period has passed.
    Timer1->start();
}

TForm3::~TForm3() = default;

void TForm3::createComponents()
{
    ensureIconTheme();
    ImageList1 = new lv::ImageList(QSize(16, 16), this);
    ImageList1->setObjectName(QStringLiteral("ImageList1"));
    const QStringList names = imageListThemeNames();
    for (int i = 0; i < imageCount; ++i) {
        const QIcon own(QStringLiteral(":/images/toolbar/image%1.png").arg(i, 2, 10, QLatin1Char('0')));
        const QIcon theme = lv::colourThemeIcon(names.value(i));
        ImageList1->add(theme.isNull() ? own : theme);
    }

    OpenDialog1 = new lv::FileDialog(lv::FileDialog::Mode::Open, this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setFilter(QStringLiteral("Metin Dosyaları [*.txt]|*.txt|Zengin Metin Dosyaları [*.rtf]|*.rtf|"
                                          "HTM Dosyaları [*.htm]|*.htm"));
    OpenDialog1->setFilterIndex(1);
    OpenDialog1->setDefaultExt(QStringLiteral("*.txt"));
    // The home folder stands for the root of the system drive.
    OpenDialog1->setInitialDir(QDir::homePath());

    savedialog1 = new lv::FileDialog(lv::FileDialog::Mode::Save, this);
    savedialog1->setObjectName(QStringLiteral("savedialog1"));
    savedialog1->setFilter(QStringLiteral("Salt Metin Dosyaları [*.txt]|*.txt|Zengin Metin Dosyaları [*.rtf]|*.rtf"));
    savedialog1->setFilterIndex(1);
    savedialog1->setDefaultExt(QStringLiteral("*.txt"));

    PrintDialog1 = new lv::PrintDialog(this);
    PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));
    ColorDialog1 = new lv::ColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));
    FontDialog1 = new lv::FontDialog(this);
    FontDialog1->setObjectName(QStringLiteral("FontDialog1"));
    QFont dialogFont(QStringLiteral("MS Sans Serif"));
    dialogFont.setPixelSize(11);
    FontDialog1->setFont(dialogFont);
    FontDialog1->setColor(palette().color(QPalette::WindowText));

    FindDialog1 = new lv::FindDialog(this);
    FindDialog1->setObjectName(QStringLiteral("FindDialog1"));
    FindDialog1->setOptions(lv::FindDialog::Down);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
}

void TForm3::arrangeControls()
{
    resize(640, 484);

    // Tool bars: pictures from the image list, two groups of check buttons.
    for (auto* bar : {ToolBar1, ToolBar2}) {
        // They draw no edges: the band's full height is the buttons' and the
        // meaning panel's, which the style's tool-bar margins would cut.
        bar->layout()->setContentsMargins(0, 0, 0, 0);
        for (auto* button : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            const QVariant index = button->property("imageIndex");
            if (index.isValid())
                button->setIcon(ImageList1->icon(index.toInt()));
        }
    }
    m_pageButtons = new lv::ToolButtonGroup(this, false);
    m_pageButtons->setObjectName(QStringLiteral("pageButtons"));
    for (auto* button : {ToolButton4, ToolButton5, ToolButton10, ToolButton11})
        m_pageButtons->addButton(button);
    ToolButton4->setChecked(true);
    m_hintButtons = new lv::ToolButtonGroup(this, true);
    m_hintButtons->setObjectName(QStringLiteral("hintButtons"));
    m_hintButtons->addButton(ToolButton2);
    ToolButton2->setChecked(true);

    // Only the page buttons change the page: no tab ever shows.
    for (int i = 0; i < PageControl1->count(); ++i)
        PageControl1->setTabVisible(i, false);
    PageControl1->tabBar()->hide();
    PageControl1->setFocusPolicy(Qt::NoFocus);
    PageControl1->setCurrentWidget(TabSheet2);

    // Tabs drawn as buttons. The style sheet is the tab bar's alone: on the
    // page control it would hide the window's font and the palettes of every
    // control on its pages.
    PageControl2->setCurrentWidget(TabSheet6);
    PageControl2->setDocumentMode(true);
    PageControl2->tabBar()->setDrawBase(false);
    PageControl2->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar { font-family: \"%1\"; font-size: %2pt; }"
                       "QTabBar::tab { border: 1px solid palette(dark); border-radius: 2px; padding: 1px 0px;"
                       " margin: 0px; min-width: 0px; background: palette(button); }"
                       "QTabBar::tab:selected { background: palette(mid); }")
            .arg(font().family())
            .arg(font().pointSize()));

    // The splitter's navy bar, painted by its handle alone for the same reason.
    if (QSplitterHandle* handle = Splitter1->handle(1)) {
        QPalette navy = handle->palette();
        navy.setColor(QPalette::Window, QColor(0, 0, 128));
        handle->setPalette(navy);
        handle->setAutoFillBackground(true);
    }
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    PageControl2->resize(204, PageControl2->height());
    Splitter1->setSizes({qMax(30, width() - 204 - Splitter1->handleWidth()), 204});

    // The note editor lies over the staging editor, which stays reachable.
    DBRichEdit1->raise();

    StatusBar2->addPanel(420, Qt::AlignCenter);
    StatusBar2->addPanel(50, Qt::AlignCenter);

    // Alt+F4 closes the window also where no window manager handles it.
    auto* altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    altF4->setContext(Qt::WindowShortcut);
    connect(altF4, &QShortcut::activated, this, &QWidget::close);
}

void TForm3::connectHandlers()
{
    lv::connectHandler(k1, &QAction::triggered, this, &TForm3::k1Click);
    lv::connectHandler(ToolButton1, &QToolButton::clicked, this, &TForm3::ToolButton1Click);
    lv::connectHandler(ToolButton30, &QToolButton::clicked, this, &TForm3::ToolButton30Click);
    // The menu entry of the same name runs the tool button's command.
    lv::connectHandler(ProgramHakknda1, &QAction::triggered, this, &TForm3::ToolButton30Click);
    connect(DBGrid2, &lv::DBGrid::drawColumnCell, this, &TForm3::DBGrid2DrawColumnCell);
    lv::connectHandler(Edit1, &QLineEdit::textChanged, this, &TForm3::Edit1Change);
    setUpQueryPage();
    setUpWordLookup();
}

void TForm3::fitOuterSize()
{
    // The layout's size is the outer size, frame included.
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.isEmpty())
        return;
    resize(QSize(640, 484) - frame);
    lv::centreOnScreen(this);
}

void TForm3::FormCreate()
{
    // 1. Show the window in front of the splash window and paint it at once.
    lv::centreOnScreen(this);
    lv::showAndPaint(this);
    fitOuterSize();

    // 2. The word table with the configured password.
    reopenWordTable();

    // 3. The user still sees what the boxes and dialogs format.
    DBRichEdit1->setHideSelection(false);

    // 4. The screen's font families and "Default", sorted as one list.
    QStringList families = QFontDatabase::families();
    families << QStringLiteral("Default");
    families.removeDuplicates();
    std::sort(families.begin(), families.end(),
              [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    ComboBox1->addItems(families);
    const QFont base = DBRichEdit1->font();
    ComboBox1->setText(base.family());

    // 5. Hints reach the status bar.
    connect(lv::HintTracker::instance(), &lv::HintTracker::hintChanged, this, &TForm3::ShowStatusHint,
            Qt::UniqueConnection);

    // 6. Sizes 8 to 18.
    for (int size = 8; size <= 18; ++size)
        ComboBox2->addItem(QString::number(size));
    ComboBox2->setText(QString::number(qRound(base.pointSizeF())));

    // 7. The format of the editor's current selection.
    const QFont selection = DBRichEdit1->currentCharFormat().font().resolve(DBRichEdit1->document()->defaultFont());
    ComboBox1->setText(selection.family());
    ComboBox2->setText(QString::number(qRound(selection.pointSizeF())));

    qCInfo(lcStartup).noquote() << QStringLiteral("Form3 shows the note \"%1\"").arg(DBEdit6->text());
}

void TForm3::ShowStatusHint(const QString& hint)
{
    StatusBar2->setPanelText(0, hint);
}

void TForm3::FormClose(CloseAction& action)
{
    action = CloseAction::Free;
}

void TForm3::closeEvent(QCloseEvent* event)
{
    // Nothing asks the user. The window is not destroyed here: it goes with the
    // application at exit. The note being edited is kept as a move would keep
    // it; a note that cannot be posted keeps the window open.
    if (!settleNotes()) {
        event->ignore();
        return;
    }
    CloseAction action = CloseAction::Hide;
    if (!lv::callHandler([&]() { FormClose(action); })) {
        event->ignore();
        return;
    }
    if (action == CloseAction::None) {
        event->ignore();
        return;
    }
    event->accept();
    // As the main window, every close other than none ends the program: the
    // application object ends its loop when its main window accepts a close.
    if (!lv::Application::instance() || lv::Application::instance()->mainForm() != this)
        QCoreApplication::quit();
}

void TForm3::k1Click()
{
    close();
}

void TForm3::ToolButton1Click()
{
    close();
}

void TForm3::ToolButton30Click()
{
    showAboutBox();
}
