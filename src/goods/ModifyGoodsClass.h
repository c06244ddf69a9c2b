#pragma once

#include "goods/GoodsClassDialog.h"

// "修改分类": changes the name, order and numbering of a goods class. The caller sets the
// level, the old name and the current settings, runs the dialog and reads the results; an
// empty NewClassName means the dialog was closed without a change. The results are set only
// once every check has passed. suiEdit1 shows the old name (read only), suiEdit2 takes the
// new one.
class TForm_ModifyGoodsClass : public GoodsClassDialog
{
    Q_OBJECT

public:
    explicit TForm_ModifyGoodsClass(QWidget *owner = nullptr);

    // Input beside ClassLevel and the order and numbering settings (DefineNO "0" unless set).
    QString OldClassName;

    // Result beside the order and numbering.
    QString NewClassName;

    void FormShow();
    void BitBtn1Click(); // 确定[&O]
    void BitBtn4Click(); // 关闭[&C]

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};
