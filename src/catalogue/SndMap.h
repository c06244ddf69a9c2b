#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// One destination's courier and postage as the window shows them (text).
struct SndMapFees
{
    QString SndStyle;
    QString WeightFixed;
    QString FeeFixed;
    QString WeightExtra;
    QString FeeExtra;
};

QStringList SndMapProvinces();
QStringList SndMapCities(const QString &province);
// The non-empty districts of a city.
QStringList SndMapTowns(const QString &province, const QString &city);
std::optional<SndMapFees> SndMapFeesOf(const QString &province, const QString &city,
                                       const QString &town);

// Writes `fees` into the first row of a district, or every row of a city (empty town) or
// province (empty city and town). Empty boxes clear their columns; a value that is not a
// number throws std::runtime_error before anything is written. Returns the rows written.
int SaveSndMap(const QString &province, const QString &city, const QString &town,
               const SndMapFees &fees);

// Rebuilds the map from the address tables, in one transaction: one row per district, or
// one row with an empty district for a city without districts. `started` gets the number
// of cities, `stepped` runs after each.
void InitSndMap(const std::function<void(int)> &started = {},
                const std::function<void()> &stepped = {});

// Makes sure the map holds 东莞市 and 中山市 of 广东省.
void RepairSndMapGuangdong();

// The domestic logistics fee map.
class TForm_SndMap : public QDialog
{
    Q_OBJECT

public:
    explicit TForm_SndMap(QWidget *parent = nullptr);

    QTreeWidget *TreeView1 = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QPushButton *Button1 = nullptr;

    void TreeView1Click();
    void Button1Click();
    void N1Click(); // 初始化地区资料
    void N2Click(); // 广东省资料修复

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void fillStyles();
    void clearValues();
};
