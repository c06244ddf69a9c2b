/*
 * Runs the customer editor modally for a new or a selected customer, then calls the list's refresh
 * steps in a fixed order: the rows first, the remark pane second. The steps run however the editor
 * was closed, since the result of exec is not looked at. An empty RecID stands for a new customer
 * in one command and for no selection in the other.
 */
#include "customer/CustomerEditCommands.h"

#include "customer/CustomerEdit.h"
#include "customer/CustomerRecord.h"

namespace customereditcommands_detail {

void runEditor(QWidget *list, const QString &recId, const QString &customerId)
{
    TForm_customerEdit editor(list);
    editor.EditRecID = recId;
    editor.EditCustomerID = customerId;
    editor.exec();
}

void runStep(const std::function<void()> &step)
{
    // Calling an empty std::function throws std::bad_function_call, so this test lets a caller
    // leave a step out.
    if (step)
        step();
}

} // namespace customereditcommands_detail

void SpeedButton18Click(QWidget *list, const std::function<void()> &reloadPage,
                        const std::function<void()> &refreshRemarkPane)
{
    customereditcommands_detail::runEditor(list, QString(), QString());
    customereditcommands_detail::runStep(reloadPage);
    customereditcommands_detail::runStep(refreshRemarkPane);
}

void SpeedButton11Click(QWidget *list, const QString &recId, const QString &customerId,
                        const std::function<void()> &refreshSelectedRow,
                        const std::function<void()> &refreshRemarkPane)
{
    if (recId.isEmpty())
        return;
    customereditcommands_detail::runEditor(list, recId, customerId);
    customereditcommands_detail::runStep(refreshSelectedRow);
    customereditcommands_detail::runStep(refreshRemarkPane);
}

std::optional<QString> RemarkPaneText(bool remarkPageActive, const QString &selectedRecId)
{
    if (!remarkPageActive || selectedRecId.isEmpty())
        return std::nullopt;
    return ReadCustomerRemark(selectedRecId);
}
