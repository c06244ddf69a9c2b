/*
 * Lets the user create, edit and delete mail templates, listed in a tree under their types, and
 * insert placeholders by button or menu. Selecting a template copies its row into m_loaded and its
 * texts into the editors; edits set m_modified, and saving writes the editors back to the row of
 * m_loaded. Before another selection, a new template or closing leaves that state,
 * offerToSaveChanges asks. m_loading marks body text set by code, so that it does not count as an
 * edit. The widgets must exist before the commands are connected and the tree is filled.
 */
#include "messaging/DefineModel.h"

#include "messaging/MailPlaceholders.h"
#include "messaging/MailWindowParts.h"
#include "messaging/PlaceholderColouring.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/Guarded.h"

#include <QAction>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace definemodel_detail {

const char kSaveQuestion[] = "当前模板被修改，保存修改吗？";
const int kButtonsPerRow = 6;

// White while the box can be edited, the button face while it cannot.
void paintEditable(QWidget *box, bool editable)
{
    // Only the Base role changes, and its read-only colour comes from the box's own palette, so it
    // follows the style in use.
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, editable ? QColor(Qt::white)
                                              : box->palette().color(QPalette::Button));
    box->setPalette(palette);
}

// Every outcome but EmptyName gives the text for a duplicate name, so callers must rule out
// Created first.
QString newTemplateRefusal(NewTemplateOutcome outcome)
{
    return outcome == NewTemplateOutcome::EmptyName ? QStringLiteral("模板名称不能为空！")
                                                    : QStringLiteral("模板名称重复，新建失败！");
}

} // namespace definemodel_detail

TForm_DefineModel::TForm_DefineModel(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_DefineModel"));
    buildUi();
    connectCommands();
    // The tree's selection signal is already connected here; BuildTree blocks it while filling, so
    // no template is loaded before a node is selected.
    RunGuarded([this] { BuildTree(); });
}

TForm_DefineModel::~TForm_DefineModel() = default;

