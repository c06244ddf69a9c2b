/*
 * Runs the SMS window from construction to modal close: it checks the gateway account, fills a
 * template with an order's values, counts the text and sends it. RunOrderSms sets the caller's
 * values first and then shows the window, and the first show runs the opening steps. Each exchange
 * with the gateway passes its reply through replyOrThrow, which separates a closing window from a
 * failed exchange. CheckAccount refreshes m_gateway, the account that SendSms then uses.
 * LoadSmsTradeValues has to come before a template is filled, because FillSmsTemplate takes its
 * values from m_tradeValues.
 */
#include "messaging/MS.h"

#include "catalogue/CatalogueLists.h"
#include "core/DataHelpers.h"
#include "messaging/SmsMessages.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/http/HttpClient.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

namespace ms_detail {

// Puts `items` into an empty list without touching the text typed into the box (a combo box
// would otherwise show its first item).
void fillListOnce(QComboBox *box, const QStringList &items)
{
    // A filled box stays as it is; one that got no items has a count of 0 and is tried again at
    // the next focus.
    if (box->count() > 0)
        return;
    const QString typed = box->currentText();
    // Without the blocker the text changes below would reach ComboBox1Change or ComboBox2Change,
    // and the latter can replace the message in Memo1.
    const QSignalBlocker blocker(box);
    box->addItems(items);
    // Dropping the selection also clears the edit text, so the typed text can only be put back
    // after this.
    box->setCurrentIndex(-1);
    box->setEditText(typed);
}

// The gateway's answer; none when the exchange was stopped because the window is closing.
std::optional<QString> replyOrThrow(const SmsReply &reply)
{
    // Tested before `answered`, so that closing the window during an exchange ends quietly and
    // does not throw.
    if (reply.stopped)
        return std::nullopt;
    if (!reply.answered)
        throw std::runtime_error(reply.errorText.toStdString());
    return reply.text;
}

} // namespace ms_detail

// The caller's members are still empty here, so nothing in the constructor may depend on them;
// work that needs them waits for the first show.
TForm_MS::TForm_MS(QWidget *owner)
    : QDialog(owner)
    , m_client(std::make_unique<Http::Client>())
    , m_exchanges(std::make_unique<Http::Run>())
{
    setWindowTitle(QStringLiteral("手机短信"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = buildSendPage();
    TabSheet2 = buildTemplatePage();
    TabSheet3 = buildAddressPage();
    TabSheet4 = buildSettingsPage();
    PageControl1->addTab(TabSheet1, QStringLiteral("发送"));
    PageControl1->addTab(TabSheet2, QStringLiteral("模板"));
    PageControl1->addTab(TabSheet3, QStringLiteral("通讯录"));
    PageControl1->addTab(TabSheet4, QStringLiteral("设置"));
    // Connected only after the tabs are added: the first addTab makes page 0 current and emits
    // currentChanged, which would start an account check inside the constructor.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm_MS::pageChanged);

    CloseButton = NewNamedButton(QStringLiteral("关闭"), QStringLiteral("CloseButton"), this);
    // In a dialog, Enter in a line edit presses an auto-default button; without this it could
    // close the window.
    CloseButton->setAutoDefault(false);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(NewRightAlignedRow({CloseButton}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Defined here because the header only forward declares Http::Client and Http::Run, and unique_ptr
// needs the complete types to delete them.
TForm_MS::~TForm_MS() = default;

// The close button, Esc and the title bar's close box all end here. The exchange is stopped first,
// so a waiting caller gets no reply and returns without a message.
void TForm_MS::reject()
{
    m_exchanges->stop();
    QDialog::reject();
}

QWidget *TForm_MS::buildSendPage()
{
    // Created without a parent; addTab hands the page to PageControl1, which then owns it.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    ComboBox1 = NewTypingComboBox(QStringLiteral("ComboBox1"), page);
    ComboBox2 = NewTypingComboBox(QStringLiteral("ComboBox2"), page);
    // Focus can arrive at the box or at its inner line edit, so both are watched; eventFilter
    // accepts either.
    for (QComboBox *box : {ComboBox1, ComboBox2}) {
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }
    Memo1 = new QTextEdit(page);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setAcceptRichText(false);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setMinimumSize(360, 140);
    Label2 = new QLabel(QStringLiteral("字数：0"), page);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label10 = new QLabel(page);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setStyleSheet(QStringLiteral("color: red"));
    SpeedButton5 = NewNamedButton(QStringLiteral("发送"), QStringLiteral("SpeedButton5"), page);
    SpeedButton5->setAutoDefault(false);
    Memo2 = new QTextEdit(page);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setReadOnly(true);
    Memo2->setMaximumHeight(60);
    QPalette info = Memo2->palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    Memo2->setPalette(info);

    // editTextChanged comes with each typed character, each picked item and each setEditText from
    // code, so code that sets the text itself blocks the signal where the handler must not run.
    connect(ComboBox1, &QComboBox::editTextChanged, this, Guarded(this, &TForm_MS::ComboBox1Change));
    connect(ComboBox2, &QComboBox::editTextChanged, this, Guarded(this, &TForm_MS::ComboBox2Change));
    connect(Memo1, &QTextEdit::textChanged, this, &TForm_MS::Memo1Change);
    connect(SpeedButton5, &QPushButton::clicked, this, Guarded(this, &TForm_MS::SpeedButton5Click));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("发送到："), ComboBox1);
    form->addRow(QStringLiteral("模板："), ComboBox2);
    auto *status = new QHBoxLayout;
    status->addWidget(Label2);
    status->addStretch();
    status->addWidget(Label10);
    status->addWidget(SpeedButton5);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(Memo1, 1);
    layout->addLayout(status);
    layout->addWidget(NewGroupAround(QStringLiteral("关联提示"), Memo2, page));
    return page;
}

// The fields start empty; SettingsPageShow fills them when the page is opened.
QWidget *TForm_MS::buildSettingsPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet4"));
    Edit7 = new QLineEdit(page);
    Edit7->setObjectName(QStringLiteral("Edit7"));
    Edit8 = new QLineEdit(page);
    Edit8->setObjectName(QStringLiteral("Edit8"));
    Edit8->setEchoMode(QLineEdit::Password);
    BitBtn3 = NewNamedButton(QStringLiteral("保存[&S]"), QStringLiteral("BitBtn3"), page);
    BitBtn3->setAutoDefault(false);
    connect(BitBtn3, &QPushButton::clicked, this, Guarded(this, &TForm_MS::BitBtn3Click));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("短信网关账号："), Edit7);
    form->addRow(QStringLiteral("短信网关密码："), Edit8);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addLayout(NewRightAlignedRow({BitBtn3}));
    layout->addStretch();
    return page;
}

// A window can get several show events, for example after being hidden; m_shown limits the opening
// steps to the first.
void TForm_MS::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { openingSteps(); });
}

