/*
 * Gathers the stock switch and the ticked table groups into an InitChoice, hands it to
 * RunSystemInit and reports the outcome. The window itself empties nothing; it supplies the choice
 * and the means of asking the user. m_groups ties each group to its check box and is the one list
 * that both groupBox() and choice() walk.
 */
#include "system/Init.h"

#include "platform/dialogs/UserDialogs.h"
#include "ui/AskThroughDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm_init::TForm_init(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_init"));
    setWindowTitle(QStringLiteral("系统初始化"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    CheckBox1 = new QCheckBox(QStringLiteral("关闭库存管理功能（不管理库存时启用）"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    auto *switchGroup = NewGroupAround(QString(), CheckBox1, this);
    switchGroup->setObjectName(QStringLiteral("GroupBox1"));

    auto *groups = new QGroupBox(QStringLiteral("清空数据项目"), this);
    groups->setObjectName(QStringLiteral("GroupBox2"));
    auto *grid = new QGridLayout(groups);
    // Two rows as the window offers them; the emptying follows its own order.
    const QList<QList<InitGroup>> rows = {
        {InitGroup::Sales, InitGroup::Customers, InitGroup::GoodsClasses, InitGroup::Goods},
        {InitGroup::Basics, InitGroup::Notes, InitGroup::Sms},
    };
    // CheckBox1 is the stock switch, so the groups are named from 2 on, row by row: Sales is
    // CheckBox2, Basics CheckBox6 and Sms CheckBox8.
    int number = 2;
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows[row].size(); ++column) {
            const InitGroup group = rows[row][column];
            QString caption;
            // Captions are looked up by group, so the layout above can change without touching the
            // emptying order. A group absent from InitGroupsInOrder() would get an empty caption.
            for (const InitGroupTables &tables : InitGroupsInOrder()) {
                if (tables.group == group)
                    caption = tables.caption;
            }
            auto *box = new QCheckBox(caption, groups);
            box->setObjectName(QStringLiteral("CheckBox%1").arg(number++));
            m_groups.append({group, box});
            grid->addWidget(box, row, column);
        }
    }
    auto *warning = new QLabel(QStringLiteral("*初始化数据将会清空相关数据，请务必慎重使用！"),
                               groups);
    warning->setStyleSheet(QStringLiteral("color: red;"));
    // Sits in row 2, under both rows of boxes, and spans the four columns of the longer one. A
    // third row of groups would collide with it.
    grid->addWidget(warning, 2, 0, 1, 4);

    auto *advice = new QLabel(QStringLiteral("*建议只在系统开始启用时做系统初始化！"), this);
    suitempBitBtn1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("suitempBitBtn1"),
                                    this);
    suitempBitBtn2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("suitempBitBtn2"),
                                    this);
    // As an auto-default button, "确定" could be clicked by a stray Enter and start the emptying.
    suitempBitBtn1->setAutoDefault(false);
    suitempBitBtn2->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(switchGroup);
    layout->addWidget(groups);
    layout->addWidget(advice);
    layout->addStretch();
    layout->addLayout(NewRightAlignedRow({suitempBitBtn1, suitempBitBtn2}));

    connect(suitempBitBtn1, &QPushButton::clicked, this,
            Guarded(this, &TForm_init::suitempBitBtn1Click));
    connect(suitempBitBtn2, &QPushButton::clicked, this,
            Guarded(this, &TForm_init::suitempBitBtn2Click));

    setMinimumWidth(150);
    setFixedSize(sizeHint().expandedTo(QSize(433, 270)));
}

void TForm_init::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] {
        // Centred on the screen rather than on the main window.
        CentreOnScreen(this);
        FormShow();
    });
}

void TForm_init::FormShow()
{
    // Only the stock switch is loaded from what is stored. The group boxes start unticked, so
    // tables are chosen only by the user's own ticks.
    CheckBox1->setChecked(LoadStockSwitch());
    suitempBitBtn1->setFocus();
}

QCheckBox *TForm_init::groupBox(InitGroup group) const
{
    for (const auto &[chosen, box] : m_groups) {
        if (chosen == group)
            return box;
    }
    // Callers get null for a group that has no box in the window.
    return nullptr;
}

bool TForm_init::IsAnyGroupChosen() const
{
    return choice().isAnyGroupChosen();
}

// Groups come out in window order, not in the order of ticking: ticking Sms and then Customers
// gives Customers, Sms.
InitChoice TForm_init::choice() const
{
    InitChoice chosen;
    chosen.closeStock = CheckBox1->isChecked();
    for (const auto &[group, box] : m_groups) {
        if (box->isChecked())
            chosen.groups.append(group);
    }
    return chosen;
}

void TForm_init::suitempBitBtn1Click()
{
    // The message is shown whether or not the run was carried out. If it was not done, the window
    // stays open with its ticks kept, so the user can change the choice and try again.
    const InitOutcome outcome = RunSystemInit(choice(), AskThroughDialogs());
    dialogs().message(outcome.message);
    if (outcome.done)
        accept();
}

void TForm_init::suitempBitBtn2Click()
{
    reject();
}
