#pragma once

#include "stock/CountImport.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

// What the two count import wizards share: the picture on the left, the pages beside it, the
// buttons 上一步, 下一步, 完成 and 取消 below, the result page, the row check and the import.
// The opener sets the caption and ImportMode ("Cover" replaces the counted quantities, any
// other text adds to them), runs the wizard modally and reads Imported.
class CountImportWizard : public QDialog
{
    Q_OBJECT

public:
    QString ImportMode;
    // True only after 完成 wrote the counts.
    bool Imported = false;

    // Write the accepted rows into the counted quantities; false (and shown) when nothing was
    // written.
    bool ImportCountsReplace();
    bool ImportCountsAdd();

    virtual void BitBtn1Click() = 0; // 上一步
    virtual void BitBtn2Click() = 0; // 下一步
    void BitBtn3Click();             // 完成
    void BitBtn4Click();             // 取消

    QLabel *Image1 = nullptr;
    QStackedWidget *PageControl1 = nullptr;
    QPushButton *BitBtn1 = nullptr;   // 上一步
    QPushButton *BitBtn2 = nullptr;   // 下一步
    QPushButton *BitBtn3 = nullptr;   // 完成
    QPushButton *BitBtn4 = nullptr;   // 取消
    QTreeWidget *ListView2 = nullptr; // accepted rows
    QTreeWidget *ListView3 = nullptr; // refused rows

protected:
    explicit CountImportWizard(const QString &caption, QWidget *owner);

    // The result page (added to the pages by the caller).
    QWidget *newResultPage();
    // The file chosen with the open-file dialog of `filter`, put into `pathField`; empty when
    // the choice was cancelled or the file is not there (said, with the focus to the field).
    QString browseInto(QLineEdit *pathField, const QString &filter);
    // Shows page `index` with the three buttons enabled as given.
    void showPage(int index, bool back, bool next, bool finish);

    // Checks the rows under a progress window owned by `progressOwner` (none: the
    // application) and lists the outcome on the result page. A quantity that is no number
    // stops the check with its message: false.
    bool checkRows(const QList<CountLine> &lines, const QString &emptyBarcodeRefusal,
                   QWidget *progressOwner);
    void clearResults();

    static const QString MissingFileMessage;

    void showEvent(QShowEvent *event) override;

private:
    bool importCounts(CountImportMode mode);

    QList<CountEntry> m_accepted;
};