void TForm_MS::openingSteps()
{
    // What the opening steps have to say waits until the window is done showing: a message
    // box run from here would leave the window standing empty at the platform's default size.
    m_opening = true;
    // A failure becomes a held message and does not leave the step, so FormShow still runs when
    // the check in SendPageShow has thrown.
    const auto step = [this](const std::function<void()> &work) {
        if (const std::optional<QString> failure = FailureOf(work))
            tell(*failure, true);
    };
    // The send page is the one shown first, so its own check runs before the opening steps.
    step([this] { SendPageShow(); });
    // FormShow checks the account a second time; m_toldGatewayMissing keeps the notice about a
    // missing gateway from being held twice.
    step([this] { FormShow(); });
    m_opening = false;
    // The gateway exchange waits in an event loop of its own, during which the window loses
    // the size its layout gave it: it takes it again, centred on the screen.
    if (size() != sizeHint()) {
        adjustSize();
        CentreOnScreen(this);
    }
    // A zero timer fires only after the show event has returned to the event loop. With `this` as
    // context, the call is dropped if the window is destroyed first.
    if (!m_heldMessages.isEmpty())
        QTimer::singleShot(0, this, [this] {
            // The list is emptied before the first box opens, and the loop runs over its own copy.
            // m_opening is false by now, so tell shows the texts in the order they were held.
            const QList<QPair<bool, QString>> held = std::exchange(m_heldMessages, {});
            for (const auto &[error, text] : held)
                tell(text, error);
        });
}

void TForm_MS::tell(const QString &text, bool error)
{
    // The pair holds the flag first and the text second, the reverse of this method's parameters;
    // the flag lets the later showing pick the same kind of box.
    if (m_opening)
        m_heldMessages.append({error, text});
    else if (error)
        dialogs().error(text);
    else
        dialogs().message(text);
}

