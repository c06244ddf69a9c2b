/*
 * Shows turnover, profit, postage, receivables and order counts for today and the current month in
 * a dialog of fixed size. The constructor builds the labels, the first show blanks the date basis
 * box and fills the labels, and each later change of the box's text works all figures out again.
 * The label members are set only while buildUi runs, so it has to come before any RefreshFigures.
 */
#include "statistics/sta.h"

#include "platform/datetime/Clock.h"
#include "statistics/DashboardFigures.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>

namespace sta_detail {

// The captions are narrow literals and so are decoded as UTF-8. Going through QVariant relies on
// the text conversion registered for MoneyFigure.
QString amount(const char *caption, const MoneyFigure &value)
{
    // A figure beyond range says so, as a list's cell does.
    return QString::fromUtf8(caption) + QVariant::fromValue(value).toString() +
           QStringLiteral("元");
}

// A caption "发货：" with the value 3 gives "发货：3笔"; the number is written without group separators.
QString count(const char *caption, int value)
{
    return QString::fromUtf8(caption) + QString::number(value) + QStringLiteral("笔");
}

// A group of eight figures in two columns of four, a bevel between them; `between`, when
// given, stands between two bevels.
QGroupBox *figureGroup(const QString &title, const QColor &colour, QWidget *parent,
                       const QList<QPair<const char *, QLabel **>> &figures,
                       QWidget *between = nullptr)
{
    auto *group = new QGroupBox(title, parent);
    QVBoxLayout *columns[2] = {new QVBoxLayout, new QVBoxLayout};
    // The order of the list decides the place: entries 0 to 3 fill the left column from the top, 4
    // to 7 the right one. Each label is also stored through the pointer given with its name, which
    // is how the dialog's members come to point at it.
    for (int i = 0; i < figures.size(); ++i) {
        auto *label = new QLabel(group);
        label->setObjectName(QString::fromLatin1(figures.at(i).first));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
        *figures.at(i).second = label;
        columns[i < 4 ? 0 : 1]->addWidget(label);
    }
    const auto bevel = [group] {
        auto *line = new QFrame(group);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };
    auto *row = new QHBoxLayout(group);
    // The stretch comes after the labels, so spare height gathers below them and the rows of both
    // columns start at the top.
    for (QVBoxLayout *column : columns) {
        column->setSpacing(10);
        column->addStretch(1);
    }
    // Until they are added to the row the column layouts have no parent; addLayout hands them over
    // to it.
    row->addLayout(columns[0], 1);
    row->addWidget(bevel());
    if (between) {
        row->addWidget(between, 0, Qt::AlignCenter);
        row->addWidget(bevel());
    }
    row->addLayout(columns[1], 1);
    return group;
}

} // namespace sta_detail

TForm_sta::TForm_sta(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("经营看板"));
    // CustomizeWindowHint switches off the default title bar buttons, so just the title and the
    // close button named here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    buildUi();
    // Connected only after buildUi, which creates ComboBox1 and adds its items, so a text change
    // during the filling computes nothing. The signal comes for typed text as well as for a picked
    // item, so the figures are worked out at each keystroke too.
    connect(ComboBox1, &QComboBox::editTextChanged, this,
            Guarded(this, &TForm_sta::ComboBox1Change));
}

void TForm_sta::buildUi()
{
    using namespace sta_detail;
    const QColor dayColour(2, 70, 207);
    const QColor monthColour(128, 0, 0);

    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    // A plain child widget does not paint its own background; without this the white set in the
    // palette would not show.
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);

    auto *picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    // The addresses of the label members are passed, not their values, which are still unset here.
    // The picture goes between the two columns; the month group has none and gets a single bevel.
    QGroupBox *dayGroup = figureGroup(QStringLiteral("当天经营情况："), dayColour, panel,
                                      {{"R_yye", &R_yye},
                                       {"R_ml", &R_ml},
                                       {"DQ_ysk", &DQ_ysk},
                                       {"Label1", &Label1},
                                       {"R_djyw", &R_djyw},
                                       {"R_wcwx", &R_wcwx},
                                       {"R_zjxs", &R_zjxs},
                                       {"Label2", &Label2}},
                                      picture);
    QGroupBox *monthGroup = figureGroup(QStringLiteral("当月经营情况"), monthColour, panel,
                                        {{"Y_yye", &Y_yye},
                                         {"Y_ml", &Y_ml},
                                         {"Y_yzhj", &Y_yzhj},
                                         {"Label3", &Label3},
                                         {"Y_djyw", &Y_djyw},
                                         {"Y_wcwx", &Y_wcwx},
                                         {"Y_zjxs", &Y_zjxs},
                                         {"Label4", &Label4}});

    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addWidget(dayGroup);
    panelLayout->addWidget(monthGroup);

    ComboBox1 = NewTypingComboBox(QStringLiteral("ComboBox1"), this);
    ComboBox1->addItems({QStringLiteral("订单成交日期"), QStringLiteral("收款结算日期"),
                         QStringLiteral("发货出库日期"), QStringLiteral("完成关闭日期")});
    auto *caption = new QLabel(QStringLiteral("统计时间点："), this);
    caption->setBuddy(ComboBox1);
    auto *basisRow = new QHBoxLayout;
    basisRow->addStretch(1);
    basisRow->addWidget(caption);
    basisRow->addWidget(ComboBox1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addLayout(basisRow);
    // The size follows the figures, so no figure is ever cut; the user cannot resize.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(520);
}

// A show event comes again whenever the hidden dialog is shown; m_shown limits FormShow to the
// first, so a basis chosen earlier is not blanked.
void TForm_sta::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_sta::FormShow()
{
    {
        // Both calls below can change the box's text and would each set off ComboBox1Change. The
        // blocker ends with this block, so the figures are computed once, by the call after it,
        // with the empty text as the basis.
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setEditText(QString());
    }
    RefreshFigures();
}

void TForm_sta::ComboBox1Change()
{
    RefreshFigures();
}

void TForm_sta::RefreshFigures()
{
    using namespace sta_detail;
    // One call with one reading of today's date supplies all the labels, so the day and month
    // figures cannot fall on different dates around midnight. The basis comes from the text in the
    // box, not from an item's index, as the text may be typed.
    const DashboardFigures f =
        ComputeDashboardFigures(Clock::today(), DateBasisOf(ComboBox1->currentText()));
    R_yye->setText(amount("营业额：", f.dayTurnover));
    R_ml->setText(amount("毛利：", f.dayProfit));
    Label1->setText(amount("退换支出金额：", f.dayExchangeOut));
    R_djyw->setText(count("登记交易：", f.dayRegistered));
    R_wcwx->setText(count("收到货款：", f.dayPaid));
    R_zjxs->setText(count("发货：", f.dayShipped));
    Label2->setText(count("新建退换：", f.dayNewExchanges));
    Y_yye->setText(amount("营业额：", f.monthTurnover));
    Y_ml->setText(amount("毛利：", f.monthProfit));
    Y_djyw->setText(count("登记交易：", f.monthRegistered));
    Y_wcwx->setText(count("收到货款：", f.monthPaid));
    Y_zjxs->setText(count("发货：", f.monthShipped));
    Y_yzhj->setText(amount("邮资合计：", f.monthPostage));
    DQ_ysk->setText(amount("当前应收款：", f.receivables));
    Label3->setText(amount("退换支出金额：", f.monthExchangeIn));
    Label4->setText(count("退换单：", f.monthExchanges));
}