void TForm_DefineModel::buildUi()
{
    using namespace definemodel_detail;
    setWindowTitle(QStringLiteral("邮件模板"));
    resize(820, 580);

    auto *menuBar = new QMenuBar(this);
    QMenu *templates = menuBar->addMenu(QStringLiteral("模板 "));
    NewAction = NewMenuAction(templates, QStringLiteral("新建"), "NewAction");
    SaveAction = NewMenuAction(templates, QStringLiteral("保存"), "SaveAction");
    templates->addSeparator();
    CloseAction = NewMenuAction(templates, QStringLiteral("关闭"), "CloseAction");
    QMenu *edit = menuBar->addMenu(QStringLiteral("编辑"));
    UndoAction = NewMenuAction(edit, QStringLiteral("撤销"), "UndoAction",
                                QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoAction = NewMenuAction(edit, QStringLiteral("重做"), "RedoAction",
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    edit->addSeparator();
    CutAction = NewMenuAction(edit, QStringLiteral("剪切"), "CutAction",
                               QKeySequence(Qt::CTRL | Qt::Key_X));
    CopyAction = NewMenuAction(edit, QStringLiteral("复制"), "CopyAction",
                                QKeySequence(Qt::CTRL | Qt::Key_C));
    PasteAction = NewMenuAction(edit, QStringLiteral("粘贴"), "PasteAction",
                                 QKeySequence(Qt::CTRL | Qt::Key_V));
    DeleteTextAction = NewMenuAction(edit, QStringLiteral("删除"), "DeleteTextAction",
                                      QKeySequence(Qt::CTRL | Qt::Key_D));
    SelectAllAction = NewMenuAction(edit, QStringLiteral("全选"), "SelectAllAction",
                                     QKeySequence(Qt::CTRL | Qt::Key_A));
    // The edit keys work wherever the focus is; a text box keeps its own for itself.
    addActions(edit->actions());

    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    NewButton = NewToolBarButton(toolBar, QStringLiteral("新建"), "NewButton",
                              style()->standardIcon(QStyle::SP_FileIcon));
    SaveButton = NewToolBarButton(toolBar, QStringLiteral("保存"), "SaveButton",
                               style()->standardIcon(QStyle::SP_DialogSaveButton));
    // Nothing is loaded yet; from here on setModified switches the button.
    SaveButton->setEnabled(false);
    DeleteButton = NewToolBarButton(toolBar, QStringLiteral("删除"), "DeleteButton",
                                 style()->standardIcon(QStyle::SP_TrashIcon));
    InsertButton = NewToolBarButton(toolBar, QStringLiteral("插入宏"), "InsertButton",
                                 style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    toolBar->addSeparator();
    CloseButton = NewToolBarButton(toolBar, QStringLiteral("  关闭 "), "CloseButton",
                                style()->standardIcon(QStyle::SP_DialogCloseButton));
    // The menu must exist before it is given to the button. In MenuButtonPopup mode only the arrow
    // opens it by itself, so connectCommands handles a click on the button proper.
    buildInsertMenu();
    InsertButton->setMenu(InsertMenu);
    InsertButton->setPopupMode(QToolButton::MenuButtonPopup);

    auto *treeHeader = new QLabel(QStringLiteral("邮件模板"), this);
    treeHeader->setObjectName(QStringLiteral("TreeHeader"));
    treeHeader->setAlignment(Qt::AlignCenter);
    treeHeader->setFrameShape(QFrame::StyledPanel);
    treeHeader->setMinimumHeight(24);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setFixedWidth(200);
    // The selected template stays marked while the body has the focus.
    QPalette treePalette = TreeView1->palette();
    for (const QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        treePalette.setColor(QPalette::Inactive, role,
                             treePalette.color(QPalette::Active, role));
    TreeView1->setPalette(treePalette);
    auto *left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(treeHeader);
    left->addWidget(TreeView1, 1);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    auto *subjectLabel = new QLabel(QStringLiteral("邮件标题："), this);
    subjectLabel->setBuddy(Edit1);
    auto *subjectRow = new QHBoxLayout;
    subjectRow->addWidget(subjectLabel);
    subjectRow->addWidget(Edit1, 1);

    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    // Saving takes the body with toPlainText, so pasted formatting would show here and then be
    // lost.
    RichEdit1->setAcceptRichText(false);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    // The colouring belongs to this one document, as does the change signal connected later. The
    // body is therefore refilled with setPlainText and clear, which keep the document; giving the
    // editor another one would cut both off.
    m_colouring = new PlaceholderColouring(RichEdit1->document());

    auto *information = new QLabel(
        QStringLiteral("基本元素插入邮件模板后，在发送邮件时调用它，各模板元素将被替换成具体的"
                       "对应值。在修改或者新\n建状态下，模板元素才为可选状态。支持五类模板，同一类"
                       "模板可以对应多个模板，请通过模板名称区分它们。"),
        this);
    information->setObjectName(QStringLiteral("InfoPanel"));
    information->setFrameShape(QFrame::StyledPanel);
    information->setWordWrap(true);

    auto *right = new QVBoxLayout;
    right->addWidget(buildPlaceholderTabs());
    right->addLayout(subjectRow);
    right->addWidget(RichEdit1, 1);
    right->addWidget(information);

    auto *work = new QHBoxLayout;
    work->setContentsMargins(4, 2, 4, 2);
    work->addLayout(left);
    work->addLayout(right, 1);

    auto *statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    StatusPanel1 = new QLabel(statusBar);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setMinimumWidth(200);
    statusBar->addWidget(StatusPanel1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->setMenuBar(menuBar);
    layout->addWidget(toolBar);
    layout->addLayout(work, 1);
    layout->addWidget(statusBar);

    // Without a loaded template there is nothing to edit. The call touches both text boxes, so it
    // has to come after they are created.
    setEditable(false);
    RichEdit1->installEventFilter(this);
}

QWidget *TForm_DefineModel::buildPlaceholderTabs()
{
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    for (const QString &group : MailPlaceholderTabs()) {
        auto *page = new QWidget(PageControl1);
        auto *grid = new QGridLayout(page);
        grid->setContentsMargins(4, 4, 4, 4);
        int placed = 0;
        // The whole table is gone through for each tab, which keeps its order within a group. An
        // entry without a button caption gets no button.
        for (const MailPlaceholder &placeholder : MailPlaceholderTable()) {
            if (placeholder.group != group || placeholder.buttonCaption.isEmpty())
                continue;
            auto *button = new QPushButton(placeholder.buttonCaption, page);
            button->setToolTip(placeholder.toolTip);
            // The caret and selection of the body stay where they are.
            button->setFocusPolicy(Qt::NoFocus);
            // The lambda keeps its own copy of the text, since the loop's reference is gone when
            // the button is clicked.
            const QString text = placeholder.text;
            connect(button, &QPushButton::clicked, this,
                    [this, text] { RunGuarded([&] { InsertPlaceholder(text); }); });
            // Buttons fill the rows from the left, six to a row: the eighth has placed = 7 and
            // goes to row 1, column 1, both counted from 0.
            grid->addWidget(button, placed / definemodel_detail::kButtonsPerRow,
                            placed % definemodel_detail::kButtonsPerRow);
            ++placed;
        }
        // The empty row after the last one takes the spare height, so that the buttons stay
        // together at the top of the page.
        grid->setRowStretch(grid->rowCount(), 1);
        PageControl1->addTab(page, group);
    }
    PageControl1->setCurrentIndex(0);
    return PageControl1;
}

void TForm_DefineModel::buildInsertMenu()
{
    InsertMenu = new QMenu(this);
    InsertMenu->setObjectName(QStringLiteral("InsertMenu"));
    for (const MailMenuGroup &group : MailPlaceholderMenu()) {
        QMenu *submenu = InsertMenu->addMenu(group.caption);
        for (const MailMenuEntry &entry : group.entries) {
            if (entry.separatorBefore)
                submenu->addSeparator();
            QAction *action = submenu->addAction(entry.caption);
            const QString text = entry.text;
            // The menu and the tab buttons end in the same InsertPlaceholder, so the read-only
            // check, the colouring and the modified flag are the same for both.
            connect(action, &QAction::triggered, this,
                    [this, text] { RunGuarded([&] { InsertPlaceholder(text); }); });
        }
    }
}

void TForm_DefineModel::connectCommands()
{
    using Self = TForm_DefineModel;
    connect(NewButton, &QToolButton::clicked, this, Guarded(this, &Self::NewClick));
    connect(SaveButton, &QToolButton::clicked, this, Guarded(this, &Self::SaveClick));
    connect(DeleteButton, &QToolButton::clicked, this, Guarded(this, &Self::DeleteClick));
    // Closing a visible dialog leads through QDialog's close event to reject(), which offers to
    // save; button, menu entry and window frame thus share one way out.
    connect(CloseButton, &QToolButton::clicked, this, &Self::close);
    // A click on the button itself opens the menu where the mouse is; its arrow below it.
    connect(InsertButton, &QToolButton::clicked, this,
            [this] { InsertMenu->popup(QCursor::pos()); });
    connect(NewAction, &QAction::triggered, this, Guarded(this, &Self::NewClick));
    connect(SaveAction, &QAction::triggered, this, Guarded(this, &Self::SaveClick));
    connect(CloseAction, &QAction::triggered, this, &Self::close);

    QTextEdit *body = RichEdit1;
    // Commands that work on the text run through editBody for its read-only check and the modified
    // flag. Copy and select-all change nothing, so they are connected directly and also work in a
    // read-only body.
    connect(UndoAction, &QAction::triggered, this, [this, body] { editBody([body] { body->undo(); }); });
    connect(RedoAction, &QAction::triggered, this, [this, body] {
        editBody([body] { body->document()->clearUndoRedoStacks(); });
    });
    connect(CutAction, &QAction::triggered, this, [this, body] { editBody([body] { body->cut(); }); });
    connect(CopyAction, &QAction::triggered, RichEdit1, &QTextEdit::copy);
    connect(PasteAction, &QAction::triggered, this,
            [this, body] { editBody([body] { body->paste(); }); });
    connect(DeleteTextAction, &QAction::triggered, this, [this, body] {
        editBody([body] { body->textCursor().removeSelectedText(); });
    });
    connect(SelectAllAction, &QAction::triggered, RichEdit1, &QTextEdit::selectAll);

    connect(TreeView1, &QTreeWidget::itemSelectionChanged, this,
            Guarded(this, &Self::TreeView1Change));
    // textEdited is sent only for the user's own input, so filling Edit1 with setText needs no
    // m_loading guard.
    connect(Edit1, &QLineEdit::textEdited, this, [this] { setModified(true); });
    // Unlike textEdited, contentsChange also comes when code sets the text, hence the test of
    // m_loading.
    connect(RichEdit1->document(), &QTextDocument::contentsChange, this,
            [this](int, int removed, int added) {
                if (!m_loading && (removed || added))
                    setModified(true);
            });
}

bool TForm_DefineModel::eventFilter(QObject *watched, QEvent *event)
{
    // In the body the keys of the 编辑 menu run its commands (重做 there empties the undo
    // stack), not the editor's own.
    if (watched == RichEdit1 && event->type() == QEvent::ShortcutOverride) {
        // Compared with the actions' own shortcuts, so a shortcut changed in buildUi is followed
        // here without further work.
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        for (const QAction *action : {UndoAction, RedoAction, CutAction, CopyAction,
                                      PasteAction, DeleteTextAction, SelectAllAction}) {
            if (pressed == action->shortcut()) {
                // An editor that accepts this event gets the key as ordinary input. Returning true
                // keeps the event from the editor and ignore() leaves it unclaimed, so Qt goes on
                // to the action's shortcut. Only RichEdit1 is filtered; Edit1 handles its editing
                // keys itself.
                event->ignore();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_DefineModel::BuildTree()
{
    const QIcon typeIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon templateIcon = style()->standardIcon(QStyle::SP_FileIcon);
    // Clearing and filling would otherwise reach TreeView1Change with a tree that is only half
    // built.
    const QSignalBlocker quiet(TreeView1);
    TreeView1->clear();
    // clear() has deleted the nodes, so a pointer kept here would dangle.
    m_loadedNode = nullptr;
    for (const QString &type : MailTemplateTypes()) {
        // A type gets its node even without templates, because NewClick needs one to select for
        // the first template of that type.
        auto *typeNode = new QTreeWidgetItem(TreeView1, {type});
        typeNode->setIcon(0, typeIcon);
        for (const QString &name : MailTemplateNames(type)) {
            auto *templateNode = new QTreeWidgetItem(typeNode, {name});
            templateNode->setIcon(0, templateIcon);
        }
    }
    TreeView1->expandAll();
}

QTreeWidgetItem *TForm_DefineModel::selectedNode() const
{
    // value(0) of an empty list is a null pointer, which callers must expect when nothing is
    // selected.
    return TreeView1->selectedItems().value(0);
}

void TForm_DefineModel::offerToSaveChanges()
{
    if (!m_loaded || !m_modified)
        return;
    // Any answer but Ok saves nothing and leaves text and flag untouched. The caller is not told
    // the answer and carries on either way.
    if (dialogs().ask(QString::fromUtf8(definemodel_detail::kSaveQuestion), QString(),
                      UserDialogs::Buttons::OkCancel) == UserDialogs::Answer::Ok)
        SaveClick();
}

void TForm_DefineModel::TreeView1Change()
{
    // This has to come first: the editors and m_loaded still belong to the template being left,
    // and SaveClick writes the one to the row of the other.
    offerToSaveChanges();
    QTreeWidgetItem *node = selectedNode();
    if (!node)
        return;
    // A node without a parent is a type. The last template stays in view but can no longer be
    // edited or deleted until a template is selected.
    if (!node->parent()) {
        setEditable(false);
        DeleteButton->setEnabled(false);
        return;
    }
    // A template another program deleted meanwhile leaves the editors as they are.
    if (const std::optional<MailTemplate> row = MailTemplateNamed(node->text(0)))
        loadTemplate(*row, node);
}

void TForm_DefineModel::loadTemplate(const MailTemplate &row, QTreeWidgetItem *node)
{
    m_loaded = row;
    m_loadedNode = node;
    // setPlainText sends contentsChange, which would mark the template as modified without this
    // flag.
    m_loading = true;
    RichEdit1->setPlainText(row.Content);
    Edit1->setText(row.Title);
    m_loading = false;
    setEditable(true);
    StatusPanel1->setText(node->text(0));
    // The spans are worked out from the body text, so this follows setPlainText. The flag is
    // cleared after it, so that a template just loaded starts as unmodified.
    highlightBody(1);
    setModified(false);
    DeleteButton->setEnabled(true);
}

void TForm_DefineModel::setEditable(bool editable)
{
    // Read-only holds back the user's typing only, not changes made by code; InsertPlaceholder and
    // editBody therefore test isReadOnly() themselves.
    RichEdit1->setReadOnly(!editable);
    Edit1->setReadOnly(!editable);
    definemodel_detail::paintEditable(RichEdit1, editable);
    definemodel_detail::paintEditable(Edit1, editable);
}

void TForm_DefineModel::setModified(bool modified)
{
    m_modified = modified;
    SaveButton->setEnabled(modified);
}

void TForm_DefineModel::highlightBody(int caret)
{
    // Placeholders are found anew in the whole body. Typing does not come through here, so colours
    // catch up at the next insertion, save or load.
    m_colouring->setSpans(HighlightPlaceholders(RichEdit1->toPlainText()));
    QTextCursor cursor(RichEdit1->document());
    // characterCount() includes the closing paragraph mark, so the last valid position is one
    // less. An empty body counts 1 and caret 1 becomes 0; "abc" counts 4 and allows positions 0 to
    // 3.
    cursor.setPosition(std::clamp(caret, 0, RichEdit1->document()->characterCount() - 1));
    RichEdit1->setTextCursor(cursor);
}

void TForm_DefineModel::InsertPlaceholder(const QString &text)
{
    if (RichEdit1->isReadOnly())
        return;
    QTextCursor cursor = RichEdit1->textCursor();
    // A selection is replaced by the text. The cursor is a copy, so the editor's own caret is set
    // by highlightBody: five characters inserted at position 3 leave it at 8.
    cursor.insertText(text);
    highlightBody(cursor.position());
    setModified(true);
}

void TForm_DefineModel::editBody(const std::function<void()> &command)
{
    if (RichEdit1->isReadOnly())
        return;
    // Each command captures the editor and acts on its current caret and selection.
    command();
    setModified(true);
}

void TForm_DefineModel::NewClick()
{
    QTreeWidgetItem *node = selectedNode();
    if (!node) {
        dialogs().message(QStringLiteral("请选择模板类别！"));
        return;
    }
    // A selected template stands for its type, so the new one is created beside it.
    QTreeWidgetItem *typeNode = node->parent() ? node->parent() : node;
    m_newType = typeNode->text(0);
    // A cancelled prompt becomes an empty name and goes through the same check as a name left
    // blank.
    const QString name =
        dialogs().input(QStringLiteral("请输入模板名称"), QString(), QString()).value_or(QString());
    // Checked before anything is saved or created, so a refused name leaves the loaded template
    // and its edits as they were. Created here means that the name can be used.
    const NewTemplateOutcome free = CheckMailTemplateName(name);
    if (free != NewTemplateOutcome::Created) {
        dialogs().message(definemodel_detail::newTemplateRefusal(free));
        return;
    }
    // The template being left keeps its changes only when the user says so.
    offerToSaveChanges();
    // The outcome is tested again, because creating can be refused even after the check above; the
    // editors are still untouched at that point.
    const NewTemplateResult created = CreateMailTemplate(name, m_newType);
    if (created.outcome != NewTemplateOutcome::Created) {
        dialogs().message(definemodel_detail::newTemplateRefusal(created.outcome));
        return;
    }
    // From here on a save goes to the new row. This follows offerToSaveChanges, which still needed
    // the old RecID.
    m_loaded = MailTemplate{created.RecID, name, m_newType, QString(), QString()};
    m_loadedNode = nullptr;
    m_loading = true;
    RichEdit1->clear();
    m_loading = false;
    // Must be cleared before the node is selected below, or TreeView1Change would offer to save
    // the old edits into the new template.
    setModified(false);
    setEditable(true);

    auto *templateNode = new QTreeWidgetItem(typeNode, {name});
    templateNode->setIcon(0, style()->standardIcon(QStyle::SP_FileIcon));
    m_loadedNode = templateNode;
    // Selecting the node runs TreeView1Change, which reads the new row back and fills both
    // editors, the status text and the delete button through loadTemplate.
    TreeView1->setCurrentItem(templateNode);
}

void TForm_DefineModel::SaveClick()
{
    // setModified switches only the tool button, so the menu entry can get here with no template
    // loaded.
    if (!m_loaded)
        return;
    const QString body = RichEdit1->toPlainText();
    SaveMailTemplate(m_loaded->RecID, Edit1->text(), body);
    // The copy is brought in line with the row only after SaveMailTemplate returns; if that
    // throws, the copy and the modified flag stay, and the edits still count as unsaved.
    m_loaded->Title = Edit1->text();
    m_loaded->Content = body;
    setModified(false);
    // Colours placeholders typed since the last pass; the caret moves back to the start of the
    // body.
    highlightBody(1);
}

void TForm_DefineModel::DeleteClick()
{
    QTreeWidgetItem *node = selectedNode();
    // A type node cannot be deleted; only nodes below one stand for templates.
    if (!node || !node->parent()) {
        dialogs().message(QStringLiteral("请选择要删除的模板！"));
        return;
    }
    // Only the template shown is deleted, never another one left loaded behind a node whose
    // template could not be read.
    if (!m_loaded || node != m_loadedNode)
        return;
    if (!dialogs().confirm(QStringLiteral("确定删除吗？")))
        return;
    DeleteMailTemplate(m_loaded->RecID);
    // Forgotten before the node goes: deleting it can change the selection, and offerToSaveChanges
    // must then find nothing to save and m_loadedNode must not point to a freed node.
    m_loaded.reset();
    m_loadedNode = nullptr;
    m_loading = true;
    RichEdit1->clear();
    Edit1->clear();
    m_loading = false;
    StatusPanel1->clear();
    setModified(false);
    // The editors are emptied and locked before the node is deleted, because the next selection
    // may load another template into them; doing it afterwards would wipe that one.
    setEditable(false);
    // The node the tree selects next is handled as any selection.
    delete node;
}

void TForm_DefineModel::reject()
{
    // The dialog closes whatever the answer is, so edits not saved at this question are not
    // written.
    RunGuarded([this] { offerToSaveChanges(); });
    QDialog::reject();
}
