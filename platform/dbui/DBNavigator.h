#pragma once

#include "db/DataSource.h"

#include <QWidget>

#include <array>

namespace lv {

class SpeedButton;

// The record navigator: ten flat buttons that move and edit the data set behind
// its data source. Each button is enabled only while its action makes sense for
// the data set's position and state; all are disabled while the data set is
// closed. The buttons never take the keyboard focus.
class DBNavigator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool flat READ isFlat WRITE setFlat)
    Q_PROPERTY(bool confirmDelete READ confirmDelete WRITE setConfirmDelete)
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    static constexpr int buttonCount = 10;

    explicit DBNavigator(QWidget* parent = nullptr);
    ~DBNavigator() override;

    DataSource* dataSource() const { return m_link.dataSource(); }
    void setDataSource(DataSource* source);

    bool isFlat() const { return m_flat; }
    void setFlat(bool flat);
    // Ask "Delete record?" before the delete button deletes.
    bool confirmDelete() const { return m_confirmDelete; }
    void setConfirmDelete(bool on) { m_confirmDelete = on; }

    // Buttons are named nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete,
    // nbEdit, nbPost, nbCancel and nbRefresh.
    SpeedButton* button(Button which) const { return m_buttons[which]; }
    static QString hintFor(Button which);
    QSize sizeHint() const override;
    // Does what the button does, as a click would (nothing when it is disabled).
    void btnClick(Button which);

Q_SIGNALS:
    // After a button's action ran.
    void clicked(lv::DBNavigator::Button which);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Link : public DataLink
    {
    public:
        explicit Link(DBNavigator* nav) : m_nav(nav) {}

    protected:
        void activeChanged() override { m_nav->updateButtons(); }
        void dataSetChanged() override { m_nav->updateButtons(); }
        void dataSetScrolled(int) override { m_nav->updateButtons(); }
        void editingChanged() override { m_nav->updateButtons(); }
        void recordChanged(Field*) override { m_nav->updateButtons(); }

    private:
        DBNavigator* m_nav;
    };

    void updateButtons();
    void run(Button which);
    void layoutButtons();

    Link m_link{this};
    std::array<SpeedButton*, buttonCount> m_buttons{};
    bool m_flat = false;
    bool m_confirmDelete = true;
};

} // namespace lv
