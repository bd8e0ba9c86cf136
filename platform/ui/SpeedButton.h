#pragma once

#include <QPixmap>
#include <QToolButton>

namespace lv {

// A tool-bar button that never takes the keyboard focus, so it acts on the
// control that has it. With a group index other than 0 it stays down when
// clicked; the buttons of one parent that share a group index are exclusive,
// and with allowAllUp the down button goes up again when clicked.
class SpeedButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(int groupIndex READ groupIndex WRITE setGroupIndex)
    Q_PROPERTY(bool allowAllUp READ allowAllUp WRITE setAllowAllUp)
    Q_PROPERTY(bool flat READ isFlat WRITE setFlat)
    Q_PROPERTY(int numGlyphs READ numGlyphs)

public:
    explicit SpeedButton(QWidget* parent = nullptr);

    int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int index);
    bool allowAllUp() const { return m_allowAllUp; }
    void setAllowAllUp(bool allow);
    bool isFlat() const { return autoRaise(); }
    void setFlat(bool flat) { setAutoRaise(flat); }

    // The glyph holds `numGlyphs` pictures side by side: the first for the
    // normal state, the second (when there is one) for the disabled state.
    void setGlyph(const QPixmap& glyph, int numGlyphs = 1);
    int numGlyphs() const { return m_numGlyphs; }

protected:
    void nextCheckState() override;

private:
    void releaseSiblings();

    int m_groupIndex = 0;
    bool m_allowAllUp = false;
    int m_numGlyphs = 1;
};

} // namespace lv
