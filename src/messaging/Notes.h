#pragma once

#include "messaging/NoteList.h"

#include <QDialog>

class QAction;
class QBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QSplitter;
class QStatusBar;
class QToolButton;
class RecordGrid;

// "记事本": the seller's notes, newest first, with the current note's title and text beside
// the list. Additions, edits, deletions and withdrawn reminders stay in the window until 保存
// writes the current note's or closing writes all; a write that fails is shown and the window
// stays open with the changes. The text area is plain text; its font and background are the
// notepad's settings.
class TForm_notes : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_notes(QWidget *owner = nullptr);

    void FormShow();
    void NewClick();        // 新建
    void SaveClick();       // 保存
    void DeleteClick();     // 删除
    void ExportClick();     // 导出
    void FindClick();       // 查找 / 全部
    void RemindClick();     // 提醒, 记事提醒
    void FontClick();       // 设置字体, and the 设置 button itself
    void BackgroundClick(); // 设置背景
    void WithdrawClick();   // 撤销提醒
    // The list's pop-up menu is about to show.
    void PopupMenu1Popup();

    // The notes as the window holds them, pending changes included.
    const NoteList &notes() const { return m_notes; }

    QMenuBar *MainMenu1 = nullptr;
    QAction *actNew = nullptr;
    QAction *actSave = nullptr;
    QAction *actDelete = nullptr;
    QAction *actExport = nullptr;
    QAction *actClose = nullptr;
    QAction *actUndo = nullptr;
    QAction *actRedo = nullptr;
    QAction *actCut = nullptr;
    QAction *actCopy = nullptr;
    QAction *actPaste = nullptr;
    QAction *actClear = nullptr;
    QAction *actSelectAll = nullptr;
    QAction *actFind = nullptr;
    QAction *actRemind = nullptr;
    QAction *actFont = nullptr;
    QAction *actBackground = nullptr;

    RecordGrid *DBGrid1 = nullptr;
    QSplitter *Splitter1 = nullptr;
    QToolButton *ToolButtonNew = nullptr;
    QToolButton *ToolButtonSave = nullptr;
    QToolButton *ToolButtonDelete = nullptr;
    QToolButton *ToolButtonExport = nullptr;
    QToolButton *ToolButtonFind = nullptr;
    QToolButton *ToolButtonRemind = nullptr;
    QToolButton *ToolButtonSetup = nullptr;
    QToolButton *ToolButtonClose = nullptr;
    QLineEdit *DBEdit1 = nullptr;
    QPlainTextEdit *DBMemo1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanel1 = nullptr; // " 总条目：" n
    QLabel *StatusPanel2 = nullptr; // the current note's time, title and reminder
    QMenu *PopupMenu1 = nullptr;
    QAction *PopupDelete = nullptr;
    QAction *PopupWithdraw = nullptr;

public slots:
    // Closing writes every pending change; the window stays open when that fails.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void buildMenus();
    void buildToolbar(QWidget *panel, QBoxLayout *layout);
    void connectCommands();
    void openList(const QString &keyword);
    // Shows the notes in the list with `row` current; the editors show that note unless
    // `keepEditors` is set (the user is typing into them).
    void showNotes(int row, bool keepEditors = false);
    void showCurrent(int row);
    void showStatus(int row);
    void refreshRow(int row);
    void titleTyped(const QString &title);
    void contentTyped();
    // The row typing goes to: the current note, or a new one when the list is empty.
    int typingRow();
    // Writes every pending change; shows the failure and answers false when it fails.
    bool writeAllShown();
    void applyLook();
    void cellClicked(int row);

    NoteList m_notes;
    bool m_searching = false; // the list holds the notes of a search
    bool m_loading = false;   // the editors are being filled, not typed into
    bool m_syncing = false;   // the list is being refilled
    bool m_shown = false;
};
