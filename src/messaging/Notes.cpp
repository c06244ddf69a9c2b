/*
 * Runs the notepad window: a list of notes beside editors for title and text, both fed from the
 * NoteList in m_notes. Typing changes m_notes first, and the grid is then filled from it, so a
 * grid row and its note share one index and code that adds or removes notes follows with
 * showNotes. m_loading and m_syncing keep the window's own filling of editors and grid from being
 * taken for typing or a row change. SaveClick writes the current note, while closing and searching
 * write everything pending and stop if that fails. Widgets and actions must exist before
 * connectCommands runs.
 */
#include "messaging/Notes.h"

#include "messaging/NotesLook.h"
#include "messaging/NotesSeting.h"
#include "platform/datetime/Clock.h"
#include "platform/dialogs/StoredColour.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/ListCounts.h"
#include "ui/RecordGrid.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QSqlField>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace notes_detail {

// The text area as designed: this background, black text of 12 pixels.
constexpr qint64 DesignBackground = 16119000;

// The note's columns the list shows or looks at.
QSqlRecord listRecord(const NoteRecord &note)
{
    // The record holds no content and no reminder flags; the row delegate takes bWarning_OK from
    // the note list instead.
    QSqlRecord record;
    // The field takes its type from the value, so RecID stays a number and the other two stay
    // texts.
    const auto add = [&record](const QString &name, const QVariant &value) {
        QSqlField field(name, value.metaType());
        field.setValue(value);
        record.append(field);
    };
    add(QStringLiteral("RecID"), note.RecID);
    add(QStringLiteral("title"), note.title);
    add(QStringLiteral("Time"), note.Time);
    return record;
}

// Black text, green for a note whose reminder has been given; the selected row yellow.
class NoteRowDelegate : public QStyledItemDelegate
{
public:
    // Holds a pointer to the window's list, not a copy, so a changed flag shows at the next paint.
    NoteRowDelegate(const NoteList *notes, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_notes(notes)
    {}

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option from the model and must come first, or it would overwrite
        // the colours set below.
        QStyledItemDelegate::initStyleOption(option, index);
        // The grid can briefly have more rows than the list, as between m_notes.remove and
        // showNotes in DeleteClick; the count check keeps at() within range.
        const bool given = index.row() < m_notes->count() && m_notes->at(index.row()).bWarning_OK;
        option->palette.setColor(QPalette::Text, given ? QColor(Qt::green) : QColor(Qt::black));
        if (option->state & QStyle::State_Selected) {
            // Without the selected state the style paints no highlight of its own, so the yellow
            // brush shows and the text keeps its black or green.
            option->state &= ~QStyle::State_Selected;
            option->backgroundBrush = QBrush(Qt::yellow);
        }
    }

private:
    const NoteList *m_notes;
};

QString exportFolder()
{
    // writableLocation gives an empty text when the platform names no such folder; the home folder
    // is offered then.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() ? QDir::homePath() : documents;
}

void showWriteFailure(const std::exception &failure)
{
    dialogs().error(QStringLiteral("记事没有保存：%1\n更改仍保留在记事本中。")
                        .arg(QString::fromUtf8(failure.what())));
}

} // namespace notes_detail

TForm_notes::TForm_notes(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_notes"));
    setWindowTitle(QStringLiteral("记事本"));
    buildUi();
}

