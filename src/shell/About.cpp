/*
 * Shows the about box and reads the two maker settings it displays. The constructor builds the
 * fixed-size dialog with the version, telephone and site texts still blank; FormShow fills them
 * each time the dialog is shown, so changed settings appear without building it anew. Clicks on
 * the banner and on the site link arrive through eventFilter, because plain labels have no click
 * signal. The site label's text is also the address that Label2Click opens.
 */
#include "shell/About.h"

#include "core/AppGlobals.h"
#include "platform/settings/Settings.h"

#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace about_detail {

// Draws the banner in code, so no image file is needed. A new pixmap's pixels are undefined until
// painted; the gradient fill covers all 343 by 63 of them before the text goes on top.
QPixmap banner()
{
    QPixmap pixmap(343, 63);
    QPainter painter(&pixmap);
    QLinearGradient fill(0, 0, 343, 0);
    fill.setColorAt(0, QColor(32, 74, 135));
    fill.setColorAt(1, QColor(114, 159, 207));
    painter.fillRect(pixmap.rect(), fill);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(18);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(pixmap.rect().adjusted(16, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Zorbin 个人版"));
    return pixmap;
}

// Changes the text colour alone: the label's palette is copied, one role replaced and the copy set
// back.
void setColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace about_detail

// Read from the settings at each call, not kept; empty when the setting is missing.
QString MakerWebSite()
{
    return Settings::value(QStringLiteral("Maker/WebSite")).toString();
}

QString MakerSupportPhone()
{
    return Settings::value(QStringLiteral("Maker/SupportPhone")).toString();
}

TForm_About::TForm_About(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form_About"));
    setWindowTitle(QStringLiteral("关于"));
    setFixedSize(370, 237);

    auto *panel = new QFrame(this);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(1, 1, 1, 1);
    Image1 = new QLabel(panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(about_detail::banner());
    // Stretches the 343-pixel banner to whatever width the layout gives the label.
    Image1->setScaledContents(true);
    Image1->installEventFilter(this);
    panelLayout->addWidget(Image1);

    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);
    about_detail::setColour(Label5, QColor(0, 0, 128));

    auto *rights = new QLabel(QStringLiteral("版权所有 © Tessaly软件"), this);
    PhoneLine = new QLabel(this);
    PhoneLine->setObjectName(QStringLiteral("PhoneLine"));
    about_detail::setColour(rights, Qt::black);
    about_detail::setColour(PhoneLine, Qt::black);

    // Caption and link sit in one widget, so that FormShow can hide both with a single call.
    SiteLine = new QWidget(this);
    SiteLine->setObjectName(QStringLiteral("SiteLine"));
    auto *siteLine = new QHBoxLayout(SiteLine);
    siteLine->setContentsMargins(0, 0, 0, 0);
    siteLine->addWidget(new QLabel(QStringLiteral("发布网站："), SiteLine));
    Label2 = new QLabel(SiteLine);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setCursor(Qt::PointingHandCursor);
    about_detail::setColour(Label2, Qt::gray);
    // Brings the pointer entering and leaving, as well as clicks, to eventFilter, which colours
    // the link and opens it.
    Label2->installEventFilter(this);
    siteLine->addWidget(Label2, 1);

    auto *bevel = new QFrame(this);
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);

    BitBtn1 = new QPushButton(QStringLiteral("确定[&O]"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(Label5);
    layout->addWidget(rights);
    layout->addWidget(PhoneLine);
    layout->addWidget(SiteLine);
    // Hidden contact lines take no room in the layout; the stretch absorbs what they leave, and
    // the rule and button stay at the bottom of the fixed-height box.
    layout->addStretch();
    layout->addWidget(bevel);
    layout->addLayout(buttons);
}

void TForm_About::showEvent(QShowEvent *event)
{
    // Runs before the base class handles the event, so the texts and the hidden lines are settled
    // first.
    FormShow();
    QDialog::showEvent(event);
}

void TForm_About::FormShow()
{
    Label5->setText(QStringLiteral("Zorbin（个人版） 版本：2.3  build ") + BuildTag);
    // A contact line whose setting is empty would show a bare caption: it stays hidden.
    const QString phone = MakerSupportPhone().trimmed();
    PhoneLine->setText(QStringLiteral("联系电话：") + phone);
    PhoneLine->setVisible(!phone.isEmpty());
    const QString site = MakerWebSite().trimmed();
    // Stored trimmed, since Label2Click takes the address from here and not from the setting.
    Label2->setText(site);
    SiteLine->setVisible(!site.isEmpty());
}

// Sees the events of Image1 and Label2 before the labels do. Returning true ends the handling of a
// click; the colour changes fall through to the base class, so the label still gets its enter and
// leave events.
bool TForm_About::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        // A click on the banner closes the box with the same result as the button.
        accept();
        return true;
    }
    if (watched == Label2) {
        switch (event->type()) {
        case QEvent::Enter:
            about_detail::setColour(Label2, Qt::blue);
            break;
        case QEvent::Leave:
            about_detail::setColour(Label2, Qt::gray);
            break;
        case QEvent::MouseButtonRelease:
            Label2Click();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Opens the address in the system's browser, adding a closing slash only when the text has none.
// An empty label opens nothing.
void TForm_About::Label2Click()
{
    const QString site = Label2->text();
    if (!site.isEmpty())
        QDesktopServices::openUrl(QUrl(site.endsWith(u'/') ? site : site + u'/'));
}
