#pragma once

#include "system/CustomFields.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class RecordPanels;

// "自定义字段": captions and choices of the customer free fields and the goods custom prices,
// one record panel per zt_MyField row of the type chosen in the tree. Leaving a record writes
// it; "保存" writes what is pending.
class TForm_DefineField : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_DefineField(QWidget *parent = nullptr);

    void TreeView1Click();
    void SpeedButton1Click();

    // The controls of record `index`.
    QLabel *fieldLabel(int index) const;
    QLineEdit *nameEdit(int index) const;
    QLineEdit *choiceEdit(int index, int choice) const; // choice 1 to 5

    QTreeWidget *TreeView1 = nullptr;
    QToolButton *SpeedButton1 = nullptr; // "保存"
    RecordPanels *DBCtrlGrid1 = nullptr;

private:
    struct Editors
    {
        QLabel *field = nullptr;
        QLineEdit *name = nullptr;
        QList<QLineEdit *> choices;
    };
    void showRecords(const QList<MyFieldRecord> &records);
    MyFieldRecord edited(int index) const;
    // Writes the records whose controls differ from what was read.
    void writePending(const QList<int> &indexes);

    QList<MyFieldRecord> m_records;
    QList<Editors> m_editors;
};

// "其它": the remembered layout values of MyStyle, one record panel per row.
class TForm_DefineOther : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_DefineOther(QWidget *parent = nullptr);

    void FormShow();
    void SpeedButton1Click();

    QLabel *remarkLabel(int index) const { return m_remarks.value(index); }
    QLineEdit *valueEdit(int index) const { return m_values.value(index); }

    QToolButton *SpeedButton1 = nullptr; // "保存"
    RecordPanels *DBCtrlGrid1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Writes the records whose value was changed; false when a value was refused.
    bool writePending(const QList<int> &indexes);

    QList<StyleValueRecord> m_records;
    QList<QLabel *> m_remarks;
    QList<QLineEdit *> m_values;
    bool m_shown = false;
};
