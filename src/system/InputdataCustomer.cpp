/*
 * Builds the customer import window by handing its texts and CustomerImportKind() to
 * SheetImportWindow, which does the rest of the work.
 */
#include "system/InputdataCustomer.h"

TForm_inputdata_customer::TForm_inputdata_customer(QWidget *owner)
    : SheetImportWindow(
          QStringLiteral("Form_inputdata_customer"), QStringLiteral("客户数据导入"),
          QStringLiteral(
              "在下拉框中选择Excel中对应的字段选项，不是每一项都是必填项，根据实际情况选择，编\n"
              "号/网名是必填项，是唯一识别客户的标志，如果没有可以选择“系统自动生成”。"),
          CustomerImportKind(), QStringLiteral("*编号（网名）重复的记录将忽略。"), owner)
{}
