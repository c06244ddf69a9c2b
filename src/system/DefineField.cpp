/*
 * Holds two editing dialogs that share one pattern: rows are read into m_records, each row gets a
 * panel of controls at the same index, and the controls are compared with m_records to find what
 * to write. TForm_DefineField loads its rows when a table is clicked in the tree,
 * TForm_DefineOther through FormShow. In both, leaving a record or pressing the save button leads
 * to writePending, which stores just the changed rows and then brings m_records up to date. The
 * record and control lists must keep the same length and order.
 */
#include "system/DefineField.h"

#include "platform/dialogs/UserDialogs.h"
#include "system/RecordPanels.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString SavedText = QStringLiteral("当前配置被保存！");

// The top bar with the flat "保存" at its right edge.
QWidget *newSaveBar(QToolButton *&save, QWidget *parent)
{
    auto *bar = new QWidget(parent);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->addStretch();
    save = NewFlatButton(QStringLiteral("保存"), QStringLiteral("SpeedButton1"), bar);
    row->addWidget(save);
    return bar;
}

QLineEdit *newChoiceEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    // Info-tip background, as the choices are designed.
    edit->setStyleSheet(QStringLiteral("QLineEdit { background: palette(tooltip-base); }"));
    return edit;
}

} // namespace

// --- 自定义字段

TForm_DefineField::TForm_DefineField(QWidget *parent)
    : QDialog(parent)
{
    SetFixedDialogFrame(this, QStringLiteral("Form_DefineField"), QStringLiteral("自定义字段"));

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setFixedWidth(140);
    auto *root = new QTreeWidgetItem(TreeView1, {QStringLiteral("表")});
    new QTreeWidgetItem(root, {QStringLiteral("客户")});
    new QTreeWidgetItem(root, {QStringLiteral("货品")});
    TreeView1->expandAll();
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            Guarded(this, &TForm_DefineField::TreeView1Click));

    DBCtrlGrid1 = new RecordPanels(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    // The panels report the index of the record being left. writePending compares that one record
    // and stores nothing if it is unchanged, so merely moving through the records causes no save.
    connect(DBCtrlGrid1, &RecordPanels::recordLeft, this,
            [this](int index) { RunGuarded([&] { writePending({index}); }); });

    auto *right = new QVBoxLayout;
    right->addWidget(newSaveBar(SpeedButton1, this));
    right->addWidget(DBCtrlGrid1);
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_DefineField::SpeedButton1Click));

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(TreeView1);
    layout->addLayout(right);
    setFixedSize(703, 446);
}

void TForm_DefineField::TreeView1Click()
{
    const QTreeWidgetItem *node = TreeView1->currentItem();
    // The root is no table, so a click on it leaves the shown records as they are. Below it, the
    // caption decides: 客户 reads Customer and any other node reads Goods, so a third table would
    // need its own case here.
    if (!node || node->text(0) == QStringLiteral("表"))
        return;
    showRecords(ReadMyFields(node->text(0) == QStringLiteral("客户") ? QStringLiteral("Customer")
                                                                     : QStringLiteral("Goods")));
}

void TForm_DefineField::SpeedButton1Click()
{
    const QTreeWidgetItem *node = TreeView1->currentItem();
    if (!node || node->text(0) == QStringLiteral("表"))
        return;
    QList<int> all;
    for (int i = 0; i < m_records.size(); ++i)
        all.append(i);
    // All indexes are passed and writePending drops the unchanged ones. The message follows even
    // when nothing had to be written.
    writePending(all);
    dialogs().info(SavedText);
}

void TForm_DefineField::showRecords(const QList<MyFieldRecord> &records)
{
    // Panels, editors and records are replaced together, since the other methods use one index for
    // all of them.
    DBCtrlGrid1->clear();
    m_editors.clear();
    m_records = records;
    for (const MyFieldRecord &record : records) {
        QWidget *panel = DBCtrlGrid1->addPanel();
        auto *grid = new QGridLayout(panel);
        Editors editors;
        editors.field = new QLabel(record.DefineField, panel);
        editors.name = new QLineEdit(record.DefineFieldName, panel);
        grid->addWidget(new QLabel(QStringLiteral("字段："), panel), 0, 0);
        grid->addWidget(editors.field, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("别名："), panel), 0, 2);
        grid->addWidget(editors.name, 0, 3);
        for (int i = 0; i < MyFieldChoiceCount; ++i) {
            auto *choice = newChoiceEdit(panel);
            choice->setText(record.choices.value(i));
            editors.choices.append(choice);
            // Two choices share a row below the names, each taking a label column and an edit
            // column. For i = 3 the row is 1 + 3 / 2 = 2 and the label column is (3 % 2) * 2 = 2,
            // so the edit lands in column 3.
            const int row = 1 + i / 2;
            const int column = (i % 2) * 2;
            grid->addWidget(new QLabel(QStringLiteral("备选值%1：").arg(i + 1), panel), row,
                            column);
            grid->addWidget(choice, row, column + 1);
        }
        m_editors.append(editors);
    }
}

