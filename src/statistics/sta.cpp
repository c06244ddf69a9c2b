#include "statistics/sta.h"

#include "platform/datetime/Clock.h"
#include "platform/text/TextUtil.h"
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

QString amount(const char *caption, double value)
{
    return QString::fromUtf8(caption) + Text::generalNumber(value) + QStringLiteral("元");
}

QString count(const char *caption, int value)
{
    return QString::fromUtf8(caption) + QString::number(value) + QStringLiteral("笔");
}

QLabel *figure(const char *name, const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QVBoxLayout *column(const QList<QLabel *> &labels)
{
    auto *layout = new QVBoxLayout;
    layout->setSpacing(10);
    for (QLabel *label : labels)
        layout->addWidget(label);
    layout->addStretch(1);
    return layout;
}

QFrame *bevel(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace sta_detail

TForm_sta::TForm_sta(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("经营看板"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    buildUi();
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
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);

    auto *dayGroup = new QGroupBox(QStringLiteral("当天经营情况："), panel);
    R_yye = figure("R_yye", dayColour, dayGroup);
    R_ml = figure("R_ml", dayColour, dayGroup);
    DQ_ysk = figure("DQ_ysk", dayColour, dayGroup);
    Label1 = figure("Label1", dayColour, dayGroup);
    R_djyw = figure("R_djyw", dayColour, dayGroup);
    R_wcwx = figure("R_wcwx", dayColour, dayGroup);
    R_zjxs = figure("R_zjxs", dayColour, dayGroup);
    Label2 = figure("Label2", dayColour, dayGroup);
    auto *picture = new QLabel(dayGroup);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    auto *dayRow = new QHBoxLayout(dayGroup);
    dayRow->addLayout(column({R_yye, R_ml, DQ_ysk, Label1}), 1);
    dayRow->addWidget(bevel(dayGroup));
    dayRow->addWidget(picture, 0, Qt::AlignCenter);
    dayRow->addWidget(bevel(dayGroup));
    dayRow->addLayout(column({R_djyw, R_wcwx, R_zjxs, Label2}), 1);

    auto *monthGroup = new QGroupBox(QStringLiteral("当月经营情况"), panel);
    Y_yye = figure("Y_yye", monthColour, monthGroup);
    Y_ml = figure("Y_ml", monthColour, monthGroup);
    Y_yzhj = figure("Y_yzhj", monthColour, monthGroup);
    Label3 = figure("Label3", monthColour, monthGroup);
    Y_djyw = figure("Y_djyw", monthColour, monthGroup);
    Y_wcwx = figure("Y_wcwx", monthColour, monthGroup);
    Y_zjxs = figure("Y_zjxs", monthColour, monthGroup);
    Label4 = figure("Label4", monthColour, monthGroup);
    auto *monthRow = new QHBoxLayout(monthGroup);
    monthRow->addLayout(column({Y_yye, Y_ml, Y_yzhj, Label3}), 1);
    monthRow->addWidget(bevel(monthGroup));
    monthRow->addLayout(column({Y_djyw, Y_wcwx, Y_zjxs, Label4}), 1);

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

void TForm_sta::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    Guarded(this, &TForm_sta::FormShow)();
}

void TForm_sta::FormShow()
{
    {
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
