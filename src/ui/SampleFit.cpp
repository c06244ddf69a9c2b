#include "ui/SampleFit.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>
#include <QToolTip>

namespace samplefit_detail {

// QLineEdit keeps two pixels between its contents rectangle and its text on either side.
constexpr int LineEditTextMargin = 2;

// A line edit's panel as QLineEdit paints it, at `rect`.
QStyleOptionFrame panelOption(const QLineEdit *edit, const QRect &rect)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = rect;
    option.lineWidth = edit->hasFrame()
                           ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit)
                           : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return option;
}

// Where the text of a line edit with the panel `option` goes.
QRect textRoom(const QLineEdit *edit, const QStyleOptionFrame &option)
{
    const QRect contents =
        edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    return contents.marginsRemoved(edit->textMargins())
        .adjusted(LineEditTextMargin, 0, -LineEditTextMargin, 0);
}

// The width QLineEdit takes for `text`: the text and a pixel for the cursor after it.
int textWidth(const QWidget *box, const QString &text)
{
    return qRound(QFontMetricsF(box->font()).horizontalAdvance(text)) + 1;
}

// Any rectangle serves to measure what the frame and margins take. (A size hint would polish
// the box before its window is built.)
constexpr int ProbeWidth = 200;
constexpr int ProbeHeight = 30;

int lineEditWidthFor(const QLineEdit *edit, const QString &sample)
{
    const QRect probe(0, 0, ProbeWidth, ProbeHeight);
    return textWidth(edit, sample) + ProbeWidth - textRoom(edit, panelOption(edit, probe)).width();
}

// A box whose line edit `edit` stands where an editable combo box keeps its field: a combo box,
// and a date edit with a calendar, which lays its line edit out the same way.
int comboFieldWidthFor(const QWidget *box, const QLineEdit *edit, bool frame, const QString &sample)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    option.frame = frame;
    option.subControls = QStyle::SC_All;
    option.rect = QRect(0, 0, ProbeWidth, ProbeHeight);
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                     QStyle::SC_ComboBoxEditField, box);
    return ProbeWidth - field.width() + lineEditWidthFor(edit, sample);
}

int spinBoxWidthFor(const QAbstractSpinBox *box, const QLineEdit *edit, const QString &sample)
{
    QStyleOptionSpinBox option;
    option.initFrom(box);
    option.buttonSymbols = box->buttonSymbols();
    option.subControls = QStyle::SC_SpinBoxEditField;
    if (box->buttonSymbols() != QAbstractSpinBox::NoButtons)
        option.subControls |= QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
    if (box->hasFrame())
        option.subControls |= QStyle::SC_SpinBoxFrame;
    option.frame = box->hasFrame();
    option.rect = QRect(0, 0, ProbeWidth, ProbeHeight);
    const QRect field =
        box->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, box);
    return ProbeWidth - field.width() + lineEditWidthFor(edit, sample);
}

// The boxes fitted to a sample, and how their line edits show a text wider than the box: cut,
// ending in "…", wherever nobody types in it (QLineEdit itself would scroll it and show a part
// of it that reads as another text), with the whole text as the tooltip. One watcher serves all
// boxes, so fitting a box sends it no event while its window is still being built.
class FittedBoxes : public QObject
{
public:
    using QObject::QObject;

    static FittedBoxes &instance()
    {
        static QPointer<FittedBoxes> boxes;
        if (!boxes)
            boxes = new FittedBoxes(QCoreApplication::instance());
        return *boxes;
    }

    void add(QWidget *box, QLineEdit *edit, const QString &sample)
    {
        if (!m_samples.contains(box))
            connect(box, &QObject::destroyed, this,
                    [this](QObject *gone) { m_samples.remove(gone); });
        m_samples.insert(box, sample);
        watch(edit);
    }

    QString sample(const QWidget *box) const { return m_samples.value(box); }

    void watch(QLineEdit *edit)
    {
        edit->removeEventFilter(this);
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint && event->type() != QEvent::ToolTip)
            return false;
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (!edit || !shownCut(edit))
            return false;
        if (event->type() == QEvent::Paint)
            paintCut(edit);
        else
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), edit->text(), edit);
        return true;
    }

private:
    static bool shownCut(const QLineEdit *edit)
    {
        const bool typing = edit->hasFocus() && !edit->isReadOnly();
        return !typing && !LineEditShowsWhole(edit, edit->text());
    }

    static void paintCut(QLineEdit *edit)
    {
        QPainter painter(edit);
        QStyleOptionFrame panel = panelOption(edit, edit->contentsRect());
        edit->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, edit);
        const QRect room = textRoom(edit, panel);
        const QPalette::ColorGroup group = !edit->isEnabled()       ? QPalette::Disabled
                                           : edit->isActiveWindow() ? QPalette::Active
                                                                    : QPalette::Inactive;
        painter.setClipRect(room);
        painter.setPen(panel.palette.color(group, QPalette::Text));
        const Qt::Alignment across =
            QStyle::visualAlignment(edit->layoutDirection(), edit->alignment()) &
            Qt::AlignHorizontal_Mask;
        painter.drawText(
            room, int(across | Qt::AlignVCenter),
            edit->fontMetrics().elidedText(edit->text(), Qt::ElideRight, room.width()));
    }

    QHash<const QObject *, QString> m_samples;
};

} // namespace samplefit_detail

void FitToSample(QWidget *box, const QString &sample)
{
    using namespace samplefit_detail;
    int width = 0;
    QLineEdit *edit = nullptr;
    if (auto *combo = qobject_cast<QComboBox *>(box); combo && combo->lineEdit()) {
        edit = combo->lineEdit();
        width = comboFieldWidthFor(combo, edit, combo->hasFrame(), sample);
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(box)) {
        // Its line edit is its own child.
        edit = spin->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
        auto *date = qobject_cast<QDateTimeEdit *>(spin);
        width = date && date->calendarPopup() ? comboFieldWidthFor(date, edit, true, sample)
                                              : spinBoxWidthFor(spin, edit, sample);
    } else if ((edit = qobject_cast<QLineEdit *>(box))) {
        width = lineEditWidthFor(edit, sample);
    }
    Q_ASSERT_X(edit, "FitToSample", "a line edit, an editable combo box or a spin box");
    if (!edit)
        return;
    box->setMinimumWidth(qMax(box->minimumWidth(), width));
    // A box of a fixed width keeps it fixed, at the width the sample needs.
    if (box->maximumWidth() < width)
        box->setMaximumWidth(width);
    FittedBoxes::instance().add(box, edit, sample);
}

void FitToMoney(QWidget *box)
{
    FitToSample(box, MoneySample());
}

QString FittedSample(const QWidget *box)
{
    return samplefit_detail::FittedBoxes::instance().sample(box);
}

int LineEditTextRoom(const QLineEdit *box)
{
    using namespace samplefit_detail;
    return textRoom(box, panelOption(box, box->contentsRect())).width();
}

bool LineEditShowsWhole(const QLineEdit *box, const QString &text)
{
    return samplefit_detail::textWidth(box, text) <= LineEditTextRoom(box);
}

void ShowWiderTextCut(QLineEdit *edit)
{
    samplefit_detail::FittedBoxes::instance().watch(edit);
}
