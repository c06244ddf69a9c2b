#pragma once

#include <QComboBox>
#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The style list of the report configuration: it is filled just before it drops down.
class ReportStyleComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;

    std::function<void()> beforePopup;

    void showPopup() override;
};

// "报表配置": picks the style (template) of each report, restores a template from its backup
// copy and opens a template in the desktop's editor.
class TForm_ReportConfig : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_ReportConfig(QWidget *parent = nullptr);

    bool StyleChanged = false;
    bool DropDownPending = false;
    QString OldStyle;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QTableWidget *DBGrid1 = nullptr;
    QGroupBox *GroupBox1 = nullptr;
    ReportStyleComboBox *DBComboBox1 = nullptr;
    QPushButton *SpeedButton1 = nullptr; // "编辑"
    QPushButton *SpeedButton2 = nullptr; // "还原"
    QPushButton *BitBtn1 = nullptr;      // "保存"
    QPushButton *BitBtn2 = nullptr;      // "关闭"

    void FormShow();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadReports(int currentRow);
    void currentRowChanged();
    void fillStyles();
    void styleEdited();
    QString currentReportName() const;
    QString currentStyle() const;

    bool m_loading = false;
};
