#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class QAbstractButton;
class QWidget;

// The editing state of a catalogue window, kept in its buttons' captions: "新建[&N]" or
// "修改[&M]" reads "保存[&S]" while a row is entered, the other buttons are disabled meanwhile,
// and the record fields are read-only with the button-face colour between edits and white
// while editing.
class CatalogueEditState
{
public:
    enum class Mode { Browsing, Adding, Modifying };

    static QString newCaption();
    static QString modifyCaption();
    static QString saveCaption();

    // `addButton`/`modifyButton` may be null for a window that has only one of them;
    // `otherButtons` are disabled while a row is entered.
    void setButtons(QAbstractButton *addButton, QAbstractButton *modifyButton,
                    const QList<QAbstractButton *> &otherButtons);
    // The fields switched by setFieldsEditable. Line edits, text edits, combo boxes and
    // check boxes are understood.
    void setFields(const QList<QWidget *> &fields);
    // Fields that only take the colours, never the read-only state.
    void setColourOnlyFields(const QList<QWidget *> &fields);

    Mode mode() const { return m_mode; }
    bool isEditing() const { return m_mode != Mode::Browsing; }

    // First press of 新建 / 修改: caption "保存[&S]", others disabled, fields editable.
    void beginAdd();
    void beginModify();
    // A saved (or dropped) row: captions back, buttons enabled, fields read-only.
    void finish();

    void setFieldsEditable(bool editable);

    // How a field looks between edits and while editing.
    static void setFieldReadOnly(QWidget *field, bool readOnly);
    static void paintField(QWidget *field, bool editable);

private:
    void setOthersEnabled(bool enabled);

    Mode m_mode = Mode::Browsing;
    QPointer<QAbstractButton> m_add;
    QPointer<QAbstractButton> m_modify;
    QList<QPointer<QAbstractButton>> m_others;
    QList<QPointer<QWidget>> m_fields;
    QList<QPointer<QWidget>> m_colourOnly;
};
