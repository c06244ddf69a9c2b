/*
 * Works out where the older edition's database should lie and shows that path in a dialog, where
 * another file can be picked. The path comes from the program file recorded in that edition's
 * settings: its file name is cut off and the database name put in its place. Edit1 holds the
 * result, whether located or chosen.
 */
#include "system/InputAccess.h"

#include "platform/dialogs/UserDialogs.h"
#include "platform/settings/Settings.h"
#include "ui/Guarded.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSettings>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

QString OlderEditionFolder(const QString &programPath)
{
    // Takes the later of the two separators, so mixed paths work: in "C:\Old/app.exe" they stand
    // at 2 and 6, and left(7) gives "C:\Old/". With neither present both searches give -1 and the
    // folder is empty.
    const int cut = int(qMax(programPath.lastIndexOf(u'\\'), programPath.lastIndexOf(u'/')));
    return cut < 0 ? QString() : programPath.left(cut + 1);
}

QString OlderEditionDatabasePath(const QString &programPath)
{
    // The folder keeps its last separator, so plain joining is enough: "C:\Old/" becomes
    // "C:\Old/db21.mdb".
    return OlderEditionFolder(programPath) + QStringLiteral("db21.mdb");
}

QString LocateOlderEditionDatabase()
{
    // The application name holds Chinese characters in a narrow literal, hence the UTF-8
    // conversion.
    const std::unique_ptr<const QSettings> key =
        Settings::openApplication(QString::fromUtf8(OlderEditionApplication));
    if (!key)
        return QString();
    const QString program = key->value(QStringLiteral("Path")).toString();
    // Tested here because OlderEditionDatabasePath would turn an empty program path into the bare
    // file name, which would look like a located database.
    return program.isEmpty() ? QString() : OlderEditionDatabasePath(program);
}

TForm_InputAccess::TForm_InputAccess(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_InputAccess"));
    setWindowTitle(QStringLiteral("导入个人版数据"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(321);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    auto *location = new QGroupBox(QStringLiteral("个人版数据库位置："), this);
    location->setObjectName(QStringLiteral("GroupBox1"));
    auto *locationRow = new QHBoxLayout(location);
    locationRow->addWidget(Edit1);
    locationRow->addWidget(SpeedButton1);
    locationRow->addStretch();

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setFixedWidth(249);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    Label1 = new QLabel(QStringLiteral("-"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto *progressRow = new QHBoxLayout;
    progressRow->addWidget(ProgressBar1);
    progressRow->addWidget(Label1);
    progressRow->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(location);
    layout->addLayout(progressRow);
    layout->addStretch();

    connect(SpeedButton1, &QToolButton::clicked, this,
            Guarded(this, &TForm_InputAccess::SpeedButton1Click));

    setFixedSize(sizeHint().expandedTo(QSize(487, 116)));
}

void TForm_InputAccess::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Locating again on a later show would replace the path the user had chosen.
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_InputAccess::FormShow()
{
    // An unreadable key leaves the path empty; the window shows all the same.
    QString path;
    try {
        path = LocateOlderEditionDatabase();
    } catch (const std::exception &) {
        path.clear();
    }
    Edit1->setText(path);
}

void TForm_InputAccess::SpeedButton1Click()
{
    const QString chosen = dialogs().openFileName(QStringLiteral("打开"), QString(),
                                                  QStringLiteral("xls files (*.MDB *.mdb)"));
    // An empty name means that the chooser was cancelled; the path shown before stays.
    if (chosen.isEmpty())
        return;
    // A name that matches no existing file is reported and dropped, so Edit1 keeps its earlier
    // path here too.
    if (!QFileInfo::exists(chosen)) {
        dialogs().message(QStringLiteral("您要导入的数据不存在！"));
        return;
    }
    Edit1->setText(chosen);
}
