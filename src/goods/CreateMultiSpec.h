#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QTreeWidget;

// "组合颜色规格": builds variant texts from ticked colours (zt_ColorList) and ticked
// variants (zt_SpecList). The opener runs it modally and reads CombinationCount and
// Combinations; nothing is passed in and nothing is written.
class TForm_CreateMultiSpec : public QDialog
{
    Q_OBJECT

public:
    // Only this many items of each list are looked at when confirming.
    static constexpr int ListLimit = 1000;

    explicit TForm_CreateMultiSpec(QWidget *owner = nullptr);

    // Results, set by 确定[&O]: the ticked texts, trimmed, in list order, and every
    // combination. CombinationCount is 0 before a confirmation, after 取消[&C] and when nothing
    // was ticked.
    QStringList SpecTexts;
    QStringList ColorTexts;
    QStringList Combinations;
    int CombinationCount = 0;

    void FormShow();
    void Edit1Change();  // colour keyword
    void Edit2Change();  // variant keyword
    void BitBtn1Click(); // 确定[&O]
    void BitBtn2Click(); // 取消[&C]

    QLineEdit *Edit1 = nullptr;
    QTreeWidget *ListView2 = nullptr; // colours
    QLineEdit *Edit2 = nullptr;
    QTreeWidget *ListView1 = nullptr; // variants
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();

    bool m_shown = false;
};

// Every combination of a colour with a variant, the colour text first and nothing
// between: variants in the outer loop, colours in the inner (red, blue with S, M give
// redS, blueS, redM, blueM). With one list empty, the other list's texts; with both, nothing.
QStringList CombineColorsAndSpecs(const QStringList &colorTexts, const QStringList &specTexts);
