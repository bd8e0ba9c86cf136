#pragma once

#include "os/HelpFile.h"

#include <QString>
#include <QWidget>

class QLabel;
class QTextBrowser;
class QToolButton;

namespace lv {

// Help commands, with the platform's values.
enum HelpCommand : int {
    HELP_CONTEXT = 0x0001,
    HELP_QUIT = 0x0002,
    HELP_CONTENTS = 0x0003,
};

// The help engine's window: one for the program, showing one topic of one help
// file at a time, like the system's help program. Object name "HelpViewer".
// A file or topic that cannot be shown is said in the window itself, so a
// help request never blocks the window that made it.
class HelpViewer : public QWidget
{
    Q_OBJECT
public:
    // The viewer, made on first use.
    static HelpViewer* instance();
    // The viewer if one exists.
    static HelpViewer* existing();

    // Shows `context` of the help file `name` (a bare name is searched for,
    // HelpFile::locate). False when the file or the topic is missing; the
    // window then says so.
    bool showTopic(const QString& name, int context);
    bool showContents(const QString& name);

    QString currentFile() const { return m_file.fileName(); }
    int currentContext() const { return m_context; }
    QString topicTitle() const;
    QString errorText() const { return m_error; }
    QTextBrowser* browser() const { return m_browser; }

private:
    HelpViewer();
    bool loadFile(const QString& name);
    void showError(const QString& text);
    void display(const HelpTopic& topic);
    void followLink(const QUrl& url);

    HelpFile m_file;
    QString m_requested;
    int m_context = 0;
    QString m_error;
    QLabel* m_title = nullptr;
    QTextBrowser* m_browser = nullptr;
    QToolButton* m_contents = nullptr;
};

// The help engine's request: shows a topic (HELP_CONTEXT, `data` is the context
// number), the contents (HELP_CONTENTS) or closes the viewer (HELP_QUIT). The
// owner is the window that asks. True when the engine took the request.
bool winHelp(QWidget* owner, const QString& file, int command, int data);

// The application's help file: set once, it stays for the rest of the run.
void setApplicationHelpFile(const QString& file);
QString applicationHelpFile();

// A window's own help file and help context.
void setWindowHelp(QWidget* window, const QString& file, int context);
QString windowHelpFile(const QWidget* window);
int windowHelpContext(const QWidget* window);

// The application's help request by context number: the help file of the
// active window when it has one of its own, else the application's.
bool helpContext(int context);

// F1 anywhere in `window` asks for the window's help context in its help file.
void installHelpKey(QWidget* window);

} // namespace lv
