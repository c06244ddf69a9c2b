#pragma once

#include "messaging/MailTemplates.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class PlaceholderColouring;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The mail template editor "邮件模板": the tree of the five template types with their
// templates, the loaded template's subject and body (placeholders shown in red), the
// placeholder buttons and insert menu, and the commands new, save and delete. Run modally;
// nothing goes in or comes back.
class TForm_DefineModel : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_DefineModel(QWidget *parent = nullptr);
    ~TForm_DefineModel() override;

    // Toolbar.
    QToolButton *NewButton = nullptr;
    QToolButton *SaveButton = nullptr; // disabled until the loaded template changes
    QToolButton *DeleteButton = nullptr;
    QToolButton *InsertButton = nullptr; // 插入宏: the insert menu
    QToolButton *CloseButton = nullptr;
    // 模板: 新建, 保存 (always enabled), 关闭.
    QAction *NewAction = nullptr;
    QAction *SaveAction = nullptr;
    QAction *CloseAction = nullptr;
    // 编辑, acting on the body.
    QAction *UndoAction = nullptr;
    QAction *RedoAction = nullptr; // empties the undo stack
    QAction *CutAction = nullptr;
    QAction *CopyAction = nullptr;
    QAction *PasteAction = nullptr;
    QAction *DeleteTextAction = nullptr;
    QAction *SelectAllAction = nullptr;
    QMenu *InsertMenu = nullptr;

    QTreeWidget *TreeView1 = nullptr;
    QTabWidget *PageControl1 = nullptr; // the placeholder buttons, one tab per group
    QLineEdit *Edit1 = nullptr;         // subject
    QTextEdit *RichEdit1 = nullptr;     // body
    QLabel *StatusPanel1 = nullptr;     // the loaded template's name

    // The tree anew: the five types in their order, each with its templates as stored.
    void BuildTree();
    // A node selected: first the question about unsaved changes, then a template node loads
    // its template by name and a type node makes subject and body read-only.
    void TreeView1Change();
    void NewClick();
    void SaveClick();
    void DeleteClick();
    // Puts `text` over the selection or at the caret, while the body can be edited.
    void InsertPlaceholder(const QString &text);

    // Closing asks about unsaved changes first (the close box and Esc come here too).
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    QWidget *buildPlaceholderTabs();
    void buildInsertMenu();
    void connectCommands();
    QTreeWidgetItem *selectedNode() const;
    // Asks whether to save the loaded template's changes when there are any; OK saves.
    void offerToSaveChanges();
    void loadTemplate(const MailTemplate &row, QTreeWidgetItem *node);
    void setEditable(bool editable);
    void setModified(bool modified);
    void highlightBody(int caret);
    // The edit commands that change the body: they act only while it can be edited.
    void editBody(const std::function<void()> &command);

    std::optional<MailTemplate> m_loaded;
    QTreeWidgetItem *m_loadedNode = nullptr;
    // The type text of the branch in which New creates a template.
    QString m_newType;
    bool m_modified = false;
    bool m_loading = false;
    PlaceholderColouring *m_colouring = nullptr;
};
