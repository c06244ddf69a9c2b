#pragma once

#include "platform/report/ReportData.h"

#include <QString>

class QWidget;

// Which template prints what. Table report holds the chosen style of each report name,
// reportSource the template file of every style; the files lie in the program's Report
// folder, and their backup copies beside them under "复件 " + the file name.

// The program's Report folder (the folder name's letter case does not matter).
QString ReportFolder();

// Full path of a template file of the Report folder, matching the file name without regard
// to letter case; empty when the name is empty or is more than a plain file name (a name
// from the database can never reach outside the folder). The file need not exist.
QString ReportFilePath(const QString &file);

// The chosen style of a report; empty when the report has no row.
QString GetReportStyle(const QString &reportName);
// The template file name of a report's style; empty when there is no such template.
QString GetReportFile(const QString &reportName, const QString &style);

// The look-up every printing window makes: chosen style, its file, the path. Empty when a
// step finds nothing; the file itself may still be missing.
QString FindReportTemplate(const QString &reportName);

// Prints a report with the template of `style` (the chosen style when `style` is empty): the
// preview, or straight to the printer when the setting SkipPreView is on. Without a template
// row or file nothing prints and the result is false, with no message (callers that must
// tell the user do so); a template that cannot be read gives its reason in `error`.
bool PrintReport(const QString &reportName, const Report::ReportData &data,
                 QWidget *parent = nullptr, const QString &style = QString(),
                 QString *error = nullptr);

// "保存" of the report configuration: the style list of the report `ReportName` changed from
// OldStyle (shown when the list was entered) to NewStyle.
struct ReportStyleChange
{
    QString ReportName;
    QString OldStyle;
    QString NewStyle;
    bool StyleChanged = false;
};

enum class SaveReportStyleResult {
    Saved,
    // A waybill style renamed to the style of another waybill template: that template is
    // chosen, no template is renamed ("货运方式<name>已经存在！").
    WaybillStyleExists,
};

// Stores the report's new style; for the waybill a changed style renames the template that
// was shown, unless another template has that name. One transaction.
SaveReportStyleResult SaveReportStyle(const ReportStyleChange &change);

enum class RestoreReportResult {
    Restored,    // "还原成功！"
    NoTemplate,  // "请选择要还原的报表！"
    FileMissing, // "报表文件不存在或丢失！"
    Failed,      // the files could not be written; the template is left as it was
};

// "还原": the template of the report's style gets the content of its backup copy; the backup
// stays. The template is replaced in one step, so it is never missing.
RestoreReportResult RestoreReportTemplate(const QString &reportName, const QString &style,
                                          QString *error = nullptr);
