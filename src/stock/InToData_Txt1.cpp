/*
 * Imports counted quantities from a text file in two pages. The format fields start with usable
 * values and are checked as the focus leaves them, by way of the event filter; the path is checked
 * only when 下一步 is pressed. ReadCountFile() then reads the file, cuts each line by the current
 * format and passes the lines to checkRows(), whose answer decides whether the result page shows.
 */
#include "stock/InToData_Txt1.h"

#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace intodatatxt1_detail {

// Compared with PageControl1's current index, so the order is that of the pages added in
// buildUi().
enum Page { FilePage, ResultPage };

} // namespace intodatatxt1_detail

TForm_InToData_Txt1::TForm_InToData_Txt1(QWidget *owner)
    : CountImportWizard(QStringLiteral("导入"), owner)
{
    setObjectName(QStringLiteral("Form_InToData_Txt1"));
    buildUi();
    showPage(intodatatxt1_detail::FilePage, false, true, false);
}

void TForm_InToData_Txt1::buildUi()
{
    PageControl1->addWidget(newFilePage());
    PageControl1->addWidget(newResultPage());

    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_InToData_Txt1::SpeedButton1Click));
}

QWidget *TForm_InToData_Txt1::newFilePage()
{
    auto *page = new QWidget(PageControl1);
    auto *layout = new QVBoxLayout(page);
    GroupBox1 = new QGroupBox(QStringLiteral("文件格式设置"), page);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto *format = new QFormLayout(GroupBox1);
    Edit1 = NewFilteredLineEdit(QStringLiteral("Edit1"), this);
    // With these defaults a line such as 6901,5 has its barcode in field 1 and its quantity in
    // field 2.
    Edit1->setText(QStringLiteral("1"));
    format->addRow(QStringLiteral("条码列位置："), Edit1);
    Edit2 = NewFilteredLineEdit(QStringLiteral("Edit2"), this);
    Edit2->setText(QStringLiteral("2"));
    format->addRow(QStringLiteral("数量列位置："), Edit2);
    Edit3 = NewFilteredLineEdit(QStringLiteral("Edit3"), this);
    Edit3->setText(QStringLiteral(","));
    format->addRow(QStringLiteral("分隔符号："), Edit3);
    layout->addWidget(GroupBox1);

    auto *fileRow = new QGridLayout;
    auto *fileLabel = new QLabel(QStringLiteral("请选择文件："), page);
    fileRow->addWidget(fileLabel, 0, 0, 1, 2);
    Edit4 = NewFilteredLineEdit(QStringLiteral("Edit4"), this);
    fileLabel->setBuddy(Edit4);
    fileRow->addWidget(Edit4, 1, 0);
    SpeedButton1 = new QToolButton(page);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    fileRow->addWidget(SpeedButton1, 1, 1);
    layout->addLayout(fileRow);
    layout->addStretch();
    return page;
}

// A spontaneous show comes from the window system, such as restoring a minimized window, and
// leaves the focus where it was.
void TForm_InToData_Txt1::showEvent(QShowEvent *event)
{
    CountImportWizard::showEvent(event);
    if (!event->spontaneous())
        Edit4->setFocus();
}

bool TForm_InToData_Txt1::eventFilter(QObject *watched, QEvent *event)
{
    // Enter walks the fields in this order; from the path field it names 完成, which takes it
    // only once the result page shows.
    if (FocusNextOnEnter(watched, event, {Edit1, Edit2, Edit3, Edit4}, BitBtn3))
        return true;
    if (IsFieldLeft(event) && !m_checkingField) {
        m_checkingField = true;
        // Edit4 has no check here; ReadCountFile() tests the path.
        if (watched == Edit1)
            RunGuarded([this] { Edit1Exit(); });
        else if (watched == Edit2)
            RunGuarded([this] { Edit2Exit(); });
        else if (watched == Edit3)
            RunGuarded([this] { Edit3Exit(); });
        m_checkingField = false;
    }
    return CountImportWizard::eventFilter(watched, event);
}

void TForm_InToData_Txt1::leaveColumnField(QLineEdit *field, const QString &defaultText,
                                           const QLineEdit *other)
{
    bool ok = false;
    const int column = field->text().toInt(&ok);
    // Covers text, an empty field, numbers too large for int, 0 and negatives. The default is
    // compared too: with 1 in Edit2, emptying Edit1 puts 1 back and is then refused as the same
    // column.
    if (!ok || column <= 0)
        field->setText(defaultText);
    // Compared as numbers, so "02" and "2" are one column too.
    if (field->text().toInt() == other->text().toInt()) {
        dialogs().error(QStringLiteral("条码列位置与数量列位置重复，请重新输入！"));
        field->setFocus();
    }
}

void TForm_InToData_Txt1::Edit1Exit()
{
    leaveColumnField(Edit1, QStringLiteral("1"), Edit2);
}

void TForm_InToData_Txt1::Edit2Exit()
{
    leaveColumnField(Edit2, QStringLiteral("2"), Edit1);
}

// Only an empty separator is refused; a single blank passes, since the text is not trimmed.
void TForm_InToData_Txt1::Edit3Exit()
{
    if (!Edit3->text().isEmpty())
        return;
    dialogs().error(QStringLiteral("分隔符号不能为空，请重新输入！"));
    Edit3->setFocus();
}

void TForm_InToData_Txt1::SpeedButton1Click()
{
    browseInto(Edit4, QStringLiteral("文本文件 (*.txt)"));
}

void TForm_InToData_Txt1::BitBtn1Click()
{
    if (PageControl1->currentIndex() == intodatatxt1_detail::ResultPage)
        showPage(intodatatxt1_detail::FilePage, false, true, false);
}

void TForm_InToData_Txt1::BitBtn2Click()
{
    if (PageControl1->currentIndex() != intodatatxt1_detail::FilePage)
        return;
    if (ReadCountFile())
        showPage(intodatatxt1_detail::ResultPage, true, false, true);
}

bool TForm_InToData_Txt1::ReadCountFile()
{
    const QString path = Edit4->text();
    if (path.isEmpty()) {
        dialogs().error(QStringLiteral("请选择您要导入的文件！"));
        Edit4->setFocus();
        return false;
    }
    if (!QFileInfo::exists(path)) {
        dialogs().error(MissingFileMessage);
        Edit4->setFocus();
        return false;
    }
    // From here on the former results are gone, even when the file then cannot be read.
    clearResults();
    QByteArray bytes;
    // An empty text means the file was read; otherwise it is the message to show.
    const QString unread = ReadCountDeviceFile(path, &bytes);
    if (!unread.isEmpty()) {
        dialogs().error(unread);
        Edit4->setFocus();
        return false;
    }
    const QStringList fileLines = CountFileLines(bytes);
    // Positions count from 1, as the user types them, and are read anew for each run, so a changed
    // format takes effect on the next 下一步.
    const int barcodeField = Edit1->text().toInt();
    const int quantityField = Edit2->text().toInt();
    QList<CountLine> lines;
    lines.reserve(fileLines.size());
    for (int i = 0; i < fileLines.size(); ++i)
        lines.append(
            CutCountLine(fileLines.at(i), i + 1, Edit3->text(), barcodeField, quantityField));
    return checkRows(lines, QStringLiteral("导入产品条码为空"), nullptr);
}
