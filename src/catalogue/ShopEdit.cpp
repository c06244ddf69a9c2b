/*
 * Edits one shop: contact data, commission rate, settlement type and the Taobao or Paipai
 * interface values. FormShow loads the record named by ShopRecID, or leaves the boxes blank for a
 * new shop, and ShopType decides which platform's boxes are open. The Taobao session key arrives
 * through an embedded browser page, while Paipai values are checked online before the save. After
 * a save the boxes are locked and the save button changes its caption; that caption is also the
 * state which tells suiButton1Click whether to save or to start another round.
 */
#include "catalogue/ShopEdit.h"

#include "catalogue/ShopAccountCheck.h"
#include "core/DataHelpers.h"
#include "platform/datetime/Clock.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/http/EmbeddedBrowser.h"
#include "platform/http/PeerSettings.h"
#include "platform/text/TextUtil.h"
#include "ui/DialogParts.h"
#include "ui/EntryParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace shopedit_detail {

// These captions are compared as well as shown: suiButton1Click saves only while the button reads
// SaveCaption, so the button must not be given another text for that state.
const QString SaveCaption = QStringLiteral("保存");
const QString NewCaption = QStringLiteral("新建");
const QString EditCaption = QStringLiteral("编辑");
// The session key is the text between these two markers in the address of the page that the
// container opens.
const QString SessionMarker = QStringLiteral("top_session=");
const QString SignMarker = QStringLiteral("&top_sign");

QLineEdit *lineEdit(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

QLabel *label(const QString &text, QWidget *parent, QWidget *buddy = nullptr)
{
    auto *caption = new QLabel(text, parent);
    if (buddy)
        caption->setBuddy(buddy);
    return caption;
}

// Only an address on the configured container host may hand over a session key.
bool onContainerHost(const QString &address)
{
    // Only the host names are compared, ignoring case. The test for an empty trusted host is
    // needed because an address without a host would otherwise equal a setting without one.
    const QString trusted = QUrl(PeerSettings::taobaoContainerHost()).host();
    const QString host = QUrl(address).host();
    return !trusted.isEmpty() && host.compare(trusted, Qt::CaseInsensitive) == 0;
}

} // namespace shopedit_detail

TForm_ShopEdit::TForm_ShopEdit(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form_ShopEdit"));
    setWindowTitle(QStringLiteral("编辑店铺"));
    buildUi();
}

TForm_ShopEdit::~TForm_ShopEdit() = default;

