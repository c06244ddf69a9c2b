#pragma once

#include <QComboBox>
#include <QStringList>

#include <functional>

// The editable drop-down box of the order windows (shop, class, grade, shipping style,
// packaging, price type, province/city/area, receiver name). The user may pick an item or type
// any text; the list and the text are independent:
//
// - setText() is the program's: it never touches the list and emits no userTextChanged;
// - setItems()/clearItems() change the list only, never the text shown;
// - userTextChanged fires only when the user changes the text, by typing or by picking.
//
// Set texts and lists through these members only, never QComboBox::setEditText(),
// setCurrentIndex() or addItem(), which would count as the user's change or move the text.
//
// A box fills its list from a source when its trigger comes (the drop-down, the focus arriving,
// or the focus leaving): a fill-once list queries only while it is empty, a rebuilt list is
// emptied and read again at every trigger. A source that throws is reported through
// dialogs().error and leaves the list as far as it got (empty). The order windows do not set
// boxes up one by one: InstallPickBoxes (OrderPickBoxTables.h) does it from the window's table.
class OrderPickBox : public QComboBox
{
    Q_OBJECT

public:
    enum class Trigger {
        None,           // filled by the program only (fill())
        DropDown,       // when the list is dropped down
        Enter,          // when the box gets the focus (also as its window is activated)
        DropDownOrExit, // when dropped down or when the focus leaves the box, whichever first
    };
    enum class Rule {
        Once,    // kept while it holds items (an empty result is read again next time)
        Rebuild, // emptied and read afresh at every trigger
    };
    using Source = std::function<QStringList()>;

    explicit OrderPickBox(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

    QStringList items() const;
    void setItems(const QStringList &items);
    void clearItems();

    void setSource(Trigger trigger, Rule rule, Source source);
    Trigger trigger() const { return m_trigger; }
    Rule rule() const { return m_rule; }
    // Fills the list as the trigger would.
    void fill();

    // A double click empties the list (the text stays), so the next trigger reads it again.
    void setResetOnDoubleClick(bool on) { m_resetOnDoubleClick = on; }
    bool resetOnDoubleClick() const { return m_resetOnDoubleClick; }

    // Completion of a typed beginning from the list.
    void setCompletion(bool on);
    bool completion() const;

    // A read-only box keeps its text against typing and picking; its list still fills.
    void setReadOnly(bool on);
    bool isReadOnly() const { return m_readOnly; }

    // Fills the list (for the drop-down trigger) before it drops down.
    void showPopup() override;

signals:
    void userTextChanged(const QString &text);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void lineTextChanged(const QString &text);
    // Runs `change` as the program's: the text shown before it is shown after it.
    void keepingText(const std::function<void()> &change);

    Trigger m_trigger = Trigger::None;
    Rule m_rule = Rule::Once;
    Source m_source;
    bool m_resetOnDoubleClick = false;
    bool m_readOnly = false;
    int m_programChange = 0;
    QString m_text;
};