void TForm_notes::buildUi()
{
    using namespace notes_detail;
    resize(780, 500);

    DBGrid1 = new RecordGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The date column is at least wide enough for a whole creation time in the list's font.
    const int timeWidth =
        DBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("2012-03-19 10:00:00")) + 12;
    // The wider value wins: a measured 100 pixels gives 112, so 120 is used, while a measured 130
    // gives 142.
    DBGrid1->setColumns({{QStringLiteral("主题"), QStringLiteral("title"), 160},
                         {QStringLiteral("日期"), QStringLiteral("Time"), qMax(120, timeWidth)}});
    DBGrid1->setItemDelegate(new NoteRowDelegate(&m_notes, DBGrid1));

    auto *panel = new QWidget(this);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(2, 0, 0, 0);
    // Called before the title row is added, so the buttons stand above it. It also creates
    // ToolButtonSetup, which buildMenus needs later.
    buildToolbar(panel, panelLayout);
    DBEdit1 = new QLineEdit(panel);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    auto *titleCaption = new QLabel(QStringLiteral("主题："), panel);
    titleCaption->setBuddy(DBEdit1);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(titleCaption);
    titleRow->addWidget(DBEdit1, 1);
    panelLayout->addLayout(titleRow);
    DBMemo1 = new QPlainTextEdit(panel);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // This font and the palette below are the starting look; applyLook replaces just those parts
    // for which a setting is stored.
    QFont designFont = DBMemo1->font();
    designFont.setPixelSize(12);
    DBMemo1->setFont(designFont);
    QPalette design = DBMemo1->palette();
    design.setColor(QPalette::Text, Qt::black);
    design.setColor(QPalette::Base, StoredColour::toColour(DesignBackground));
    DBMemo1->setPalette(design);
    panelLayout->addWidget(DBMemo1, 1);

    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(DBGrid1);
    Splitter1->addWidget(panel);
    Splitter1->setStretchFactor(1, 1);
    // The two widths add up to the 780 pixels the window was given above.
    Splitter1->setSizes({300, 480});

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setMinimumWidth(70);
    StatusPanel2 = new QLabel(StatusBar1);
    StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
    StatusPanel2->setMinimumWidth(200);
    StatusBar1->addWidget(StatusPanel1);
    StatusBar1->addWidget(StatusPanel2, 1);
    // New and deleted notes count at once, saved or not.
    ShowListCounts(DBGrid1, StatusPanel1, nullptr,
                   [](int notes) { return QStringLiteral(" 总条目：") + QString::number(notes); });

    // Has to run before the layout takes MainMenu1 and before connectCommands uses the actions
    // made here.
    buildMenus();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setMenuBar(MainMenu1);
    layout->addWidget(Splitter1, 1);
    layout->addWidget(StatusBar1);
    connectCommands();
}

void TForm_notes::buildToolbar(QWidget *panel, QBoxLayout *layout)
{
    ToolButtonNew = NewFlatButton(QStringLiteral("新建"), QStringLiteral("ToolButtonNew"), panel);
    ToolButtonSave = NewFlatButton(QStringLiteral("保存"), QStringLiteral("ToolButtonSave"), panel);
    // Nothing is pending at the start. Typing enables the button; saving the note or reading the
    // list again disables it.
    ToolButtonSave->setEnabled(false);
    ToolButtonDelete =
        NewFlatButton(QStringLiteral("删除"), QStringLiteral("ToolButtonDelete"), panel);
    ToolButtonExport = NewFlatButton(QStringLiteral("导出"), QStringLiteral("ToolButtonExport"),
                                     panel, QStringLiteral("把当前记事导出为文本文件"));
    ToolButtonFind = NewFlatButton(QStringLiteral("查找"), QStringLiteral("ToolButtonFind"), panel);
    ToolButtonRemind =
        NewFlatButton(QStringLiteral("提醒"), QStringLiteral("ToolButtonRemind"), panel);
    ToolButtonSetup =
        NewFlatButton(QStringLiteral("设置"), QStringLiteral("ToolButtonSetup"), panel);
    // In this mode the arrow opens the menu while the button itself still sends clicked, which
    // connectCommands leads to FontClick.
    ToolButtonSetup->setPopupMode(QToolButton::MenuButtonPopup);
    ToolButtonClose =
        NewFlatButton(QStringLiteral(" 关闭 "), QStringLiteral("ToolButtonClose"), panel);
    auto *bar = new QHBoxLayout;
    for (QToolButton *button : {ToolButtonNew, ToolButtonSave, ToolButtonDelete, ToolButtonExport,
                                ToolButtonFind, ToolButtonRemind, ToolButtonSetup, ToolButtonClose})
        bar->addWidget(button);
    bar->addStretch();
    layout->addLayout(bar);
}