void TForm_ShopEdit::buildUi()
{
    using shopedit_detail::label;
    using shopedit_detail::lineEdit;

    // Qt's default tab order follows the order in which widgets are created, so moving these lines
    // changes how Tab walks the window. The widgets also have to exist before the grid below,
    // which hands them to the labels as buddies.
    Edit1 = lineEdit(this, "Edit1");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({ShopTypeTaobao, ShopTypePaipai, ShopTypeOther});
    // addItems selects the first entry of an empty box; -1 takes that back, so a new shop starts
    // without a type.
    ComboBox1->setCurrentIndex(-1);
    Edit2 = lineEdit(this, "Edit2");
    Edit3 = lineEdit(this, "Edit3");
    Edit4 = lineEdit(this, "Edit4");
    Edit6 = lineEdit(this, "Edit6");
    Edit7 = lineEdit(this, "Edit7");
    Edit8 = lineEdit(this, "Edit8");
    Edit9 = lineEdit(this, "Edit9");
    Edit10 = lineEdit(this, "Edit10");
    Edit11 = lineEdit(this, "Edit11");
    Edit12 = lineEdit(this, "Edit12");
    Edit13 = lineEdit(this, "Edit13");
    Edit14 = lineEdit(this, "Edit14");
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // The empty last entry lets the user go back to no settlement type after choosing one.
    ComboBox2->addItems({QStringLiteral("担保交易"), QStringLiteral("银行收款"),
                         QStringLiteral("现金收款"), QStringLiteral("快递代收"),
                         QStringLiteral("欠款计应收"), QStringLiteral("客户预存款"), QString()});
    ComboBox2->setCurrentIndex(-1);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Tab moves on to the next widget instead of putting a tab character into the remark.
    Memo1->setTabChangesFocus(true);
    Memo1->setFixedHeight(60);
    CheckBox1 = new QCheckBox(QStringLiteral("启用该地址打印单据"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    // The grid has four columns, label and box twice. A box that needs the whole width spans
    // columns 1 to 3, and row is raised once per line so that lines can be inserted without
    // renumbering.
    auto *form = new QGridLayout;
    int row = 0;
    form->addWidget(label(QStringLiteral("名称："), this, Edit1), row, 0);
    form->addWidget(Edit1, row, 1);
    form->addWidget(label(QStringLiteral("类别："), this, ComboBox1), row, 2);
    form->addWidget(ComboBox1, row, 3);
    ++row;
    form->addWidget(label(QStringLiteral("主营："), this, Edit2), row, 0);
    form->addWidget(Edit2, row, 1, 1, 3);
    ++row;
    form->addWidget(label(QStringLiteral("联系人："), this, Edit3), row, 0);
    form->addWidget(Edit3, row, 1);
    form->addWidget(label(QStringLiteral("电话："), this, Edit4), row, 2);
    form->addWidget(Edit4, row, 3);
    ++row;
    auto *region = new QHBoxLayout;
    region->addWidget(Edit6);
    region->addWidget(label(QStringLiteral("县/市："), this, Edit7));
    region->addWidget(Edit7);
    region->addWidget(label(QStringLiteral("区/镇："), this, Edit8));
    region->addWidget(Edit8);
    form->addWidget(label(QStringLiteral("州/省："), this, Edit6), row, 0);
    form->addLayout(region, row, 1, 1, 3);
    ++row;
    form->addWidget(label(QStringLiteral("地址："), this, Edit9), row, 0);
    form->addWidget(Edit9, row, 1, 1, 3);
    ++row;
    form->addWidget(label(QStringLiteral("邮编："), this, Edit10), row, 0);
    form->addWidget(Edit10, row, 1);
    form->addWidget(label(QStringLiteral("Email："), this, Edit11), row, 2);
    form->addWidget(Edit11, row, 3);
    ++row;
    form->addWidget(label(QStringLiteral("QQ："), this, Edit12), row, 0);
    form->addWidget(Edit12, row, 1);
    form->addWidget(label(QStringLiteral("网址："), this, Edit13), row, 2);
    form->addWidget(Edit13, row, 3);
    ++row;
    form->addWidget(label(QStringLiteral("佣金系数："), this, Edit14), row, 0);
    form->addWidget(Edit14, row, 1);
    form->addWidget(
        label(QStringLiteral("*作为成本列入毛利计算，如果商场收取5%，则填写0.05"), this), row, 2, 1,
        2);
    ++row;
    form->addWidget(label(QStringLiteral("默认结算方式："), this, ComboBox2), row, 0);
    form->addWidget(ComboBox2, row, 1);
    form->addWidget(CheckBox1, row, 2, 1, 2);
    ++row;
    form->addWidget(label(QStringLiteral("备注："), this, Memo1), row, 0, Qt::AlignTop);
    form->addWidget(Memo1, row, 1, 1, 3);

    auto *taobao = new QGroupBox(QStringLiteral("淘宝接口设置"), this);
    SpeedButton10 = new QToolButton(taobao);
    SpeedButton10->setObjectName(QStringLiteral("SpeedButton10"));
    SpeedButton10->setText(QStringLiteral("获取应用授权"));
    Edit20 = lineEdit(taobao, "Edit20");
    SpeedButton6 = new QToolButton(taobao);
    SpeedButton6->setObjectName(QStringLiteral("SpeedButton6"));
    SpeedButton6->setText(QStringLiteral("授权"));
    SessionEdit = lineEdit(taobao, "SessionEdit");
    SessionEdit->setReadOnly(true);
    StimeEdit = lineEdit(taobao, "StimeEdit");
    StimeEdit->setReadOnly(true);
    auto *taobaoLayout = new QGridLayout(taobao);
    taobaoLayout->addWidget(SpeedButton10, 0, 0);
    taobaoLayout->addWidget(label(QStringLiteral("请填写授权码："), taobao, Edit20), 0, 1);
    taobaoLayout->addWidget(Edit20, 0, 2);
    taobaoLayout->addWidget(SpeedButton6, 0, 3);
    taobaoLayout->addWidget(label(QStringLiteral("Session："), taobao, SessionEdit), 1, 0);
    taobaoLayout->addWidget(SessionEdit, 1, 1, 1, 3);
    taobaoLayout->addWidget(label(QStringLiteral("授权时间："), taobao, StimeEdit), 2, 0);
    taobaoLayout->addWidget(StimeEdit, 2, 1, 1, 3);

    auto *paipai = new QGroupBox(QStringLiteral("拍拍接口"), this);
    cxEdit7 = lineEdit(paipai, "cxEdit7");
    cxEdit6 = lineEdit(paipai, "cxEdit6");
    cxEdit9 = lineEdit(paipai, "cxEdit9");
    cxEdit12 = lineEdit(paipai, "cxEdit12");
    auto *paipaiLayout = new QGridLayout(paipai);
    const QList<QPair<QString, QLineEdit *>> paipaiBoxes = {
        {QStringLiteral("Uin(QQ号)："), cxEdit7},
        {QStringLiteral("Token："), cxEdit6},
        {QStringLiteral("Spid："), cxEdit9},
        {QStringLiteral("Seckey："), cxEdit12},
    };
    // Two label and box pairs go on a row: i / 2 is the row and (i % 2) * 2 the label's column.
    // For i = 3 that gives row 1, with the label in column 2 and the box in column 3.
    for (int i = 0; i < paipaiBoxes.size(); ++i) {
        QLineEdit *box = paipaiBoxes[i].second;
        box->setEchoMode(QLineEdit::Password);
        // The style property takes a character code; 42 is the asterisk.
        box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
        paipaiLayout->addWidget(label(paipaiBoxes[i].first, paipai, box), i / 2, (i % 2) * 2);
        paipaiLayout->addWidget(box, i / 2, (i % 2) * 2 + 1);
    }
    auto *paipaiNote = label(QStringLiteral("*请确保填写的拍拍接口信息正确！"), paipai);
    paipaiNote->setStyleSheet(QStringLiteral("color: red;"));
    paipaiLayout->addWidget(paipaiNote, 2, 0, 1, 4);

    // These boxes are never shown and only carry stored values. loadShop puts the record's User
    // and Pass into Edit15 and Edit16, and gatherValues reads them back, so a save keeps values
    // that the user cannot see.
    Edit15 = lineEdit(this, "Edit15");
    Edit16 = lineEdit(this, "Edit16");
    cxTextEdit36 = lineEdit(this, "cxTextEdit36");
    cxTextEdit35 = lineEdit(this, "cxTextEdit35");
    for (QLineEdit *hidden : {Edit15, Edit16, cxTextEdit36, cxTextEdit35})
        hidden->hide();
    cxTextEdit36->setReadOnly(true);
    cxTextEdit35->setReadOnly(true);

    suiButton1 = new QPushButton(shopedit_detail::SaveCaption, this);
    suiButton1->setObjectName(QStringLiteral("suiButton1"));
    suiButton2 = new QPushButton(QStringLiteral("关闭"), this);
    suiButton2->setObjectName(QStringLiteral("suiButton2"));
    // Enter walks the boxes; it must not press a button behind the user's back.
    suiButton1->setAutoDefault(false);
    suiButton2->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(suiButton1);
    buttons->addWidget(suiButton2);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(taobao);
    layout->addWidget(paipai);
    layout->addLayout(buttons);
    // The window keeps to the size its layout asks for: the user cannot resize it, and it adapts
    // by itself when ensureBrowser adds the browser view later.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The order of this list is the order in which Enter moves the focus. suiButton1 closes it and
    // has no successor, so eventFilter does not take Enter there.
    m_enterChain = {Edit1, ComboBox1, Edit2,  Edit3,  Edit4,  Edit6,  Edit7, Edit8,
                    Edit9, Edit10,    Edit11, Edit12, Edit13, Edit14, Memo1, suiButton1};
    // Edit14 gets its check on leaving through this same filter, so taking it out of the chain
    // would also stop the commission check.
    for (QWidget *box : m_enterChain)
        box->installEventFilter(this);

    // activated is raised by the user's choice and not by setCurrentIndex, so loadShop and
    // startNextRound can set the box without running ComboBox1Change.
    connect(ComboBox1, &QComboBox::activated, this, &TForm_ShopEdit::ComboBox1Change);
    connect(SpeedButton10, &QToolButton::clicked, this, &TForm_ShopEdit::SpeedButton10Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &TForm_ShopEdit::SpeedButton6Click);
    connect(suiButton1, &QPushButton::clicked, this, &TForm_ShopEdit::suiButton1Click);
    connect(suiButton2, &QPushButton::clicked, this, &TForm_ShopEdit::suiButton2Click);
}

void TForm_ShopEdit::showEvent(QShowEvent *event)
{
    // A spontaneous show event comes from the window system, for example when a minimised window
    // is restored. Running FormShow then would reload the record over the user's unsaved input.
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

bool TForm_ShopEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        // indexOf gives -1 for an object outside the chain, and the test below then lets the key
        // through. Enter in Edit1, index 0, moves the focus to ComboBox1, index 1.
        const int index = m_enterChain.indexOf(qobject_cast<QWidget *>(watched));
        if (IsEnterKeyPress(event) && index >= 0 && index + 1 < m_enterChain.size()) {
            m_enterChain[index + 1]->setFocus(Qt::TabFocusReason);
            // The key is consumed here; passed on, it would still reach the box, and Memo1 would
            // insert a line break.
            return true;
        }
    } else if (watched == Edit14 && IsFieldLeft(event)) {
        // The result is not needed: Edit14Exit shows the message and takes the focus back itself,
        // and the event still goes on to the base class.
        Edit14Exit();
    }
    return QDialog::eventFilter(watched, event);
}

// Text boxes become read-only rather than disabled, so their content can still be selected and
// copied; other widgets, here the combo boxes, have no such mode and are disabled. A closed box
// takes the dialog's button colour as its background, so that it looks closed.
void TForm_ShopEdit::setEditable(QWidget *box, bool editable)
{
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->setReadOnly(!editable);
    else if (auto *memo = qobject_cast<QPlainTextEdit *>(box))
        memo->setReadOnly(!editable);
    else
        box->setEnabled(editable);
    QPalette colours = box->palette();
    colours.setColor(QPalette::Base,
                     editable ? QColor(Qt::white) : palette().color(QPalette::Button));
    box->setPalette(colours);
}

// Sets the state common to all shop types, with the Taobao controls closed in either case.
// ApplyPlatformState has to run after this method, not before, since its choices would be
// overwritten here.
void TForm_ShopEdit::SetFieldsLocked(bool locked)
{
    for (QWidget *box :
         QList<QWidget *>{Edit1,   Edit2,    Edit3,  Edit4,  Edit6,     Edit7,    Edit8,   Edit9,
                          Edit10,  Edit11,   Edit12, Edit13, Edit14,    Memo1,    cxEdit7, cxEdit6,
                          cxEdit9, cxEdit12, Edit15, Edit16, ComboBox1, ComboBox2})
        setEditable(box, !locked);
    // The code box and the authorisation buttons open only through the platform state.
    setEditable(Edit20, false);
    SpeedButton10->setEnabled(false);
    SpeedButton6->setEnabled(false);
}

// Opens the boxes that belong to ShopType and closes those of the other platform. For Paipai,
// Edit20 and the two authorisation buttons close and the four Paipai boxes open; an empty type or
// ShopTypeOther closes both groups. A type outside the known ones returns early and leaves the
// boxes as they are.
void TForm_ShopEdit::ApplyPlatformState()
{
    const QList<QWidget *> paipaiBoxes{cxEdit7, cxEdit6, cxEdit9, cxEdit12};
    bool taobao = false;
    bool paipai = false;
    if (ShopType == ShopTypeTaobao)
        taobao = true;
    else if (ShopType == ShopTypePaipai)
        paipai = true;
    else if (!ShopType.isEmpty() && ShopType != ShopTypeOther)
        return;
    setEditable(Edit20, taobao);
    SpeedButton10->setEnabled(taobao);
    SpeedButton6->setEnabled(taobao);
    for (QWidget *box : paipaiBoxes)
        setEditable(box, paipai);
}

void TForm_ShopEdit::FormShow()
{
    // Unlocking comes first because loadShop ends with ApplyPlatformState, which then narrows what
    // is open.
    SetFieldsLocked(false);
    // An empty ShopRecID means a new shop: there is no record to load.
    if (ShopRecID.isEmpty())
        return;
    try {
        const std::optional<ShopRecord> shop = LoadShop(ShopRecID);
        if (!shop) {
            dialogs().message(QStringLiteral("无效的记录，当前店铺可能被删除"));
            // This runs inside showEvent, so the rejection is queued and closes the dialog only
            // once the event loop takes over, not while it is still being shown.
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
            return;
        }
        loadShop(*shop);
    } catch (const std::exception &e) {
        dialogs().error(QString::fromUtf8(e.what()));
    }
}

void TForm_ShopEdit::loadShop(const ShopRecord &shop)
{
    Edit1->setText(shop.Name);
    Edit2->setText(shop.PackageInclude);
    Edit3->setText(shop.Linkman);
    Edit4->setText(shop.Tel);
    Edit6->setText(shop.Province);
    Edit7->setText(shop.City);
    Edit8->setText(shop.Area);
    Edit9->setText(shop.Adr);
    Edit10->setText(shop.Zip);
    Edit11->setText(shop.Email);
    Edit12->setText(shop.QQ);
    Edit13->setText(shop.Website);
    Edit14->setText(shop.CostRate);
    Edit15->setText(shop.User);
    Edit16->setText(shop.Pass);
    Memo1->setPlainText(shop.Remark);
    cxTextEdit36->setText(shop.APIkey);
    cxTextEdit35->setText(shop.APIsecret);
    cxEdit7->setText(shop.uin);
    cxEdit6->setText(shop.token);
    cxEdit9->setText(shop.spid);
    cxEdit12->setText(shop.seckey);
    // The key goes through setSessionKey so that m_sessionKey and the masked text in SessionEdit
    // stay in step.
    setSessionKey(shop.Ssession);
    StimeEdit->setText(shop.Sgettime);
    // findText gives -1 for a text that is not in the list, which leaves the box without a
    // selection.
    ComboBox1->setCurrentIndex(ComboBox1->findText(shop.Type));
    ComboBox2->setCurrentIndex(ComboBox2->findText(shop.ChargeType));
    CheckBox1->setChecked(shop.bSndAdr);
    // ApplyPlatformState reads ShopType, so it has to be set first; setting the combo box above
    // does not do it.
    ShopType = shop.Type;
    ApplyPlatformState();
}

QString TForm_ShopEdit::maskedSessionKey(const QString &key)
{
    // A quarter of the key, at most 6 characters, is shown at each end, so at least half stays
    // hidden. With 8 characters 2 + 2 are shown around 4 asterisks, with 40 it is 6 + 6 around 28,
    // and with 3 or fewer nothing is shown.
    const int shown = qMin(6, int(key.size()) / 4);
    return key.left(shown) + QString(key.size() - 2 * shown, u'*') + key.right(shown);
}

void TForm_ShopEdit::setSessionKey(const QString &key)
{
    // m_sessionKey holds the real key and SessionEdit only its masked form. Change the key through
    // this method alone, or the two will differ.
    m_sessionKey = key;
    SessionEdit->setText(maskedSessionKey(key));
}

void TForm_ShopEdit::ComboBox1Change()
{
    ShopType = ComboBox1->currentText();
    ApplyPlatformState();
}

// Returns true when the commission rate is empty or a number; otherwise it shows a message, puts
// the focus back into Edit14 and returns false.
bool TForm_ShopEdit::Edit14Exit()
{
    // The message box takes the focus and can make Edit14 report being left again; the flag stops
    // that nested call from opening a second message.
    if (m_checkingCommission)
        return true;
    const QString text = Edit14->text();
    double value = 0;
    // The text has to pass both tests, its form and the actual conversion. The converted value
    // itself is not used, since the rate is stored as text.
    if (text.isEmpty() || (IsNumericText(text) && Text::parseNumber(text, &value)))
        return true;
    m_checkingCommission = true;
    dialogs().message(QStringLiteral("佣金系数必须为数字！"));
    Edit14->setFocus();
    m_checkingCommission = false;
    return false;
}

void TForm_ShopEdit::SpeedButton10Click()
{
    const QString appKey = PeerSettings::taobaoAppKey();
    if (appKey.isEmpty()) {
        dialogs().message(QStringLiteral("程序的淘宝应用 AppKey 未设置（设置项 %1），无法获取授权！")
                              .arg(QString::fromLatin1(PeerSettings::TaobaoAppKeyKey)));
        return;
    }
    // The seller signs in on the page that opens: never over plain HTTP.
    QUrlQuery query;
    // QUrlQuery expects encoded values and leaves a plus sign as it is, which servers commonly
    // read as a space; encoded beforehand, it is sent as %2B.
    query.addQueryItem(QStringLiteral("appkey"),
                       QString::fromLatin1(QUrl::toPercentEncoding(appKey)));
    QUrl page = Http::secureUrl(
        Http::joinUrl(PeerSettings::taobaoAuthorizeHost(), QStringLiteral("/auth/authorize.htm")));
    page.setQuery(query);
    QDesktopServices::openUrl(page);
}

// Creates the browser on first use and keeps it for later authorisations. Returns false when no
// browser could be created, and the next call then tries again.
bool TForm_ShopEdit::ensureBrowser()
{
    if (Cpp1)
        return true;
    Cpp1 = createEmbeddedBrowser(this);
    if (!Cpp1)
        return false;
    if (QWidget *view = Cpp1->widget()) {
        // The view needs no room for the user, as only the address of the loaded page matters; one
        // pixel of height keeps it in the layout without showing the page.
        view->setFixedHeight(1);
        layout()->addWidget(view);
    }
    // Connected once, together with the creation; connecting on later calls too would handle one
    // loaded page several times.
    connect(Cpp1.get(), &EmbeddedBrowser::documentComplete, this,
            &TForm_ShopEdit::Cpp1DocumentComplete);
    return true;
}

void TForm_ShopEdit::SpeedButton6Click()
{
    const QString code = Edit20->text();
    if (code.isEmpty()) {
        dialogs().message(QStringLiteral("请填入获取的授权码"));
        return;
    }
    // The browser has to exist, with its signal connected, before navigate below, because the
    // outcome comes back only through documentComplete.
    if (!ensureBrowser()) {
        dialogs().message(QStringLiteral("获取授权失败"));
        return;
    }
    QUrl address = Http::joinUrl(PeerSettings::taobaoContainerHost(), QStringLiteral("/container"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("authcode"), code);
    address.setQuery(query);
    Cpp1->setSilent(true);
    // The key is not available when this call returns; Cpp1DocumentComplete takes it from the
    // address of the page that was loaded.
    Cpp1->navigate(address);
}

void TForm_ShopEdit::Cpp1DocumentComplete(const QString &address)
{
    using namespace shopedit_detail;
    // From an address with "top_session=abc&top_sign" in it, start points at the "a", end at the
    // "&", and session becomes "abc". If either marker is missing or the host is not the
    // configured one, session stays empty.
    const int at = address.indexOf(SessionMarker);
    QString session;
    if (at >= 0 && onContainerHost(address)) {
        const int start = at + int(SessionMarker.size());
        const int end = address.indexOf(SignMarker, start);
        if (end >= 0)
            session = Text::trim(address.mid(start, end - start));
    }
    // An empty key is no key: nothing to keep, nothing obtained.
    if (session.isEmpty()) {
        dialogs().message(QStringLiteral("获取授权失败"));
        return;
    }
    // Reached only with a new key, so a failed attempt leaves the previous key and its time in
    // place. Both are stored in the shop record only by the next save.
    setSessionKey(session);
    StimeEdit->setText(Clock::dateTimeText(Clock::now()));
    dialogs().message(QStringLiteral("已获取SessionKey！"));
}

// Copies the boxes as they stand, without trimming or checking; a bad commission rate or an empty
// or duplicate name is reported by SaveShop through its status.
ShopRecord TForm_ShopEdit::gatherValues() const
{
    ShopRecord values;
    values.Name = Edit1->text();
    values.Type = ComboBox1->currentText();
    values.PackageInclude = Edit2->text();
    values.Linkman = Edit3->text();
    values.Tel = Edit4->text();
    values.Province = Edit6->text();
    values.City = Edit7->text();
    values.Area = Edit8->text();
    values.Adr = Edit9->text();
    values.Zip = Edit10->text();
    values.Email = Edit11->text();
    values.QQ = Edit12->text();
    values.Website = Edit13->text();
    values.CostRate = Edit14->text();
    values.ChargeType = ComboBox2->currentText();
    values.Remark = Memo1->toPlainText();
    values.bSndAdr = CheckBox1->isChecked();
    values.User = Edit15->text();
    values.Pass = Edit16->text();
    // Taken from m_sessionKey because SessionEdit holds asterisks, which would otherwise replace
    // the stored key.
    values.Ssession = m_sessionKey;
    values.Sgettime = StimeEdit->text();
    values.uin = cxEdit7->text();
    values.token = cxEdit6->text();
    values.spid = cxEdit9->text();
    values.seckey = cxEdit12->text();
    return values;
}

// The online check of a Paipai shop's API values; false when the save must not go on.
bool TForm_ShopEdit::checkPaipaiValues()
{
    const QString uin = Text::trim(cxEdit7->text());
    const QString token = Text::trim(cxEdit6->text());
    const QString spid = Text::trim(cxEdit9->text());
    const QString seckey = Text::trim(cxEdit12->text());
    // The online check needs all four values; if one is empty, the request is skipped and the user
    // is asked below.
    if (!uin.isEmpty() && !token.isEmpty() && !spid.isEmpty() && !seckey.isEmpty()) {
        switch (VerifyShopAccount(IdCheck, uin, spid, token, seckey)) {
        case ShopAccountResult::Accepted:
            return true;
        case ShopAccountResult::Rejected:
            dialogs().message(QStringLiteral("错误的uin、spid、token或者seckey"));
            return false;
        case ShopAccountResult::Unreachable:
            // Unchecked values are saved only when the user says so.
            return dialogs().confirm(QStringLiteral("无法验证拍拍接口信息，仍然保存该店铺吗？"));
        }
    }
    // Agreeing saves the shop without a check. Declining returns to the form, with the first empty
    // box named and focused.
    if (dialogs().confirm(QStringLiteral("不填写拍拍Api的接口参数！ \r\n")))
        return true;
    const QList<QPair<QLineEdit *, QString>> required = {
        {cxEdit7, QStringLiteral("拍拍 Uin 不能为空，请设置！")},
        {cxEdit6, QStringLiteral("拍拍 Token 不能为空，请设置！")},
        {cxEdit9, QStringLiteral("拍拍 Spid 不能为空，请设置！")},
        {cxEdit12, QStringLiteral("拍拍 Seckey 不能为空，请设置！")},
    };
    // Stops at the first empty box, in the order of the list: with Token and Spid both empty, the
    // Token message is shown and cxEdit6 gets the focus.
    for (const auto &[box, message] : required) {
        if (Text::trim(box->text()).isEmpty()) {
            dialogs().message(message);
            box->setFocus();
            break;
        }
    }
    return false;
}

void TForm_ShopEdit::suiButton1Click()
{
    // After a save the button reads NewCaption or EditCaption, and this click only reopens the
    // form; saving takes another click.
    if (suiButton1->text() != shopedit_detail::SaveCaption) {
        startNextRound();
        return;
    }
    try {
        // Only Paipai shops are checked online, and before SaveShop, so a refused check writes
        // nothing.
        if (ComboBox1->currentText() == ShopTypePaipai && !checkPaipaiValues())
            return;
        const ShopSaveResult result = SaveShop(EditMode, ShopRecID, gatherValues());
        switch (result.status) {
        case ShopSaveResult::Status::Saved:
            // The new caption and the lock belong together: the boxes stay closed until a click on
            // the button runs startNextRound. In the failure cases below neither changes, so the
            // user can correct the input and save again.
            suiButton1->setText(EditMode == QStringLiteral("Add") ? shopedit_detail::NewCaption
                                                                  : shopedit_detail::EditCaption);
            SetFieldsLocked(true);
            return;
        case ShopSaveResult::Status::BadCostRate:
            dialogs().message(result.message);
            Edit14->setFocus();
            return;
        case ShopSaveResult::Status::EmptyName:
        case ShopSaveResult::Status::DuplicateName:
            dialogs().message(result.message);
            Edit1->setFocus();
            return;
        case ShopSaveResult::Status::Missing:
            dialogs().message(result.message);
            return;
        }
    } catch (const std::exception &e) {
        // Catches what loading or saving throws, so that an exception does not escape into Qt's
        // event handling; the caption and the boxes stay as they were.
        dialogs().error(QString::fromUtf8(e.what()));
    }
}

void TForm_ShopEdit::startNextRound()
{
    // In "Add" mode the next round is another new shop, so these boxes start empty; in other modes
    // the same shop is opened again with its values in place.
    if (EditMode == QStringLiteral("Add")) {
        for (QLineEdit *box : {Edit1, Edit2, Edit3, Edit4, Edit6, Edit7, Edit8, Edit9, Edit10,
                               Edit11, Edit12, Edit13, Edit14, Edit15, Edit16})
            box->clear();
        ComboBox1->setCurrentIndex(-1);
        ComboBox2->setCurrentIndex(-1);
        Memo1->clear();
        CheckBox1->setChecked(false);
    }
    Edit1->setFocus();
    // Without the caption going back to SaveCaption, the next click would start yet another round
    // instead of saving.
    suiButton1->setText(shopedit_detail::SaveCaption);
    SetFieldsLocked(false);
}

void TForm_ShopEdit::suiButton2Click()
{
    close();
}
