#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QAbstractButton;
class QWidget;

// The state of an entry dialog that takes several records in one run, kept in the caption of
// its save button:
//
//   Editing  "保存[&S]"               fields editable and white; pressing the button saves
//   Saved    "新建[&N]" or "编辑[&E]"  fields read-only in the button-face colour; pressing
//                                      the button starts the next record (or the same one
//                                      again) and returns to Editing
//
// Closing the dialog while the caption reads "保存[&S]" drops the pending record (the
// dialog's discard step, when it has one); closing in the saved state keeps what was saved.
//
//     m_entry.setButton(BitBtn1);
//     m_entry.setFields({DBEdit1, DBComboBox1, DBMemo1, CheckBox1});
//     m_entry.setAlwaysReadOnlyFields({PointsBox});
//     m_entry.beginEditing();                       // on show
//     // the button's handler
//     if (m_entry.isEditing()) { if (save()) m_entry.markSaved(); }
//     else { clearFields(); m_entry.beginEditing(); }
//     // closeEvent / reject
//     m_entry.close();
//
// Line edits and text edits turn read-only; combo boxes, check boxes and other widgets are
// disabled. The state holds its widgets weakly: a widget freed before it is ignored.
class EntryEditState
{
public:
    enum class State { Editing, Saved };
    // The caption of the saved state: "新建[&N]" starts a new record, "编辑[&E]" edits the
    // saved one again (the component editor's modify mode).
    enum class SavedCaption { New, Edit };

    static QString saveCaption(); // "保存[&S]"
    static QString newCaption();  // "新建[&N]"
    static QString editCaption(); // "编辑[&E]"

    // The save button whose caption shows the state.
    void setButton(QAbstractButton *button);
    // Fields switched between editable (white) and read-only (button-face colour).
    void setFields(const QList<QWidget *> &fields);
    // Fields that are read-only in the button-face colour in both states.
    void setAlwaysReadOnlyFields(const QList<QWidget *> &fields);
    // Widgets (a picker button, say) enabled while editing and disabled when saved.
    void setEditingOnlyWidgets(const QList<QWidget *> &widgets);
    // Which caption the saved state shows; "新建[&N]" unless set. Takes effect at the next
    // markSaved(), or at once when the state is Saved.
    void setSavedCaption(SavedCaption caption);
    SavedCaption savedCaption() const { return m_savedCaption; }
    // What close() runs while editing: cancel the pending changes, remove an appended row.
    void setDiscard(std::function<void()> discard);

    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Editing; }
    bool isSaved() const { return m_state == State::Saved; }

    // Caption "保存[&S]", fields editable.
    void beginEditing();
    // After a successful save: caption "新建[&N]" (or "编辑[&E]"), fields read-only.
    void markSaved();
    // Switches only the fields (and the editing-only widgets), leaving the caption alone: a
    // dialog's own SetEditorReadOnly / SetFieldsReadOnly.
    void setFieldsReadOnly(bool readOnly);
    // The dialog is closing: while editing, runs the discard step and answers true (a pending
    // record was dropped); in the saved state does nothing and answers false. Either way
    // the state is Saved afterwards, so a second call drops nothing.
    bool close();

private:
    void showCaption();

    State m_state = State::Editing;
    SavedCaption m_savedCaption = SavedCaption::New;
    QPointer<QAbstractButton> m_button;
    QList<QPointer<QWidget>> m_fields;
    QList<QPointer<QWidget>> m_alwaysReadOnly;
    QList<QPointer<QWidget>> m_editingOnly;
    std::function<void()> m_discard;
};