void TForm_notes::buildMenus()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The addresses of the action members are passed so that they can be filled in; the set-up
    // menu below and connectCommands rely on them.
    AddMenuEntries(MainMenu1->addMenu(QStringLiteral("文件")),
                   {{&actNew, "actNew", "新建"},
                    {&actSave, "actSave", "保存"},
                    {&actDelete, "actDelete", "删除"},
                    {&actExport, "actExport", "导出"},
                    {},
                    {&actClose, "actClose", "关闭"}});
    AddMenuEntries(MainMenu1->addMenu(QStringLiteral("编辑")),
                   {{&actUndo, "actUndo", "撤销"},
                    {&actRedo, "actRedo", "重做"},
                    {},
                    {&actCut, "actCut", "剪切"},
                    {&actCopy, "actCopy", "复制"},
                    {&actPaste, "actPaste", "粘贴"},
                    {&actClear, "actClear", "清除"},
                    {&actSelectAll, "actSelectAll", "全选"},
                    {},
                    {&actFind, "actFind", "查找"}});
    AddMenuEntries(MainMenu1->addMenu(QStringLiteral("设置")),
                   {{&actRemind, "actRemind", "记事提醒"},
                    {&actFont, "actFont", "设置字体"},
                    {&actBackground, "actBackground", "设置背景"}});

    // The drop-down shares its two actions with the main menu, so one connection serves both
    // places. setMenu does not take ownership; the menu belongs to the button as its child.
    auto *setupMenu = new QMenu(ToolButtonSetup);
    setupMenu->addAction(actFont);
    setupMenu->addAction(actBackground);
    ToolButtonSetup->setMenu(setupMenu);

    PopupMenu1 = new QMenu(DBGrid1);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    AddMenuEntries(PopupMenu1, {{&PopupDelete, "PopupDelete", "删除"},
                                {&PopupWithdraw, "PopupWithdraw", "撤销提醒"}});
}

void TForm_notes::connectCommands()
{
    // Buttons and menu entries for the same command lead to the same handler, so a new command
    // needs an entry in both tables if it is to appear in both places.
    const std::pair<QToolButton *, void (TForm_notes::*)()> buttons[] = {
        {ToolButtonNew, &TForm_notes::NewClick},
        {ToolButtonSave, &TForm_notes::SaveClick},
        {ToolButtonDelete, &TForm_notes::DeleteClick},
        {ToolButtonExport, &TForm_notes::ExportClick},
        {ToolButtonFind, &TForm_notes::FindClick},
        {ToolButtonRemind, &TForm_notes::RemindClick},
        {ToolButtonSetup, &TForm_notes::FontClick},
    };
    for (const auto &[button, handler] : buttons)
        connect(button, &QToolButton::clicked, this, Guarded(this, handler));
    const std::pair<QAction *, void (TForm_notes::*)()> actions[] = {
        {actNew, &TForm_notes::NewClick},         {actSave, &TForm_notes::SaveClick},
        {actDelete, &TForm_notes::DeleteClick},   {actExport, &TForm_notes::ExportClick},
        {actFind, &TForm_notes::FindClick},       {actRemind, &TForm_notes::RemindClick},
        {actFont, &TForm_notes::FontClick},       {actBackground, &TForm_notes::BackgroundClick},
        {PopupDelete, &TForm_notes::DeleteClick}, {PopupWithdraw, &TForm_notes::WithdrawClick},
    };
    for (const auto &[action, handler] : actions)
        connect(action, &QAction::triggered, this, Guarded(this, handler));
    // QDialog answers close() on a visible window by calling reject(), so these two commands, the
    // title bar and Esc all pass through the write of pending changes.
    connect(ToolButtonClose, &QToolButton::clicked, this, &QWidget::close);
    connect(actClose, &QAction::triggered, this, &QWidget::close);

    connect(actUndo, &QAction::triggered, DBMemo1, &QPlainTextEdit::undo);
    // The text area keeps no redo: the item drops the undo history.
    connect(actRedo, &QAction::triggered, DBMemo1,
            [this] { DBMemo1->document()->clearUndoRedoStacks(); });
    connect(actCut, &QAction::triggered, DBMemo1, &QPlainTextEdit::cut);
    connect(actCopy, &QAction::triggered, DBMemo1, &QPlainTextEdit::copy);
    connect(actPaste, &QAction::triggered, DBMemo1, &QPlainTextEdit::paste);
    // Removes the selection and nothing else. textCursor() returns a copy, hence the setTextCursor
    // afterwards. The removal raises textChanged as typing does, so the note picks it up.
    connect(actClear, &QAction::triggered, DBMemo1, [this] {
        QTextCursor cursor = DBMemo1->textCursor();
        cursor.removeSelectedText();
        DBMemo1->setTextCursor(cursor);
    });
    connect(actSelectAll, &QAction::triggered, DBMemo1, &QPlainTextEdit::selectAll);

    // Row changes during a refill are skipped because showNotes decides itself, once the rows are
    // in place, whether the editors are to be filled.
    connect(DBGrid1, &RecordGrid::rowMoved, this, [this](int row) {
        if (!m_syncing)
            showCurrent(row);
    });
    connect(DBGrid1, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { cellClicked(index.row()); });
    // For a scroll area the position is given in viewport coordinates, so it is mapped from the
    // viewport and not from the grid.
    connect(DBGrid1, &QWidget::customContextMenuRequested, PopupMenu1,
            [this](const QPoint &at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TForm_notes::PopupMenu1Popup);
    // textEdited is not sent for setText, so filling the title needs no guard. The text area's
    // textChanged is also sent for setPlainText, which is why its connection below tests
    // m_loading.
    connect(DBEdit1, &QLineEdit::textEdited, this, &TForm_notes::titleTyped);
    connect(DBEdit1, &QLineEdit::returnPressed, DBMemo1, qOverload<>(&QWidget::setFocus));
    connect(DBMemo1, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            contentTyped();
    });
}