MyFieldRecord TForm_DefineField::edited(int index) const
{
    // Starts from a copy of the stored record, so that what has no editor here, such as
    // DefineField, passes unchanged into the comparison and the save.
    MyFieldRecord record = m_records.at(index);
    const Editors &editors = m_editors.at(index);
    record.DefineFieldName = editors.name->text();
    for (int i = 0; i < MyFieldChoiceCount; ++i)
        record.choices[i] = editors.choices.at(i)->text();
    return record;
}

void TForm_DefineField::writePending(const QList<int> &indexes)
{
    QList<int> changed;
    QList<MyFieldRecord> records;
    for (int index : indexes) {
        // An index outside the records, such as -1, is skipped, as is a record whose controls
        // still show the stored values.
        if (index < 0 || index >= m_records.size() || edited(index) == m_records.at(index))
            continue;
        changed.append(index);
        records.append(edited(index));
    }
    if (records.isEmpty())
        return;
    SaveMyFields(records);
    // m_records follows only after SaveMyFields has returned. If the save throws, the old values
    // remain and the edits still count as changed at the next attempt.
    for (int i = 0; i < changed.size(); ++i)
        m_records[changed[i]] = records[i];
}

QLabel *TForm_DefineField::fieldLabel(int index) const
{
    return index < m_editors.size() ? m_editors[index].field : nullptr;
}

QLineEdit *TForm_DefineField::nameEdit(int index) const
{
    return index < m_editors.size() ? m_editors[index].name : nullptr;
}

QLineEdit *TForm_DefineField::choiceEdit(int index, int choice) const
{
    // The choice counts from 1 like the captions, while the list counts from 0. A choice of 0 or
    // one past the last gives null.
    return index < m_editors.size() ? m_editors[index].choices.value(choice - 1) : nullptr;
}

// --- 其它

TForm_DefineOther::TForm_DefineOther(QWidget *parent)
    : QDialog(parent)
{
    SetFixedDialogFrame(this, QStringLiteral("Form_DefineOther"), QStringLiteral("其它"));
    DBCtrlGrid1 = new RecordPanels(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    connect(DBCtrlGrid1, &RecordPanels::recordLeft, this,
            [this](int index) { RunGuarded([&] { writePending({index}); }); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(newSaveBar(SpeedButton1, this));
    layout->addWidget(DBCtrlGrid1);
    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_DefineOther::SpeedButton1Click));
    setFixedSize(427, 282);
}

void TForm_DefineOther::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_DefineOther::FormShow()
{
    // Clearing first lets a repeated call rebuild the panels instead of adding a second set below
    // the first.
    DBCtrlGrid1->clear();
    m_remarks.clear();
    m_values.clear();
    m_records = ReadStyleValues();
    for (const StyleValueRecord &record : std::as_const(m_records)) {
        QWidget *panel = DBCtrlGrid1->addPanel();
        auto *grid = new QGridLayout(panel);
        auto *remark = new QLabel(record.Remark, panel);
        auto *value = new QLineEdit(record.valueText, panel);
        grid->addWidget(new QLabel(QStringLiteral("项目："), panel), 0, 0);
        grid->addWidget(remark, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("值："), panel), 1, 0);
        grid->addWidget(value, 1, 1);
        grid->setColumnStretch(1, 1);
        m_remarks.append(remark);
        m_values.append(value);
    }
}

void TForm_DefineOther::SpeedButton1Click()
{
    QList<int> all;
    for (int i = 0; i < m_records.size(); ++i)
        all.append(i);
    // No message here on a refusal, because writePending has already shown the reason. Having
    // nothing to write counts as success.
    if (writePending(all))
        dialogs().info(SavedText);
}

bool TForm_DefineOther::writePending(const QList<int> &indexes)
{
    QList<int> changed;
    QList<StyleValueRecord> records;
    for (int index : indexes) {
        // The range test has to come first, because m_values and m_records are indexed directly
        // right after it.
        if (index < 0 || index >= m_records.size() ||
            m_values[index]->text() == m_records[index].valueText)
            continue;
        StyleValueRecord record = m_records[index];
        record.valueText = m_values[index]->text();
        changed.append(index);
        records.append(record);
    }
    if (records.isEmpty())
        return true;
    // A returned text means refusal. It is shown and m_records stays as it was, so the edit
    // remains pending and is tried again on the next leave or save.
    if (const std::optional<QString> refused = SaveStyleValues(records)) {
        dialogs().warning(*refused);
        return false;
    }
    // The two lists were filled side by side, so entry i of one belongs to entry i of the other.
    // With changed = {2, 5}, records[1] goes to m_records[5].
    for (int i = 0; i < changed.size(); ++i)
        m_records[changed[i]] = records[i];
    return true;
}
