#pragma once

#include "platform/sheet/SheetReader.h"

#include <QDialog>
#include <QHash>
#include <QList>

class QCheckBox;
class QComboBox;
class QPushButton;

// Reads the sheet a mapping window maps (`excelConnStr` a workbook's connection string or bare
// path) and offers its column names in every box, none chosen. The boxes are emptied first, so
// a sheet that cannot be read leaves them empty; it throws with the reader's message.
Sheet::Table ReadSheetIntoBoxes(const QString &excelConnStr, const QString &sheetName,
                                const QList<QComboBox *> &boxes);

// The box of a number the system can make itself, with its "系统自动生成" tick beside it (made
// into `check`): the field to put in the form.
QWidget *NewGeneratedNumberField(QComboBox *box, QCheckBox *&check, QWidget *parent);

// One box of a mapping window: its label and its object name.
struct MappingBox
{
    QString label;
    QString name;
};

// The window of an import that maps the columns of one sheet onto fields: a hint, a typing
// drop-down of the sheet's column names beside each field's label (the first field, the key,
// in red with the box "系统自动生成" beside it), a note under the boxes, "确定[&O]" and
// "取消[&C]". The opener sets ExcelConnStr and SheetName and runs it modally. The sheet is
// read when the window is shown; a run goes on from the first row no earlier run took.
class ColumnMappingWindow : public QDialog
{
    Q_OBJECT

public:
    QString ExcelConnStr;
    QString SheetName;

    void FormShow();
    void suiButton2Click(); // 取消[&C]

    QComboBox *box(const QString &name) const { return m_boxes.value(name); }
    // The text of each box, in the order of the fields.
    QStringList chosenColumns() const;

    QCheckBox *suiCheckBox1 = nullptr; // 系统自动生成
    QPushButton *suiButton1 = nullptr; // 确定[&O]
    QPushButton *suiButton2 = nullptr;

protected:
    ColumnMappingWindow(const QString &name, const QString &caption, const QString &hint,
                        const QList<MappingBox> &boxes, const QString &note, QWidget *owner);

    void showEvent(QShowEvent *event) override;

    Sheet::Table m_table;
    int m_nextRow = 0; // the first sheet row no run of this showing has taken

private:
    QList<QComboBox *> m_order;
    QHash<QString, QComboBox *> m_boxes;
};
