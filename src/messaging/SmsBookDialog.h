#pragma once

#include "messaging/SmsBook.h"
#include "ui/EntryDialog.h"

class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QShowEvent;

// The entry dialog of one SMS book (templates or address book), which writes its rows itself.
// It takes several entries in one run: "保存[&S]" stores the typed entry and turns the fields
// read-only; the button then reads "新建[&N]" (a further new entry) or "编辑[&E]" (the same
// entry again). Closing while editing stores nothing, so an unsaved new entry is dropped and
// unsaved changes are cancelled.
class SmsBookDialog : public EntryDialog
{
    Q_OBJECT

public:
    // Set by the opener before the modal run.
    QString EditMode;  // "Add" for new entries, "Edit" for the row RowID
    qint64 RowID = -1; // the row being edited; after a save the row saved

    // The rowid of the last entry saved in this run; -1 when none was.
    qint64 LastSavedRowID = -1;

    void FormShow();
    void SpeedButton5Click(); // 保存[&S] / 新建[&N] / 编辑[&E]
    void SpeedButton6Click(); // 关闭[&C]

    QLineEdit *DBEdit1 = nullptr;
    QPushButton *SpeedButton5 = nullptr;
    QPushButton *SpeedButton6 = nullptr;

protected:
    SmsBookDialog(SmsBook book, QWidget *owner);

    // Lays the dialog out: the first field under `firstCaption`, `secondField` under
    // `secondCaption`, `side` (may be null) beside them, the buttons below.
    void assemble(const QString &firstCaption, const QString &secondCaption, QWidget *secondField,
                  QLayout *side);
    virtual QString secondText() const = 0;
    virtual void setSecondText(const QString &text) = 0;

    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SmsBook m_book;
    QWidget *m_secondField = nullptr;
    bool m_shown = false;
};