void TForm_notes::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The constructor builds the window without reading notes; the list and the stored look are
    // loaded when it is first shown.
    runOnFirstShow(m_shown, [this] { FormShow(); }, {.askedShowsOnly = event});
}

void TForm_notes::FormShow()
{
    openList(QString());
    applyLook();
}

void TForm_notes::applyLook()
{
    const NotesLook look = ReadNotesLook();
    // Starts from the font and palette the text area already has, so a missing setting leaves the
    // present value: an invalid fontColour, for example, keeps the black text.
    DBMemo1->setFont(look.appliedTo(DBMemo1->font()));
    QPalette palette = DBMemo1->palette();
    if (look.fontColour.isValid())
        palette.setColor(QPalette::Text, look.fontColour);
    if (look.background.isValid())
        palette.setColor(QPalette::Base, look.background);
    DBMemo1->setPalette(palette);
}

void TForm_notes::openList(const QString &keyword)
{
    // Replaces the notes held so far, so anything pending must be written before this call, as
    // FindClick does.
    m_notes.load(ReadNotes(keyword));
    ToolButtonSave->setEnabled(false);
    // Row 0 is the newest note, since ReadNotes sorts by RecID downwards. With no notes the
    // editors are emptied.
    showNotes(0);
}

void TForm_notes::showNotes(int row, bool keepEditors)
{
    Db::Rows records;
    records.reserve(m_notes.count());
    for (int i = 0; i < m_notes.count(); ++i)
        records.append(notes_detail::listRecord(m_notes.at(i)));
    {
        // setRows and moveTo can report row changes. The flag is put back at the closing brace,
        // also when one of them throws.
        const QScopedValueRollback syncing(m_syncing, true);
        DBGrid1->setRows(records);
        DBGrid1->moveTo(row);
    }
    // When the first letter is typed into an empty list, the new note is still blank; filling the
    // editors from it here would wipe that letter.
    if (keepEditors)
        showStatus(DBGrid1->currentRow());
    else
        showCurrent(DBGrid1->currentRow());
}

void TForm_notes::showCurrent(int row)
{
    {
        // setPlainText raises textChanged. Without the flag, showing a note would count as typing:
        // 保存 would be enabled, and with an empty list contentTyped would append a note.
        const QScopedValueRollback loading(m_loading, true);
        const bool exists = row >= 0 && row < m_notes.count();
        DBEdit1->setText(exists ? m_notes.at(row).title : QString());
        // setPlainText also resets the undo history, so 撤销 cannot bring the previous note's text
        // into this one.
        DBMemo1->setPlainText(exists ? m_notes.at(row).content : QString());
    }
    showStatus(row);
}

void TForm_notes::showStatus(int row)
{
    // Covers the empty list as well, where no row is within range.
    if (row < 0 || row >= m_notes.count()) {
        StatusPanel2->clear();
        return;
    }
    const NoteRecord &note = m_notes.at(row);
    QString text = QStringLiteral(" 时间：") + note.Time + QStringLiteral("，主题：") + note.title;
    if (!note.warningDateTime.isEmpty())
        text += QStringLiteral("；提醒时间：") + note.warningDateTime;
    StatusPanel2->setText(text);
}

void TForm_notes::refreshRow(int row)
{
    // Replaces one row in place instead of refilling the grid, which leaves the editors alone
    // while the user types. The row must exist in the list; it is not checked here.
    DBGrid1->records()->setRecord(row, notes_detail::listRecord(m_notes.at(row)));
}

