#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class OldEditionSource;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// "Zorbin个人版2.1－2.3升级数据": brings the data of an installed 2.1 edition into the current
// database (the run is UpgradeFrom21 of UpgradeRun.h; the window shows its steps).
class TForm_upgrade : public QDialog
{
    Q_OBJECT

public:
    enum class State { Ready, Running, Done, Failed };

    // How the old database file is opened for reading; throws when it cannot be read.
    using SourceOpener = std::function<std::unique_ptr<OldEditionSource>(const QString &file)>;

    explicit TForm_upgrade(QWidget *parent = nullptr);

    // The folder of the 2.1 edition the user chose; empty: the window looks up the edition's
    // own entry.
    QString OldFolder;

    void BitBtn1Click();
    void BitBtn2Click();
    // Reads the old database beside `Path` (a program file) and copies it in.
    void UpgradeFrom21(const QString &Path);

    State state() const { return m_state; }

    // The opener of old databases (the Access reader unless a test installs another); returns
    // the previous one.
    static SourceOpener installSourceOpener(SourceOpener opener);

    QLabel *Image1 = nullptr;
    QLineEdit *Edit1 = nullptr; // the step under way
    QProgressBar *ProgressBar1 = nullptr;
    QFrame *Bevel1 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // 确定
    QPushButton *BitBtn2 = nullptr; // 取消

public slots:
    void reject() override;

private:
    State m_state = State::Ready;
};

// 系统 > 导入2.1个人版数据: after a confirmation, the window for the 2.1 edition's entry, or for a
// folder the user chooses when no entry exists; "没有监测到旧版本的数据！" without its database.
void RunUpgradeCommand(QWidget *owner);

// The start-up's offer: the window while the upgrade is not marked done.
void OfferUpgradeAtStart(QWidget *owner);
