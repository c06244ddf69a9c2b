#pragma once

#include "messaging/SmsBookDialog.h"

#include <QList>

class QTextEdit;
class QToolButton;

// "自定义信息": one SMS template (主题 and 内容), with a button for each of the twelve
// placeholders the SMS windows fill.
class TForm_sms_title : public SmsBookDialog
{
    Q_OBJECT

public:
    explicit TForm_sms_title(QWidget *owner = nullptr);

    // Puts "{." + name + ".}" over the selection or at the caret; nothing while the content is
    // read-only.
    void InsertPlaceholder(const QString &name);

    QTextEdit *DBMemo1 = nullptr;
    // [成交时间] [店铺名称] / [商品名称] [应收邮资] / ... row by row, left then right.
    QList<QToolButton *> PlaceholderButtons;

protected:
    QString secondText() const override;
    void setSecondText(const QString &text) override;
};
