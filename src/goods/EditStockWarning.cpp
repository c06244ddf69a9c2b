/*
 * Takes a number of days and starts the rewriting of the reorder levels from it. The button and
 * Enter in the day box lead to the same handler, which has the text judged by CheckReorderDays,
 * reads the number and calls CreateStockWarnings before it closes the dialog.
 */
#include "goods/EditStockWarning.h"

#include "goods/GoodsBatch.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/EntryParts.h"
#include "ui/Guarded.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TForm_EditStockWarning::TForm_EditStockWarning(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_EditStockWarning"));
    setWindowTitle(QStringLiteral("第三步：生成警戒库存"));
    suiEdit1 = NewFilteredLineEdit(QStringLiteral("suiEdit1"), this);
    suiButton1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("suiButton1"), this);
    BitBtn3 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("BitBtn3"), this);

    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("根据最近："), this));
    period->addWidget(suiEdit1);
    period->addWidget(new QLabel(QStringLiteral("天内的销售量计算警戒库存"), this));
    auto *note = new QLabel(QStringLiteral("*该操作计算量比较大，需要一定的时间，请等待..."), this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(period);
    layout->addWidget(note);
    layout->addLayout(NewRightAlignedRow({suiButton1, BitBtn3}));

    connect(suiButton1, &QPushButton::clicked, this,
            Guarded(this, &TForm_EditStockWarning::suiButton1Click));
    connect(BitBtn3, &QPushButton::clicked, this, &TForm_EditStockWarning::BitBtn3Click);
}

void TForm_EditStockWarning::suiButton1Click()
{
    const QString text = suiEdit1->text();
    const QString problem = CheckReorderDays(text);
    // An empty answer means the text passed. A refusal keeps the dialog open for another try.
    if (!problem.isEmpty()) {
        dialogs().message(problem);
        suiEdit1->setFocus();
        return;
    }
    // Starts at 0 because ReadWholeNumber leaves the target alone when the text doesn't read as a
    // whole number.
    int days = 0;
    ReadWholeNumber(text, &days);
    // Comes before accept(), so an exception here leaves the dialog open.
    CreateStockWarnings(days);
    accept();
}

void TForm_EditStockWarning::BitBtn3Click()
{
    reject();
}

bool TForm_EditStockWarning::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == suiEdit1 && IsEnterKeyPress(event)) {
        // Uses the same wrapper as the button click, so errors take the same route. Returning true
        // consumes the key, which QDialog could otherwise turn into a button press.
        Guarded(this, &TForm_EditStockWarning::suiButton1Click)();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
