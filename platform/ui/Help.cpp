/*
 * Shows help topics in one shared window. Requests for a topic come through winHelp(), from
 * helpContext() or the F1 key, and end in showTopic(), which reads the file, finds the topic and
 * displays it. Links and the contents button take the same path with the file last loaded. When
 * something is missing, showError() puts the message where the topic would be. A window's own help
 * file goes before the application's.
 */
#include "ui/Help.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace lv {

namespace {

// Closing the viewer deletes it (WA_DeleteOnClose). The QPointer then turns null by itself, and
// the next instance() makes a new window.
QPointer<HelpViewer> theViewer;
QString theApplicationHelpFile;

const char* const helpFileProperty = "lvHelpFile";
const char* const helpContextProperty = "lvHelpContext";

} // namespace

HelpViewer* HelpViewer::instance()
{
    if (!theViewer)
        theViewer = new HelpViewer();
    return theViewer;
}

HelpViewer* HelpViewer::existing()
{
    return theViewer;
}

HelpViewer::HelpViewer() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Yardım"));
    resize(520, 420);

    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    m_contents = new QToolButton(this);
    m_contents->setObjectName(QStringLiteral("HelpContents"));
    m_contents->setText(QStringLiteral("İçindekiler"));
    m_contents->setEnabled(false);
    bar->addWidget(m_contents);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("HelpTopicTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    m_title->setFont(bold);
    bar->addWidget(m_title, 1);
    layout->addLayout(bar);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("HelpText"));
    // Links name topics of the file; nothing is fetched from outside.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    layout->addWidget(m_browser, 1);

    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpViewer::followLink);
    connect(m_contents, &QToolButton::clicked, this, [this]() {
        if (m_file.contentsContext() != 0)
            showTopic(m_requested, m_file.contentsContext());
    });
}

QString HelpViewer::topicTitle() const
{
    return m_title->text();
}

bool HelpViewer::loadFile(const QString& name)
{
    const QString path = HelpFile::locate(name);
    if (path.isEmpty()) {
        showError(QStringLiteral("Yardım dosyası bulunamadı: %1").arg(name));
        return false;
    }
    // Read on every request, so an edited file shows as it now is.
    HelpFile file;
    QString error;
    // The file is read into a local object, so m_file is replaced as a whole: by the new file, or
    // by an empty one when reading fails.
    if (!file.load(path, &error)) {
        m_file = HelpFile();
        showError(error);
        return false;
    }
    m_file = file;
    // Kept for links and the contents button, which ask for the same name again.
    m_requested = name;
    return true;
}

bool HelpViewer::showTopic(const QString& name, int context)
{
    if (!loadFile(name))
        return false;
    const HelpTopic* topic = m_file.topic(context);
    if (!topic) {
        showError(QStringLiteral("Bu konu yardım dosyasında yok: %1").arg(context));
        return false;
    }
    display(*topic);
    return true;
}

bool HelpViewer::showContents(const QString& name)
{
    if (!loadFile(name))
        return false;
    // If the contents topic is not in the file, the first one that contexts() lists is opened
    // instead. With no topics at all, showTopic() reports the missing one.
    int context = m_file.contentsContext();
    if (!m_file.topic(context) && !m_file.contexts().isEmpty())
        context = m_file.contexts().first();
    return showTopic(name, context);
}

void HelpViewer::showError(const QString& text)
{
    m_error = text;
    m_context = 0;
    setWindowTitle(QStringLiteral("Yardım"));
    m_title->setText(QString());
    m_browser->setPlainText(text);
    m_contents->setEnabled(false);
    show();
    raise();
    activateWindow();
}

void HelpViewer::display(const HelpTopic& topic)
{
    m_error.clear();
    m_context = topic.context;
    setWindowTitle(m_file.title().isEmpty() ? QFileInfo(m_file.fileName()).fileName() : m_file.title());
    m_title->setText(topic.title);
    m_browser->setHtml(topic.body);
    m_contents->setEnabled(m_file.topic(m_file.contentsContext()) != nullptr);
    show();
    raise();
    activateWindow();
}

void HelpViewer::followLink(const QUrl& url)
{
    if (url.scheme() == QLatin1String("topic")) {
        bool ok = false;
        // A link "topic:12" has the path "12" and opens context 12 of the same file; a path that
        // is no number is ignored.
        const int context = url.path().toInt(&ok);
        if (ok)
            showTopic(m_requested, context);
    }
    // Other links stay where they are: the help never opens anything outside.
}

// True means the command is known, not that the topic was found: a missing topic is reported in
// the viewer and still gives true.
bool winHelp(QWidget* owner, const QString& file, int command, int data)
{
    Q_UNUSED(owner);
    switch (command) {
    case HELP_CONTEXT:
        HelpViewer::instance()->showTopic(file, data);
        return true;
    case HELP_CONTENTS:
        HelpViewer::instance()->showContents(file);
        return true;
    case HELP_QUIT:
        // existing() is used here so that a quit request does not make a viewer only to close it.
        if (HelpViewer* viewer = HelpViewer::existing())
            viewer->close();
        return true;
    default:
        return false;
    }
}

void setApplicationHelpFile(const QString& file)
{
    theApplicationHelpFile = file;
}

QString applicationHelpFile()
{
    return theApplicationHelpFile;
}

// The values are kept as dynamic properties on the window, so they go away with it. A window
// without them reads as an empty file name and context 0.
void setWindowHelp(QWidget* window, const QString& file, int context)
{
    window->setProperty(helpFileProperty, file);
    window->setProperty(helpContextProperty, context);
}

QString windowHelpFile(const QWidget* window)
{
    return window ? window->property(helpFileProperty).toString() : QString();
}

int windowHelpContext(const QWidget* window)
{
    return window ? window->property(helpContextProperty).toInt() : 0;
}

bool helpContext(int context)
{
    // With no active window, windowHelpFile() gets null and returns an empty name, so the
    // application's file is used.
    QWidget* active = QApplication::activeWindow();
    QString file = windowHelpFile(active);
    if (file.isEmpty())
        file = applicationHelpFile();
    if (file.isEmpty())
        return false;
    return winHelp(active, file, HELP_CONTEXT, context);
}

void installHelpKey(QWidget* window)
{
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setObjectName(QStringLiteral("HelpKey"));
    key->setContext(Qt::WindowShortcut);
    // The file and context are looked up at each key press, so a later setWindowHelp() takes
    // effect. The window's context number is used even with the application's file.
    QObject::connect(key, &QShortcut::activated, window, [window]() {
        QString file = windowHelpFile(window);
        if (file.isEmpty())
            file = applicationHelpFile();
        if (!file.isEmpty())
            winHelp(window, file, HELP_CONTEXT, windowHelpContext(window));
    });
}

} // namespace lv
