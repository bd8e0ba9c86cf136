#pragma once

#include "rtf/RtfFormat.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QTextEdit>

#include <functional>

class QIODevice;
class QPrinter;

namespace lv {

// The character format of a selection as the program's handlers see it.
struct CharAttributes
{
    QString name;
    int size = 0;    // whole points
    int style = 0;   // FontStyle flags
    QColor color;    // invalid: the automatic colour (the window-text colour)
    int charset = rtf::DefaultCharset;
    int pitch = fpDefault;

    bool operator==(const CharAttributes&) const = default;
};

// Options of findText.
enum FindOption { foMatchCase = 1, foWholeWord = 2, foDown = 4 };

// A rich-text edit with the conventions the program counts on:
//
// - Positions and the plain text count a paragraph break as two characters,
//   CR LF, because every position the handlers compute is in those units
//   (find in the note, selection start and length). A line break inside a
//   paragraph counts one (it shows as a vertical tab in the plain text).
// - The selection's character attributes are read at one place: for a
//   selection, the format of its first character; for a caret, the format
//   that typing would take there (the character before it). They are
//   written to the whole selection, or to what is typed next at the caret.
// - Paragraph alignment is read from the paragraph of the selection's start
//   and written to every paragraph the selection touches.
// - A modified flag of its own, set by every change of content (format
//   changes included) and cleared by loading and by setModified(false).
// - Lines wrap at word boundaries, and a word longer than the line breaks
//   where the line ends. While the document holds a word far longer than any
//   line (longestWrappedWord() characters without a break opportunity), every
//   line breaks where it ends: Qt's word-boundary wrapping measures the rest
//   of such a word again for each of its lines, which grows with the square
//   of the word and freezes the control on a large note.
class RichEdit : public QTextEdit
{
    Q_OBJECT
public:
    explicit RichEdit(QWidget* parent = nullptr);
    ~RichEdit() override;

    // Text and positions (CR LF counting, 0-based).
    QString plainText() const;
    int textLength() const;
    int selStart() const;
    int selLength() const;
    void setSelStart(int start);  // collapses the selection there
    void setSelLength(int length); // from selStart(), scrolls the caret into view
    QString selText() const;
    void setSelText(const QString& text); // replaces the selection, taking the insertion point's format

    // Character attributes of the selection.
    CharAttributes selAttributes() const;
    void setSelAttributes(const CharAttributes& attributes); // all of them, all four style flags
    QString selAttrName() const { return selAttributes().name; }
    int selAttrSize() const { return selAttributes().size; }
    int selAttrStyle() const { return selAttributes().style; }
    QColor selAttrColor() const { return selAttributes().color; }
    int selAttrCharset() const { return selAttributes().charset; }
    int selAttrPitch() const { return selAttributes().pitch; }
    void setSelAttrName(const QString& name);
    void setSelAttrSize(int points); // below 1 counts as 1, above 1638 as 1638
    void setSelAttrStyle(int style);
    void setSelAttrColor(const QColor& color); // invalid: the automatic colour
    void setSelAttrCharset(int charset);
    void setSelAttrPitch(int pitch);

    int paraAlignment() const;
    void setParaAlignment(int alignment);

    // The format of text that carries none of its own.
    void setDefaultFont(const QFont& font, int charset = rtf::DefaultCharset);
    QFont defaultFont() const;
    int defaultCharset() const { return m_defaultCharset; }

    // Plain-text mode: streams and the clipboard carry plain text only.
    bool plainTextMode() const { return m_plainTextMode; }
    void setPlainTextMode(bool on);

    // Whether the selection disappears while the control has no focus.
    bool hideSelection() const { return m_hideSelection; }
    void setHideSelection(bool hide);

    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);

    bool isModified() const { return m_modified; }
    void setModified(bool modified);

    // Streams. Loading replaces the whole content: RTF when the bytes are RTF
    // (and the control is not in plain-text mode), plain text otherwise, with
    // CR LF, lone CR and lone LF as paragraph breaks. Saving writes RTF (plain
    // text in code page 1254 with CR LF in plain-text mode). Failures raise
    // EOutOfResources "Failed to Load Stream" / "Failed to Save Stream".
    void loadFromStream(QIODevice& device);
    void loadFromBytes(QByteArrayView bytes);
    void saveToStream(QIODevice& device) const;
    QByteArray saveToBytes() const;
    QByteArray selectionToRtf() const;

    // Files. Loading reads the file as loadFromStream does; a file that cannot
    // be opened raises EFOpenError "Cannot open file <name>", one larger than
    // maxLoadBytes() "Failed to Load Stream". Saving writes to a temporary
    // file beside the target and renames it over the target, so that a failed
    // save leaves no half-written file: one that cannot be created raises
    // EFCreateError "Cannot create file <name>", a failure while writing
    // "Failed to Save Stream". The names are given as the caller gave them.
    void loadFromFile(const QString& fileName);
    void saveToFile(const QString& fileName) const;
    static constexpr qint64 maxLoadBytes() { return qint64(64) * 1024 * 1024; }

    // Clipboard: RTF (text/rtf and application/rtf) plus plain text.
    // Virtual so that a control bound to a record can first ask for edit state,
    // whichever type the caller holds it by.
    virtual void cutToClipboard();
    void copyToClipboard();
    virtual void pasteFromClipboard();      // RTF when present, else the text
    virtual void pastePlainFromClipboard(); // the text, in the insertion point's format
    void clear();                   // empties the text as an undoable change

    // Prints the whole document over the printer's whole printable area,
    // page after page; an empty document prints one blank page.
    // Returns false when the printer cannot be started.
    bool print(QPrinter* printer, const QString& title = {}) const;

    // Position (CR LF counting) of the first match of `text` in [start, end)
    // of plainText(), or -1. end < 0 means the end of the text. Without
    // foMatchCase letters compare by their upper-case forms by the Turkish
    // rules (i with İ, ı with I); foWholeWord
    // wants no letter or digit on either side; without foDown the last match
    // in the range is found.
    int findText(const QString& text, int start, int end, int options) const;

    // Conversions between document positions and CR LF positions.
    int toRichPosition(int documentPosition) const;
    int toDocumentPosition(int richPosition) const;

    // Whether lines break where they end, not at word boundaries, because the
    // document holds a word longer than longestWrappedWord().
    bool breaksLongWords() const { return m_breaksLongWords; }
    static constexpr int longestWrappedWord() { return 1024; }

    // Texts of the stream failures.
    static QString loadFailedText() { return QStringLiteral("Failed to Load Stream"); }
    static QString saveFailedText() { return QStringLiteral("Failed to Save Stream"); }

Q_SIGNALS:
    void contentChanged();

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void changeSelectionFormat(const std::function<void(QTextCharFormat&)>& change);
    void loadPlainText(const QString& text);
    void insertPlain(QTextCursor& cursor, const QString& text);
    void updateSelectionPalette();
    QTextCharFormat effectiveFormat() const;
    void followLongWords(int from, int added);

    int m_defaultCharset = rtf::DefaultCharset;
    bool m_plainTextMode = false;
    bool m_hideSelection = true;
    bool m_modified = false;
    bool m_loading = false;
    bool m_breaksLongWords = false;
};

} // namespace lv