// The numbers are the order of the addTab calls in the constructor, so both must change together.
// The send and settings pages refresh at each change to them, while the two book pages load once.
void TForm_MS::pageChanged(int index)
{
    RunGuarded([this, index] {
        if (index == 0)
            SendPageShow();
        else if (index == 1)
            TemplatePageShow();
        else if (index == 2)
            AddressPageShow();
        else if (index == 3)
            SettingsPageShow();
    });
}

bool TForm_MS::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed: it goes on to the base class, so the box still takes the focus
    // after its list is filled.
    if (event->type() == QEvent::FocusIn) {
        if (watched == ComboBox1 || watched == ComboBox1->lineEdit())
            RunGuarded([this] { ComboBox1Enter(); });
        else if (watched == ComboBox2 || watched == ComboBox2->lineEdit())
            RunGuarded([this] { ComboBox2Enter(); });
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_MS::FormShow()
{
    // Without a number the caret goes to the number box; with one, it goes on to the template box.
    // The Enter methods are called directly because a window that is not yet active gets its
    // FocusIn later; the second call finds the list filled.
    if (PhoneNumbers.isEmpty()) {
        ComboBox1->setFocus();
        ComboBox1Enter();
    } else {
        {
            // Blocked because ComboBox1Change is called below in either case; the hint is then
            // looked up once.
            const QSignalBlocker blocker(ComboBox1);
            ComboBox1->setEditText(PhoneNumbers);
        }
        ComboBox2->setFocus();
        ComboBox2Enter();
    }
    // Must precede ComboBox2Change, which fills the remembered template from these values.
    LoadSmsTradeValues(TradeID);
    ComboBox1Change();
    // Comes after the order's values and the hint, so both are in place even if the gateway cannot
    // be reached and this throws.
    CheckAccount();
    // The stored value is a list position, saved by ComboBox2Change, and is checked against the
    // present list: with 3 templates a stored 2 selects the third, while a stored 3 selects none.
    // The signal is blocked so that the change runs once, in the call below.
    if (const std::optional<SmsStageMemory> memory = SmsStageMemoryOf(CallerStage)) {
        const int position = LoadStyleValue(memory->type, -1);
        const QSignalBlocker blocker(ComboBox2);
        ComboBox2->setCurrentIndex(position >= 0 && position < ComboBox2->count() ? position : -1);
    }
    ComboBox2Change();
}

void TForm_MS::SendPageShow()
{
    CheckAccount();
}

void TForm_MS::CheckAccount()
{
    // Read anew at each check, so an account saved on the settings page reaches SendSms through
    // the return to the send page.
    m_gateway = ReadSmsGateway();
    // Without an address there is nothing to ask, so the method ends before any exchange.
    if (m_gateway.GatewayUrl.isEmpty()) {
        Label10->setStyleSheet(QStringLiteral("color: red"));
        Label10->setText(QStringLiteral("短信网关：未设置"));
        if (!m_toldGatewayMissing) {
            m_toldGatewayMissing = true;
            tell(SmsGatewayMissingText());
        }
        return;
    }
    const std::optional<QString> reply =
        ms_detail::replyOrThrow(CheckSmsAccount(*m_client, m_gateway));
    // No reply means the window is closing; the label is left alone.
    if (!reply)
        return;
    if (SmsAccountWorks(*reply)) {
        Label10->setStyleSheet(QStringLiteral("color: green"));
        Label10->setText(QStringLiteral("短信网关：正常"));
    } else {
        Label10->setStyleSheet(QStringLiteral("color: red"));
        Label10->setText(QStringLiteral("短信网关：异常"));
    }
}

void TForm_MS::LoadSmsTradeValues(const QString &tradeId)
{
    // The :: reaches the free function; the bare name would find this member.
    const SmsTradeValues loaded = ::LoadSmsTradeValues(tradeId);
    m_tradeValues = loaded.values;
    for (const QString &message : loaded.messages)
        tell(message);
}

QString TForm_MS::FillSmsTemplate(const QString &templateText) const
{
    return ::FillSmsTemplate(templateText, m_tradeValues);
}

void TForm_MS::ComboBox1Enter()
{
    // The numbers are read at each focus, even when fillListOnce then leaves the box alone.
    ms_detail::fillListOnce(ComboBox1, SmsAddressBookNumbers());
}

void TForm_MS::ComboBox2Enter()
{
    ms_detail::fillListOnce(ComboBox2, SmsTemplateTitles());
}

void TForm_MS::ComboBox1Change()
{
    Memo2->setPlainText(SmsCustomerHint(ComboBox1->currentText()));
}

int TForm_MS::templatePosition() const
{
    const int index = ComboBox2->currentIndex();
    // Typing over a picked title leaves currentIndex where it was. If item 2 is picked and one
    // more character typed, the index is still 2 but the texts differ, so the result is -1.
    if (index >= 0 && ComboBox2->itemText(index) == ComboBox2->currentText())
        return index;
    return -1;
}

void TForm_MS::ComboBox2Change()
{
    // Runs for each typed character. While no content comes back, Memo1 keeps its text; once it
    // does, the whole message is replaced, edits included.
    if (const std::optional<QString> content = SmsTemplateContent(ComboBox2->currentText())) {
        QString filled = FillSmsTemplate(*content);
        Memo1->setPlainText(filled.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    // Saved at each change, so text that matches no selected item is remembered as -1. A caller
    // stage without a memory saves nothing.
    if (const std::optional<SmsStageMemory> memory = SmsStageMemoryOf(CallerStage))
        SaveStyleValue(memory->type, templatePosition(), memory->remark);
}

QString TForm_MS::memoText() const
{
    // Both the counter and the send command take the text from here, so they work on the same
    // characters: "ab" and "cd" on two lines are 5 characters in the editor and 6 here.
    return Memo1->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
}

void TForm_MS::Memo1Change()
{
    Label2->setText(QStringLiteral("字符数：") + QString::number(CountSmsChars(memoText())));
}

void TForm_MS::SpeedButton5Click()
{
    const QString message = SmsSendText(memoText());
    const QString number = ComboBox1->currentText();
    // Tested before SendSms, so an empty number never starts an exchange.
    if (number.isEmpty()) {
        dialogs().message(QStringLiteral("目标号码不能为空！"));
        ComboBox1->setFocus();
        return;
    }
    SendSms(number, message);
}

void TForm_MS::SendSms(const QString &number, const QString &text)
{
    // Uses the account as CheckAccount last read it, not what is typed on the settings page.
    const std::optional<QString> reply =
        ms_detail::replyOrThrow(SendSmsMessage(*m_client, m_gateway, number, text));
    if (reply)
        dialogs().message(SmsSendReplyMessage(*reply, number));
}

void TForm_MS::SettingsPageShow()
{
    // Filled from the stored account at each showing, so typing that was not saved is dropped when
    // the user leaves the page and returns.
    const SmsGateway stored = ReadSmsGateway();
    Edit7->setText(stored.SmsUserName);
    Edit8->setText(stored.SmsPassword);
}

void TForm_MS::BitBtn3Click()
{
    const QString userName = Edit7->text();
    const QString password = Edit8->text();
    // With a field empty, OK stores the account as it is without asking the gateway. Cancel names
    // the first empty field: if only the password is missing, the focus goes to Edit8.
    if (userName.isEmpty() || password.isEmpty()) {
        const UserDialogs::Answer answer =
            dialogs().ask(QStringLiteral("确认不设置短信网关的接口参数！ \n"),
                          QStringLiteral("请确认"), UserDialogs::Buttons::OkCancel);
        if (answer != UserDialogs::Answer::Ok) {
            if (userName.isEmpty()) {
                dialogs().message(QStringLiteral("短信网关账号不能为空，请设置！"));
                Edit7->setFocus();
            } else {
                dialogs().message(QStringLiteral("短信网关密码不能为空，请设置！"));
                Edit8->setFocus();
            }
            return;
        }
    } else {
        // The typed account is tried before it is stored. A throw, a stop or a refusal leaves the
        // method before SaveSmsAccount, so the stored account stays as it was.
        const SmsGateway typed{SmsGatewayUrl(), userName, password};
        const std::optional<QString> reply =
            ms_detail::replyOrThrow(CheckSmsAccount(*m_client, typed));
        if (!reply)
            return;
        if (!SmsAccountWorks(*reply)) {
            dialogs().message(QStringLiteral("短信网关设置不合法，请重新设置！"));
            Edit7->setFocus();
            return;
        }
    }
    SaveSmsAccount(userName, password);
    dialogs().message(QStringLiteral("保存成功！"));
}

void RunOrderSms(QWidget *owner, const Openers::SmsRequest &request)
{
    TForm_MS window(owner);
    // The members must be set before exec, because the first show reads them in FormShow.
    window.PhoneNumbers = request.PhoneNumbers;
    window.TradeID = request.TradeID;
    window.CallerStage = request.CallerStage;
    window.exec();
}
