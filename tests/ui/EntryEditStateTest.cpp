/*
 * Checks how an EntryEditState switches an entry dialog between editing and saved. A small dialog
 * hands its widgets over by role, then each test moves the state with beginEditing(), markSaved(),
 * setFieldsReadOnly() or close() and reads the outcome back from the widgets: the save button's
 * caption, whether fields take input, and their background colour.
 */
#include "ui/EntryEditState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// An entry dialog's controls: the save button, every kind of field, a box that is never
// typed in and a picker button that only works while editing.
struct EntryDialog
{
    EntryDialog()
    {
        save = new QPushButton(&window);
        line = new QLineEdit(&window);
        memo = new QPlainTextEdit(&window);
        combo = new QComboBox(&window);
        check = new QCheckBox(&window);
        points = new QLineEdit(&window);
        picker = new QToolButton(&window);
        state.setButton(save);
        state.setFields({line, memo, combo, check});
        state.setAlwaysReadOnlyFields({points});
        state.setEditingOnlyWidgets({picker});
    }

    static QColor base(QWidget *field) { return field->palette().color(QPalette::Base); }
    static QColor buttonFace(QWidget *field) { return field->palette().color(QPalette::Button); }

    // Text boxes are judged by isReadOnly() and the combo and check boxes by isEnabled(), as those
    // two have no read-only mode. A locked field's background must equal its own button colour, so
    // no fixed grey is assumed.
    void expectEditable(bool editable)
    {
        EXPECT_EQ(line->isReadOnly(), !editable);
        EXPECT_EQ(memo->isReadOnly(), !editable);
        EXPECT_EQ(combo->isEnabled(), editable);
        EXPECT_EQ(check->isEnabled(), editable);
        EXPECT_EQ(picker->isEnabled(), editable);
        for (QWidget *field : {static_cast<QWidget *>(line), static_cast<QWidget *>(memo),
                               static_cast<QWidget *>(combo), static_cast<QWidget *>(check)})
            EXPECT_EQ(base(field), editable ? QColor(Qt::white) : buttonFace(field));
        // The balance box never changes.
        EXPECT_TRUE(points->isReadOnly());
        EXPECT_EQ(base(points), buttonFace(points));
    }

    // Parent of all the controls, so it deletes them. The state is declared last and therefore
    // destroyed first, while the widgets it was given still exist.
    QWidget window;
    QPushButton *save;
    QLineEdit *line;
    QPlainTextEdit *memo;
    QComboBox *combo;
    QCheckBox *check;
    QLineEdit *points;
    QToolButton *picker;
    EntryEditState state;
};

TEST(EntryEditStateTest, CaptionAndFieldsFollowTheCycle)
{
    EntryDialog dialog;
    dialog.state.beginEditing();
    EXPECT_TRUE(dialog.state.isEditing());
    EXPECT_EQ(dialog.save->text(), "保存[&S]");
    dialog.expectEditable(true);

    dialog.state.markSaved();
    EXPECT_TRUE(dialog.state.isSaved());
    EXPECT_EQ(dialog.save->text(), "新建[&N]");
    dialog.expectEditable(false);

    dialog.state.beginEditing();
    EXPECT_EQ(dialog.save->text(), "保存[&S]");
    dialog.expectEditable(true);
}

TEST(EntryEditStateTest, EditVariantShowsEditCaptionWhenSaved)
{
    EntryDialog dialog;
    // Chosen before editing starts, yet it shows only after markSaved(); until then the save
    // caption stays.
    dialog.state.setSavedCaption(EntryEditState::SavedCaption::Edit);
    dialog.state.beginEditing();
    EXPECT_EQ(dialog.save->text(), "保存[&S]");
    dialog.state.markSaved();
    EXPECT_EQ(dialog.save->text(), "编辑[&E]");
    // Switching back to adding while saved shows the new caption at once.
    dialog.state.setSavedCaption(EntryEditState::SavedCaption::New);
    EXPECT_EQ(dialog.save->text(), "新建[&N]");
}

TEST(EntryEditStateTest, FieldsAloneLeaveTheCaption)
{
    EntryDialog dialog;
    dialog.state.beginEditing();
    // Locks the fields and the picker but leaves the state editing, which is why the caption must
    // not move.
    dialog.state.setFieldsReadOnly(true);
    EXPECT_EQ(dialog.save->text(), "保存[&S]");
    EXPECT_TRUE(dialog.state.isEditing());
    dialog.expectEditable(false);
    dialog.state.setFieldsReadOnly(false);
    dialog.expectEditable(true);
}

// Closing while 保存[&S] drops the pending record once; closing after a save keeps it.
TEST(EntryEditStateTest, ClosingDropsOnlyAPendingRecord)
{
    // With {false, 1} the first close() finds a pending record, runs the discard callback and
    // returns true; with {true, 0} markSaved() came first, so it returns false and nothing is
    // dropped.
    const struct
    {
        bool saveFirst;
        int drops;
    } cases[] = {{false, 1}, {true, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.saveFirst);
        EntryDialog dialog;
        int drops = 0;
        dialog.state.setDiscard([&drops] { ++drops; });
        dialog.state.beginEditing();
        if (c.saveFirst)
            dialog.state.markSaved();
        EXPECT_EQ(dialog.state.close(), c.drops == 1);
        // A second close() must return false in both cases, and the count below shows that it did
        // not discard again.
        EXPECT_FALSE(dialog.state.close());
        EXPECT_EQ(drops, c.drops);
    }
}

TEST(EntryEditStateTest, FreedWidgetsAreIgnored)
{
    EntryDialog dialog;
    // Deleting a child also takes it off its parent, so the window will not delete it twice.
    // dialog.line and dialog.save dangle from here on, so expectEditable() must not be called.
    delete dialog.line;
    delete dialog.save;
    dialog.state.markSaved();
    dialog.state.beginEditing();
    // The memo comes after the deleted line in the field list, so this shows that the freed entry
    // did not stop the rest from being unlocked.
    EXPECT_FALSE(dialog.memo->isReadOnly());
}

} // namespace
