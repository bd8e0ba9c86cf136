/*
 * Tests an editable combo box through real key presses, mouse clicks and pasting, and checks which
 * handlers run, in what order and with what text. makeBox() builds a focused box whose change and
 * click handlers write to one event list, while exceptions thrown by handlers arrive in an error
 * sink that init() installs. Text set by code must stay silent, and a choice from the list must
 * report a click and then a change. The last test builds its own narrow box and measures the open
 * list instead.
 */
#include "os/Exception.h"
#include "ui/ComboBox.h"
#include "ui/HandlerCall.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

class TestComboBox : public QObject
{
    Q_OBJECT

    std::unique_ptr<lv::ComboBox> m_box;
    // Handler calls in the order they came, each with the text the box held at that moment. This
    // shows the order of click and change, and also that the text was already set when they ran.
    QStringList m_events;
    // Messages of the exceptions that handlers threw, as they reached the sink.
    QStringList m_failures;

    // Replaces any earlier box. The member keeps ownership, so the returned pointer is good until
    // cleanup() or the next call.
    lv::ComboBox* makeBox()
    {
        m_box = std::make_unique<lv::ComboBox>();
        m_box->addItems({QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11")});
        // Matches none of the four entries, so the box starts with free text.
        m_box->setText(QStringLiteral("ComboBox2"));
        m_box->setChangeHandler([this]() { m_events << QStringLiteral("change:") + m_box->text(); });
        m_box->setClickHandler([this]() { m_events << QStringLiteral("click:") + m_box->text(); });
        m_box->show();
        // Key input needs an exposed and active window. A failure here gives at most a warning,
        // since QVERIFY can't be used in a function that returns a value.
        if (QTest::qWaitForWindowExposed(m_box.get())) {
            m_box->activateWindow();
            if (!QTest::qWaitForWindowActive(m_box.get()))
                qWarning("box not active");
        }
        m_box->setFocus();
        return m_box.get();
    }

private Q_SLOTS:
    void init()
    {
        m_events.clear();
        m_failures.clear();
        // The sink receives an exception_ptr, whose content can be reached only by throwing it
        // again and catching it by type.
        lv::setHandlerErrorSink([this](std::exception_ptr failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const lv::Exception& e) {
                m_failures << e.message();
            }
        });
    }

    void cleanup()
    {
        // The box goes first, so the sink is still in place for as long as the box and its
        // handlers exist.
        m_box.reset();
        lv::setHandlerErrorSink({});
    }

    void settings()
    {
        auto* box = makeBox();
        QVERIFY(box->isEditable());
        QCOMPARE(box->maxVisibleItems(), 8);
        QCOMPARE(box->text(), QStringLiteral("ComboBox2"));
        QCOMPARE(box->count(), 4);
    }

    void textFromCodeRaisesNothing()
    {
        auto* box = makeBox();
        box->setText(QStringLiteral("10"));
        // The text before was an entry of the list and this one is not; neither may raise an
        // event. The entry added next must leave the text alone too.
        box->setText(QStringLiteral("Verdana"));
        box->addItem(QStringLiteral("12"));
        QCOMPARE(box->text(), QStringLiteral("Verdana"));
        QVERIFY(m_events.isEmpty());
    }

    void everyUserChangeOfTheText()
    {
        auto* box = makeBox();
        // With everything selected, the first key replaces "ComboBox2", so the texts run "1", "12"
        // and, after the backspace, "1".
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), QStringLiteral("12"));
        QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
        QCOMPARE(m_events,
                 (QStringList{QStringLiteral("change:1"), QStringLiteral("change:12"), QStringLiteral("change:1")}));
        m_events.clear();
        QApplication::clipboard()->setText(QStringLiteral("4"));
        box->lineEdit()->paste();
        // The paste lands behind the remaining "1" and counts as a single change.
        QCOMPARE(m_events, QStringList{QStringLiteral("change:14")});
        // Typed text never joins the list.
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        QCOMPARE(box->count(), 4);
    }

    void listChoiceSetsTextThenClickThenChange()
    {
        auto* box = makeBox();
        box->showPopup();
        QAbstractItemView* view = box->view();
        // The list opens in a window of its own, and its rows are measured and clicked only once
        // that is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(view->window()));
        // Row 2 holds "10". The rectangle is in viewport coordinates, which is why the click goes
        // to the viewport and not to the view.
        const QRect item = view->visualRect(box->model()->index(2, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
        QTRY_VERIFY(!view->isVisible());
        QCOMPARE(m_events, (QStringList{QStringLiteral("click:10"), QStringLiteral("change:10")}));
        QCOMPARE(box->text(), QStringLiteral("10"));
    }

    void arrowKeyChoice()
    {
        auto* box = makeBox();
        // Text that matches an entry also sets the place in the list, so the Down key goes on from
        // "9" to "10".
        box->setText(QStringLiteral("9"));
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(box->text(), QStringLiteral("10"));
        QCOMPARE(m_events, (QStringList{QStringLiteral("click:10"), QStringLiteral("change:10")}));
    }

    void failingClickSkipsTheChange()
    {
        auto* box = makeBox();
        // Logs first and throws afterwards, so the list still shows that the click handler ran.
        box->setClickHandler([this]() {
            m_events << QStringLiteral("click:") + m_box->text();
            throw lv::EConvertError(QStringLiteral("'x' is not a valid integer value"));
        });
        box->setText(QStringLiteral("8"));
        QTest::keyClick(box, Qt::Key_Down);
        QCOMPARE(m_events, QStringList{QStringLiteral("click:9")});
        QCOMPARE(m_failures, QStringList{QStringLiteral("'x' is not a valid integer value")});
        // The choice itself stands: the text moved from "8" to "9" before the handler failed, and
        // it isn't taken back.
        QCOMPARE(box->text(), QStringLiteral("9"));
    }

    void failingChangeIsReported()
    {
        auto* box = makeBox();
        box->setChangeHandler([]() { throw lv::EConvertError(QStringLiteral("'' is not a valid integer value")); });
        // Deleting the selected text empties the box in one step, so one change fails and one
        // message is expected.
        box->lineEdit()->selectAll();
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        QCOMPARE(m_failures, QStringList{QStringLiteral("'' is not a valid integer value")});
        QVERIFY(box->isVisible());
    }

    void listShowsEveryEntryWhole()
    {
        // Font names of the font-name box: longer than its 105 pixels, some
        // alike but in the middle.
        lv::ComboBox box;
        box.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
        const QStringList names{QStringLiteral("Default"),
                                QStringLiteral("DejaVu Sans Condensed"),
                                QStringLiteral("DejaVu Serif Condensed"),
                                QStringLiteral("Liberation Sans"),
                                QStringLiteral("Liberation Sans Narrow"),
                                QStringLiteral("Liberation Serif"),
                                QStringLiteral("Liberation Mono"),
                                QStringLiteral("DejaVu Sans Mono"),
                                QStringLiteral("DejaVu Math TeX Gyre"),
                                QStringLiteral("Noto Sans Mono CJK SC")};
        box.addItems(names);
        box.setFixedWidth(105);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.showPopup();
        QAbstractItemView* view = box.view();
        QWidget* popup = view->window();
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        // Measures with the font the list really uses, so the widths hold even if the system puts
        // another font in place of the one asked for.
        const QFontMetrics metrics(view->font());
        int longest = 0;
        for (const QString& name : names)
            longest = qMax(longest, metrics.horizontalAdvance(name));
        // Guards the test itself: if no name were wider than the box, a list as narrow as the box
        // would pass as well.
        QVERIFY(longest > 105);
        QVERIFY2(popup->width() > longest, qPrintable(QStringLiteral("%1 <= %2").arg(popup->width()).arg(longest)));
        // Each row shown has room for its whole text: the view draws it unshortened.
        for (int row = 0; row < names.size(); ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            // Counts only the part of the row inside the viewport, so a row that runs past the
            // edge is found too short.
            const int room = view->visualRect(index).intersected(view->viewport()->rect()).width();
            // The delegate's own size hint covers the text along with the margins it draws around
            // it.
            const int needed = view->itemDelegate()->sizeHint(QStyleOptionViewItem(), index).width();
            // Ten names may not fit at once, and rows scrolled out of sight have no visible width
            // to compare.
            if (view->visualRect(index).intersects(view->viewport()->rect()))
                QVERIFY2(room >= needed,
                         qPrintable(QStringLiteral("%1: %2 < %3").arg(names[row]).arg(room).arg(needed)));
        }
        // The two condensed names look different on screen.
        const QImage shown = view->viewport()->grab().toImage();
        const QRect sans = view->visualRect(view->model()->index(1, 0));
        const QRect serif = view->visualRect(view->model()->index(2, 0));
        // The names differ only in "Sans" and "Serif", so shortening them in the middle could make
        // both rows look the same.
        QVERIFY(shown.copy(sans) != shown.copy(serif));
        box.hidePopup();
    }
};

QTEST_MAIN(TestComboBox)
#include "tst_combobox.moc"