void TForm_notes::cellClicked(int row)
{
    if (row < 0 || row >= m_notes.count())
        return;
    const NoteRecord &note = m_notes.at(row);
    if (note.reminderActive())
        DBGrid1->setToolTip(QStringLiteral("预约时间：") + note.warningDateTime);
}

int TForm_notes::typingRow()
{
    const int row = DBGrid1->currentRow();
    if (row >= 0)
        return row;
    // With no current row, typing creates the note it belongs to. The editors are kept because
    // they already hold what the caller is about to store.
    const int added = m_notes.append();
    showNotes(added, true);
    return added;
}

void TForm_notes::titleTyped(const QString &title)
{
    // Must come first: it may append the note that setTitle and refreshRow then work on.
    const int row = typingRow();
    m_notes.setTitle(row, title);
    refreshRow(row);
    ToolButtonSave->setEnabled(true);
}

void TForm_notes::contentTyped()
{
    const int row = typingRow();
    // The whole text is handed over at every change. The grid row needs no refresh because
    // listRecord carries no content.
    m_notes.setContent(row, DBMemo1->toPlainText());
    ToolButtonSave->setEnabled(true);
}

void TForm_notes::NewClick()
{
    // Pressing 新建 twice leaves a single blank note: the second time the current one is still
    // blank, so just the focus moves.
    const int row = DBGrid1->currentRow();
    // A new note nobody has typed into yet is the one to fill.
    if (row < 0 || !m_notes.isBlank(row))
        showNotes(m_notes.append());
    DBEdit1->setFocus();
}

void TForm_notes::SaveClick()
{
    const int row = DBGrid1->currentRow();
    if (row < 0)
        return;
    try {
        // Writes the current note alone; changes to other notes wait for writeAllShown. On failure
        // the early return leaves the button enabled for another try.
        m_notes.writeNote(row, Clock::now());
    } catch (const std::exception &failure) {
        notes_detail::showWriteFailure(failure);
        return;
    }
    // The first save gives the note its Time, which both the list and the status bar show.
    refreshRow(row);
    showStatus(row);
    ToolButtonSave->setEnabled(false);
}

bool TForm_notes::writeAllShown()
{
    // A false answer obliges the caller to stop: reject then keeps the window open, and FindClick
    // keeps the present list instead of loading over it.
    try {
        m_notes.writeAll(Clock::now());
    } catch (const std::exception &failure) {
        notes_detail::showWriteFailure(failure);
        return false;
    }
    return true;
}

void TForm_notes::reject()
{
    // Returning before the base call leaves the dialog visible, and QDialog then refuses the
    // close.
    if (!writeAllShown())
        return;
    QDialog::reject();
}

void TForm_notes::DeleteClick()
{
    if (m_notes.isEmpty())
        return;
    const int row = DBGrid1->currentRow();
    if (row < 0 || !dialogs().confirm(QStringLiteral("确定删除吗？")))
        return;
    // The note leaves the window's list here; the table follows when the pending changes are
    // written.
    m_notes.remove(row);
    // The note that moves up becomes current. Deleting row 4 of five leaves four notes, so min(4,
    // 3) selects the new last row; deleting the sole note gives -1 and empties the editors.
    showNotes(qMin(row, m_notes.count() - 1));
}

void TForm_notes::ExportClick()
{
    const int row = DBGrid1->currentRow();
    if (m_notes.isEmpty() || row < 0)
        return;
    const QString created = m_notes.at(row).Date;
    // A Date that does not parse goes into the file name as it stands, so a note not stored yet,
    // with an empty Date, is offered as "_记事.txt".
    const QDate date = Clock::parseDate(created);
    const QString name =
        (date.isValid() ? Clock::dateText(date) : created) + QStringLiteral("_记事.txt");
    const QString path = dialogs().saveFileName(QStringLiteral("导出"),
                                                QDir(notes_detail::exportFolder()).filePath(name),
                                                QStringLiteral("文本文件 (*.txt)"));
    if (path.isEmpty())
        return;
    // Asked before writing, because WriteNoteFile replaces the whole file.
    if (QFileInfo::exists(path) && !dialogs().confirm(QStringLiteral("该文本已存在,是否覆盖?")))
        return;
    QString error;
    // The text comes from the editor, so typing not yet saved is exported too. The title is not
    // part of the file.
    if (!WriteNoteFile(path, DBMemo1->toPlainText(), &error))
        dialogs().error(
            QStringLiteral("导出失败：%1\n%2").arg(QDir::toNativeSeparators(path), error));
}

