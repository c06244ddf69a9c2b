/*
 * Lets the user choose which customer totals to recompute, then runs the recount behind a progress
 * window. The dialog turns its ticks into 0/1 members only on 确定; RunCustomerTidyUp reads those
 * after the dialog ends, passes them to RecountCustomerTotals, reloads the customer page and warns
 * about customers that could not be recounted.
 */
#include "customer/CustomerDataCalc.h"

#include "customer/Customer.h"
#include "customer/CustomerRecount.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/Importprocess.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TForm_CustomerDataCalc::TForm_CustomerDataCalc(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_CustomerDataCalc"));
    setWindowTitle(QStringLiteral("整理客户数据"));
    auto *layout = new QVBoxLayout(this);
    // Boxes appear in the order of the calls, so suiCheckBox2 stands above suiCheckBox1.
    auto box = [this, layout](const char *name, const QString &text, bool ticked) {
        auto *check = new QCheckBox(text, this);
        check->setObjectName(QString::fromLatin1(name));
        check->setChecked(ticked);
        layout->addWidget(check);
        return check;
    };
    suiCheckBox2 = box("suiCheckBox2", QStringLiteral("重新计算交易次数"), true);
    suiCheckBox1 = box("suiCheckBox1", QStringLiteral("重新计算交易额毛利"), true);
    suiCheckBox3 = box("suiCheckBox3", QStringLiteral("重新计算积分"), false);
    suiCheckBox4 = box("suiCheckBox4", QStringLiteral("重新最后交易时间"), false);
    suiButton1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("suiButton1"), this);
    suiButton2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("suiButton2"), this);
    layout->addLayout(NewRightAlignedRow({suiButton1, suiButton2}));
    connect(suiButton1, &QPushButton::clicked, this, &TForm_CustomerDataCalc::suiButton1Click);
    connect(suiButton2, &QPushButton::clicked, this, &TForm_CustomerDataCalc::suiButton2Click);
}

void TForm_CustomerDataCalc::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window, and must not reset the choice.
    if (!event->spontaneous())
        FormShow();
}

// Clears the results but not the ticks. Cancelling calls it too.
void TForm_CustomerDataCalc::FormShow()
{
    RecountTimes = RecountAmounts = RecountScore = RecountLastTradeDate = 0;
}

void TForm_CustomerDataCalc::suiButton1Click()
{
    RecountTimes = suiCheckBox2->isChecked() ? 1 : 0;
    RecountAmounts = suiCheckBox1->isChecked() ? 1 : 0;
    RecountScore = suiCheckBox3->isChecked() ? 1 : 0;
    RecountLastTradeDate = suiCheckBox4->isChecked() ? 1 : 0;
    accept();
}

void TForm_CustomerDataCalc::suiButton2Click()
{
    FormShow();
    reject();
}

void RunCustomerTidyUp(TForm_Customer &window)
{
    CustomerRecountChoice choice;
    {
        TForm_CustomerDataCalc dialog(&window);
        // The return code is not needed: unless 确定 was clicked the four members are still 0, and
        // the function ends at the any() test.
        dialog.exec();
        choice.times = dialog.RecountTimes == 1;
        choice.amounts = dialog.RecountAmounts == 1;
        choice.score = dialog.RecountScore == 1;
        choice.lastTradeDate = dialog.RecountLastTradeDate == 1;
    }
    if (!choice.any())
        return;
    CustomerRecountOutcome outcome;
    {
        auto *progress = new TForm_Importprocess(&window);
        // ProgressEnd deletes the window, so it must not also delete itself when closed.
        progress->setAttribute(Qt::WA_DeleteOnClose, false);
        progress->show();
        // The destructor also runs when the recount throws, so the progress window never outlives
        // this block.
        struct ProgressEnd
        {
            TForm_Importprocess *window;
            ~ProgressEnd() { delete window; }
        } end{progress};
        outcome = RecountCustomerTotals(
            choice, [progress](int count) { progress->ProgressBar1->setRange(0, count); },
            [progress] {
                // The recount runs in the GUI thread; without this the progress window would not
                // repaint until the end.
                QApplication::processEvents();
                progress->step();
            });
    }
    window.LoadCustomerPage();
    if (!outcome.notRecounted.isEmpty())
        dialogs().warning(outcome.message());
}
