#pragma once

#include <QPlainTextEdit>

namespace lv {

// A small multi-line box for a typed SQL statement. Its lines are display
// lines: with word wrap on, a line that does not fit the box's width goes on
// in the next display line, and each display line counts as one line, so
// how many lines a text takes depends on the current width. The box shows
// no scroll bars.
//
// Lengths count a line break as two characters (CR LF), as the statement
// files store it. Typing and pasting are held to maxLength(); setText() and
// loadFromFile() are not, up to the box's capacity.
class StatementMemo : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int DefaultMaxLength = 200;
    // The most that the box holds at all, whatever brings the text in.
    static constexpr int Capacity = 65535;

    explicit StatementMemo(QWidget* parent = nullptr);

    // 0 means no limit for typing and pasting.
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length);

    // Characters held, a line break counting two.
    int length() const;

    // The text with '\n' between its lines. setText() takes CR, LF and CR LF
    // as line breaks; it is not held to maxLength().
    QString text() const;
    void setText(const QString& text);

    // The number of display lines, less one when the last display line is
    // empty: an empty box counts none, a box holding one line break counts one.
    int lineCount() const;
    // Display line `index` without its line break; empty past the last line.
    QString line(int index) const;

    // Replaces the text with the file's lines (code page 1254). Raises
    // EFOpenError when the file cannot be read and EOutOfResources
    // "Text exceeds memo capacity" when it is longer than the box can hold;
    // either way the box keeps its text.
    void loadFromFile(const QString& fileName);
    // Writes the text's lines with CR LF between them and none after the last;
    // word-wrap breaks are not written. Raises EFCreateError.
    void saveToFile(const QString& fileName) const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int selectedLength() const;
    // What typing or pasting may still add in place of the selection; -1 for no limit.
    int room() const;
    // The width of a display line at the box's current size, also while the
    // box is hidden and has not yet been told its size.
    qreal lineWidth() const;
    // The display lines from the first on; `upTo` >= 0 stops once that line is known.
    QStringList displayLines(int upTo) const;

    int m_maxLength = DefaultMaxLength;
};

} // namespace lv
