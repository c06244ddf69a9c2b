/*
 * Builds a dialog that pairs the fields of an import with the columns of a sheet. The constructor
 * makes one combo box per field and keeps it both in field order and by name. Showing the window
 * runs FormShow, which reads the sheet, fills the boxes and restarts the row counter;
 * chosenColumns then gives the texts in field order. ExcelConnStr and SheetName must be set before
 * the window is shown.
 */
#include "ui/ColumnMappingWindow.h"

#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/InputExcel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <stdexcept>

QWidget *NewGeneratedNumberField(QComboBox *box, QCheckBox *&check, QWidget *parent)
{
    check = new QCheckBox(parent);
    check->setObjectName(QStringLiteral("suiCheckBox1"));
    auto *red = new QLabel(QStringLiteral("系统自动生成"), parent);
    red->setBuddy(check);
    red->setStyleSheet(QStringLiteral("color: red;"));
    auto *field = new QWidget(parent);
    auto *row = new QHBoxLayout(field);
    row->setContentsMargins(0, 0, 0, 0);
    // Adding the box to this layout makes the wrapper its parent, whatever parent it was created
    // with, so the box lives as long as the wrapper.
    row->addWidget(box, 1);
    row->addWidget(check);
    row->addWidget(red);
    return field;
}

ColumnMappingWindow::ColumnMappingWindow(const QString &name, const QString &caption,
                                         const QString &hint, const QList<MappingBox> &boxes,
                                         const QString &note, QWidget *owner)
    : QDialog(owner)
{
    setObjectName(name);
    setWindowTitle(caption);
    auto *hintLabel = new QLabel(hint, this);
    hintLabel->setFrameShape(QFrame::StyledPanel);

    // Two columns of fields, so that the longest table fits a small screen.
    auto *columns = new QHBoxLayout;
    QFormLayout *forms[2] = {new QFormLayout, new QFormLayout};
    // Rounded up, so the left column takes the odd field: with 7 boxes half is 4, and indices 0 to
    // 3 go left, 4 to 6 right.
    const int half = int(boxes.size() + 1) / 2;
    for (int i = 0; i < boxes.size(); ++i) {
        QComboBox *box = NewTypingComboBox(boxes[i].name, this);
        box->setMinimumWidth(150);
        m_order.append(box);
        m_boxes.insert(boxes[i].name, box);
        auto *label = new QLabel(boxes[i].label, this);
        label->setBuddy(box);
        QWidget *field = box;
        if (i == 0) {
            label->setStyleSheet(QStringLiteral("color: red;"));
            field = NewGeneratedNumberField(box, suiCheckBox1, this);
        }
        forms[i < half ? 0 : 1]->addRow(label, field);
    }
    columns->addLayout(forms[0]);
    columns->addLayout(forms[1]);

    suiButton1 = NewNamedButton(QStringLiteral("确定[&O]"), QStringLiteral("suiButton1"), this);
    suiButton2 = NewNamedButton(QStringLiteral("取消[&C]"), QStringLiteral("suiButton2"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hintLabel);
    layout->addLayout(columns);
    layout->addWidget(new QLabel(note, this));
    layout->addLayout(NewRightAlignedRow({suiButton1, suiButton2}));
    connect(suiButton2, &QPushButton::clicked, this, &ColumnMappingWindow::suiButton2Click);
}

void ColumnMappingWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimizing. Reading
    // the sheet again then would wipe the choices already made.
    if (!event->spontaneous())
        RunGuarded([this] { FormShow(); });
}

Sheet::Table ReadSheetIntoBoxes(const QString &excelConnStr, const QString &sheetName,
                                const QList<QComboBox *> &boxes)
{
    for (QComboBox *box : boxes)
        box->clear();
    Sheet::Table table;
    QString error;
    if (!Sheet::readTable(WorkbookPathOf(excelConnStr), sheetName, &table, &error))
        throw std::runtime_error(error.toStdString());
    for (QComboBox *box : boxes) {
        box->addItems(table.columns);
        // Filling an empty combo box selects its first item, so without these two steps each field
        // would appear mapped to the first column.
        box->setCurrentIndex(-1);
        box->setEditText(QString());
    }
    return table;
}

void ColumnMappingWindow::FormShow()
{
    // Cleared before the read, so that a read that throws leaves no rows or row position from an
    // earlier sheet.
    m_table = {};
    m_nextRow = 0;
    m_table = ReadSheetIntoBoxes(ExcelConnStr, SheetName, m_order);
}

QStringList ColumnMappingWindow::chosenColumns() const
{
    QStringList chosen;
    // The boxes accept typing, so a text may be empty or match no column of the sheet.
    for (const QComboBox *box : m_order)
        chosen.append(box->currentText());
    return chosen;
}

void ColumnMappingWindow::suiButton2Click()
{
    close();
}