void TForm_notes::FindClick()
{
    // One button does two jobs: outside a search it asks for a keyword, within one it brings back
    // the full list.
    if (!m_searching) {
        const std::optional<QString> keyword = dialogs().input(
            QStringLiteral("查找"), QStringLiteral("请输入要查找的关键词:  "), QString());
        // Cancel and an empty entry both end here; an empty keyword would make ReadNotes return
        // the full list, with the button wrongly offering 全部.
        if (!keyword || keyword->isEmpty())
            return;
        // The list is read again: what is pending is written first, so nothing typed is lost.
        if (!writeAllShown())
            return;
        openList(*keyword);
        // The flag and the caption change after the list has been read, so they keep their old
        // state if reading throws.
        m_searching = true;
        ToolButtonFind->setText(QStringLiteral("全部"));
        return;
    }
    // Notes edited among the search results are written before the full list replaces them.
    if (!writeAllShown())
        return;
    openList(QString());
    m_searching = false;
    ToolButtonFind->setText(QStringLiteral("查找"));
}

void TForm_notes::RemindClick()
{
    const int row = DBGrid1->currentRow();
    if (m_notes.isEmpty() || row < 0)
        return;
    // The reminder goes into the note's row, so a new note is stored first.
    if (m_notes.at(row).RecID == 0) {
        try {
            m_notes.writeNote(row, Clock::now());
        } catch (const std::exception &failure) {
            notes_detail::showWriteFailure(failure);
            return;
        }
        refreshRow(row);
        ToolButtonSave->setEnabled(false);
    }
    // Taken after the write above, because a new note has RecID 0 until it is stored, and the
    // dialog and the read below find the note by this key.
    const qint64 recId = m_notes.at(row).RecID;
    TForm_NotesSeting dialog(this);
    dialog.NoteRecID = recId;
    // Cancelling here does not undo the write above; a note that was new stays stored.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The reminder is read back from the table so that the list holds what was actually stored. If
    // the row is gone, the note in the list is left as it was.
    if (const std::optional<NoteReminder> stored = ReadNoteReminder(recId)) {
        m_notes.takeReminder(row, *stored);
        refreshRow(row);
    }
    showStatus(row);
}

void TForm_notes::FontClick()
{
    const FontChoice current{DBMemo1->font(), DBMemo1->palette().color(QPalette::Text)};
    // No answer means the user cancelled, and nothing changes. A chosen font applies to the whole
    // text area and is stored at once, independent of 保存.
    const std::optional<FontChoice> chosen = dialogs().chooseFont(current);
    if (!chosen)
        return;
    DBMemo1->setFont(chosen->font);
    QPalette palette = DBMemo1->palette();
    palette.setColor(QPalette::Text, chosen->colour);
    DBMemo1->setPalette(palette);
    SaveNotesFont(*chosen);
}

void TForm_notes::BackgroundClick()
{
    const std::optional<QColor> chosen =
        dialogs().chooseColour(DBMemo1->palette().color(QPalette::Base));
    if (!chosen)
        return;
    QPalette palette = DBMemo1->palette();
    // Just the background role is replaced, so the text colour from FontClick stays.
    palette.setColor(QPalette::Base, *chosen);
    DBMemo1->setPalette(palette);
    SaveNotesBackground(*chosen);
}

void TForm_notes::WithdrawClick()
{
    const int row = DBGrid1->currentRow();
    // The row is tested before at() is called; the rest is the condition under which
    // PopupMenu1Popup enables the entry.
    if (row < 0 || !m_notes.at(row).reminderActive())
        return;
    // Changes the note in the list, whereas RemindClick takes a new reminder from the table.
    m_notes.withdrawReminder(row);
}

void TForm_notes::PopupMenu1Popup()
{
    // Runs each time the menu is about to open, so the entries fit the note that is current then.
    const int row = DBGrid1->currentRow();
    PopupDelete->setEnabled(!m_notes.isEmpty());
    PopupWithdraw->setEnabled(row >= 0 && row < m_notes.count() &&
                              m_notes.at(row).reminderActive());
}
