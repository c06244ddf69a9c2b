/*
 * Lets the user pick order files and hands their paths back to the opener, without reading their
 * contents. Browsing puts an existing file into a field, but a path can also be typed, so
 * Button1Click checks the fields again. The result members are filled only once every check has
 * passed, just before the dialog is accepted. The field for unpaid orders is built and wired like
 * the other one but kept hidden, so its checks pass on an empty text.
 */
#include "intake/capture/Inputpaipai.h"

#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace inputpaipai_detail {

const QString Missing = QStringLiteral("您要导入的数据不存在！");

// False for a folder as well as for a missing path, so a typed directory is refused like a file
// that does not exist.
bool isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

} // namespace inputpaipai_detail

TForm_InputPaiPai::TForm_InputPaiPai(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_InputPaiPai"));
    setWindowTitle(QStringLiteral("导入拍拍订单"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    GroupBox1 = new QGroupBox(QStringLiteral("CSV文件"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(GroupBox1);
    Label1 = new QLabel(QStringLiteral("已付款订单："), GroupBox1);
    Edit1 = new QLineEdit(GroupBox1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMinimumWidth(320);
    Label1->setBuddy(Edit1);
    SpeedButton1 = NewFlatButton(QStringLiteral("..."), QStringLiteral("SpeedButton1"), GroupBox1);
    Label2 = new QLabel(QStringLiteral("未付款订单："), GroupBox1);
    Edit2 = new QLineEdit(GroupBox1);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Label2->setBuddy(Edit2);
    SpeedButton2 = NewFlatButton(QStringLiteral("..."), QStringLiteral("SpeedButton2"), GroupBox1);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(SpeedButton1, 0, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(SpeedButton2, 1, 2);
    // Orders are imported from the paid-orders file only.
    Label2->hide();
    Edit2->hide();
    SpeedButton2->hide();

    Label3 = new QLabel(QStringLiteral("*如果只导入已付款订单，则无法使用延迟等待功能。"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Button1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("Button1"), this);
    Button2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("Button2"), this);
    Button1->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(Label3);
    layout->addLayout(NewRightAlignedRow({Button1, Button2}));
    // Ties the dialog to the size its layout asks for; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_InputPaiPai::SpeedButton1Click));
    connect(SpeedButton2, &QToolButton::clicked, this,
            Guarded(this, &TForm_InputPaiPai::SpeedButton2Click));
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm_InputPaiPai::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm_InputPaiPai::Button2Click));
}

// Shared by both browse buttons. A cancelled choice or a path that is not a file leaves the
// field's earlier text as it was.
void TForm_InputPaiPai::browseInto(QLineEdit *field)
{
    const QString chosen = dialogs().openFileName(windowTitle(), QString(),
                                                  QStringLiteral("Csv files (*.csv *.CSV)"));
    if (chosen.isEmpty())
        return;
    if (!inputpaipai_detail::isFile(chosen)) {
        dialogs().message(inputpaipai_detail::Missing);
        return;
    }
    field->setText(chosen);
}

void TForm_InputPaiPai::SpeedButton1Click()
{
    browseInto(Edit1);
}

void TForm_InputPaiPai::SpeedButton2Click()
{
    browseInto(Edit2);
}

void TForm_InputPaiPai::Button1Click()
{
    using inputpaipai_detail::isFile;
    // Trimmed, so blanks around a pasted path do not make it fail, and a field holding only blanks
    // counts as empty.
    const QString paid = Edit1->text().trimmed();
    const QString unpaid = Edit2->text().trimmed();
    if (paid.isEmpty() && unpaid.isEmpty()) {
        dialogs().message(QStringLiteral("请选择从拍拍下载的CSV文件！"));
        return;
    }
    // An empty field is skipped here because one file is enough; the test above has already
    // refused two empty ones. On a wrong path the focus goes to the field at fault and the dialog
    // stays open.
    if (!paid.isEmpty() && !isFile(paid)) {
        dialogs().message(inputpaipai_detail::Missing);
        Edit1->setFocus();
        return;
    }
    if (!unpaid.isEmpty() && !isFile(unpaid)) {
        dialogs().message(inputpaipai_detail::Missing);
        Edit2->setFocus();
        return;
    }
    // Stored after the last check, so a refused attempt leaves both results untouched. The opener
    // gets the trimmed paths, not the raw field text.
    PaidOrdersFile = paid;
    UnpaidOrdersFile = unpaid;
    accept();
}

void TForm_InputPaiPai::Button2Click()
{
    reject();
}
