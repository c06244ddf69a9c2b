#include "support/PaintedTexts.h"
#include "ui/SampleFit.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace samplefittest {

// The boxes a figure is shown in, each as a window of its own.
struct BoxCase
{
    const char *name;
    std::function<QWidget *()> make;
    QString sample = MoneySample();
};

QLineEdit *TextOf(QWidget *box)
{
    if (auto *combo = qobject_cast<QComboBox *>(box))
        return combo->lineEdit();
    if (qobject_cast<QAbstractSpinBox *>(box))
        return box->findChild<QLineEdit *>();
    return qobject_cast<QLineEdit *>(box);
}

const BoxCase Boxes[] = {
    {"a box", [] { return new QLineEdit; }},
    {"a box without a frame",
     [] {
         auto *box = new QLineEdit;
         box->setFrame(false);
         return box;
     }},
    {"a read-only box with text margins, its text on the right",
     [] {
         auto *box = new QLineEdit;
         box->setReadOnly(true);
         box->setTextMargins(3, 0, 5, 0);
         box->setAlignment(Qt::AlignRight);
         return box;
     }},
    {"a box of a fixed width",
     [] {
         auto *box = new QLineEdit;
         box->setFixedWidth(40);
         return box;
     }},
    {"a box in a larger font",
     [] {
         auto *box = new QLineEdit;
         QFont font = box->font();
         font.setPointSize(font.pointSize() * 2);
         box->setFont(font);
         return box;
     }},
    {"an editable drop-down box",
     [] {
         auto *box = new QComboBox;
         box->setEditable(true);
         box->addItems({QStringLiteral("5"), QStringLiteral("12")});
         return box;
     }},
    {"a date edit with its calendar",
     [] {
         auto *box = new QDateEdit;
         box->setCalendarPopup(true);
         box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
         return box;
     },
     QStringLiteral("2026-12-31")},
    {"a spin box",
     [] {
         auto *box = new QDoubleSpinBox;
         box->setRange(0, 1e8);
         return box;
     }},
};

// Where the text of `box` is painted: the text and the left end of its first run, in its line
// edit's coordinates.
testkit::PaintedText Painted(QWidget *box)
{
    QString text;
    QPointF at(1e9, 0);
    // A selected text is written twice.
    TextOf(box)->deselect();
    for (const testkit::PaintedText &run : testkit::TextsPaintedBy(TextOf(box))) {
        text += run.text;
        at.setX(qMin(at.x(), run.at.x()));
    }
    return {text, at};
}

std::unique_ptr<QWidget> Shown(const BoxCase &c, int width, const QString &text)
{
    std::unique_ptr<QWidget> box(c.make());
    FitToSample(box.get(), c.sample);
    box->setFixedWidth(width < 0 ? box->minimumWidth() : width);
    // A date edit and a spin box write their own text.
    if (auto *date = qobject_cast<QDateEdit *>(box.get()))
        date->setDate(QDate::fromString(text, date->displayFormat()));
    else if (auto *spin = qobject_cast<QDoubleSpinBox *>(box.get()))
        spin->setValue(text.toDouble());
    else
        TextOf(box.get())->setText(text);
    box->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    return box;
}

} // namespace samplefittest

// A box fitted to a figure shows it whole and where a wider box shows it: QLineEdit does not
// scroll it. One pixel less, and a box being typed in scrolls the figure as QLineEdit does, so
// the fit is the least that shows it whole.
TEST(SampleFitTest, AFittedBoxIsTheLeastThatShowsTheFigureWhole)
{
    using namespace samplefittest;
    for (const BoxCase &c : Boxes) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> wide = Shown(c, 600, c.sample);
        const testkit::PaintedText unscrolled = Painted(wide.get());
        ASSERT_EQ(unscrolled.text, c.sample);

        std::unique_ptr<QWidget> fitted = Shown(c, -1, c.sample);
        EXPECT_EQ(FittedSample(fitted.get()), c.sample);
        fitted->activateWindow();
        TextOf(fitted.get())->setFocus();
        TextOf(fitted.get())->home(false);
        const testkit::PaintedText atStart = Painted(fitted.get());
        TextOf(fitted.get())->end(false);
        const testkit::PaintedText atEnd = Painted(fitted.get());
        EXPECT_EQ(atEnd.text, c.sample);
        if (TextOf(fitted.get())->alignment() & Qt::AlignLeft)
            EXPECT_EQ(atEnd.at.x(), unscrolled.at.x());
        EXPECT_EQ(atEnd.at.x(), atStart.at.x()) << "scrolled";

        std::unique_ptr<QWidget> narrower = Shown(c, fitted->width() - 1, c.sample);
        narrower->activateWindow();
        QLineEdit *edit = TextOf(narrower.get());
        edit->setReadOnly(false);
        edit->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(narrower.get()));
        edit->home(false);
        const qreal left = Painted(narrower.get()).at.x();
        edit->end(false);
        EXPECT_LT(Painted(narrower.get()).at.x(), left) << "not scrolled";
    }
}

// A figure wider than its box never shows as another figure: while nobody types in the box, it
// shows the figure's start ending in "…" and the whole figure as its tooltip, whether the cursor
// stands at its start or its end. Typing in it shows the figure as QLineEdit does.
TEST(SampleFitTest, AWiderFigureShowsCutUnlessTyped)
{
    using namespace samplefittest;
    for (const BoxCase &c : Boxes) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> probe(c.make());
        // A spin box writes its own text, within its range and format.
        if (qobject_cast<QAbstractSpinBox *>(probe.get()))
            continue;
        const QString wider = QStringLiteral("1231163999.64");
        std::unique_ptr<QWidget> box = Shown(c, -1, wider);
        QLineEdit *edit = TextOf(box.get());
        edit->clearFocus();
        for (const bool atEnd : {false, true}) {
            atEnd ? edit->end(false) : edit->home(false);
            const QString shown = Painted(box.get()).text;
            EXPECT_TRUE(shown.endsWith(u'…')) << shown.toStdString();
            EXPECT_TRUE(wider.startsWith(shown.chopped(1))) << shown.toStdString();
        }
        QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(edit, &tip);
        EXPECT_EQ(QToolTip::text(), wider);
        QToolTip::hideText();

        edit->setText(c.sample);
        EXPECT_EQ(Painted(box.get()).text, c.sample);

        edit->setText(wider);
        edit->setReadOnly(false);
        box->activateWindow();
        edit->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box.get()));
        EXPECT_EQ(Painted(box.get()).text, wider);
    }
}
