#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The customer list's two editor commands. The list passes its selection and the steps that
// bring its page up to date afterwards; the editor itself re-reads nothing for the list.

// 新建: runs the customer editor for a new customer over `list`, then `reloadPage` (the list's
// current page read again) and `refreshRemarkPane`.
void SpeedButton18Click(QWidget *list, const std::function<void()> &reloadPage,
                        const std::function<void()> &refreshRemarkPane);

// 修改: nothing when no row is selected (`recId` empty); otherwise runs the editor on the
// selected customer (`recId`, nickname `customerId`), then `refreshSelectedRow` (that one row
// read again by its RecID) and `refreshRemarkPane`.
void SpeedButton11Click(QWidget *list, const QString &recId, const QString &customerId,
                        const std::function<void()> &refreshSelectedRow,
                        const std::function<void()> &refreshRemarkPane);

// What the list's remark pane should show after an editor run: the Remark of the selected
// row when the pane's page "备注" is the active one and a row is selected; nullopt (leave the
// pane as it is) otherwise, or when the row is gone.
std::optional<QString> RemarkPaneText(bool remarkPageActive, const QString &selectedRecId);
