#pragma once

#include "goods/GoodsClassDialog.h"

// "货品分类": enters a new goods class. The caller sets ClassLevel and FatherCode, runs the
// dialog and reads the results; an empty NewClassCode means the dialog was closed without a
// class. The results are set only once every check has passed. suiEdit1 holds the code,
// suiEdit2 the name.
class TForm_EditGoodsClass : public GoodsClassDialog
{
    Q_OBJECT

public:
    explicit TForm_EditGoodsClass(QWidget *owner = nullptr);

    // Input beside ClassLevel.
    QString FatherCode;

    // Results beside the order and numbering.
    QString NewClassCode;
    QString NewClassName;

    void FormShow();
    // Puts the first free code of `level` below FatherCode into the code box.
    void ProposeClassCode(int level);
    void BitBtn1Click(); // 确定[&O]
    void BitBtn4Click(); // 关闭[&C]

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_shown = false;
};
