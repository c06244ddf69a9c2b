/*
 * Runs the order detail window: it shows an order, its customer, its goods lines and its log,
 * takes corrections and saves them. The rows as read stay in m_loadedOrder and m_loadedCustomer
 * while edits go to m_order and m_customer; bindings tie each field to its place in the edited
 * rows. The order is read at the first show, so the opener sets TradeID and StageName before exec;
 * the customer and the log wait for their tabs. Number and date fields are checked on leaving and
 * again before the save, which hands both pairs of rows to SaveTradeDetail.
 */
#include "order/registration/Tradedetail.h"

#include "core/AppGlobals.h"
#include "core/MoneyText.h"
#include "operations/OrderRow.h"
#include "order/registration/OrderPickBox.h"
#include "order/registration/TradeCode.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/DialogParts.h"
#include "ui/Guarded.h"
#include "ui/RecordGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <cmath>
#include <utility>

namespace tradedetail_detail {

const QString shippingStage = QStringLiteral("发货出库");
const QColor editableColor(Qt::white);
const QColor readOnlyColor(0xF0, 0xF0, 0xF0);

// Sets whether a field takes typing and its background, two separate matters: UnlockOrderFields
// makes fields editable that stay grey. A widget of another type only gets the colour.
void setLook(QWidget *field, bool editable, const QColor &background)
{
    QWidget *painted = field;
    if (auto *edit = qobject_cast<QLineEdit *>(field)) {
        edit->setReadOnly(!editable);
    } else if (auto *box = qobject_cast<OrderPickBox *>(field)) {
        box->setReadOnly(!editable);
        // The pick box shows its text in an inner line edit, so the colour has to go there.
        painted = box->lineEdit();
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(field)) {
        memo->setReadOnly(!editable);
    }
    // Starts from the widget's own palette, so only the Base colour changes.
    QPalette palette = painted->palette();
    palette.setColor(QPalette::Base, background);
    painted->setPalette(palette);
}

bool isEnterKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // The cast is valid only because the type was tested above. Both the main Return key and the
    // keypad Enter count.
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Applies the opener's wish to a button already built. AsBuilt changes neither state nor
// visibility, and an empty caption keeps the text the button has.
void applyButton(QPushButton *button, const Openers::DetailButton &wanted)
{
    using State = Openers::DetailButton::State;
    switch (wanted.state) {
    case State::AsBuilt:
        break;
    case State::Enabled:
        button->setEnabled(true);
        button->setHidden(false);
        break;
    case State::Disabled:
        button->setEnabled(false);
        break;
    case State::Hidden:
        // Every opener that hides a button disables it too.
        button->setEnabled(false);
        button->setHidden(true);
        break;
    }
    if (!wanted.caption.isEmpty())
        button->setText(wanted.caption);
}

// The receiver fields of the order and the customer fields they are copied to and from.
const std::pair<QString TradeDetailOrder::*, QString TradeDetailCustomer::*> ReceiverFields[] = {
    {&TradeDetailOrder::SndTo, &TradeDetailCustomer::Name},
    {&TradeDetailOrder::phone, &TradeDetailCustomer::Tel},
    {&TradeDetailOrder::City, &TradeDetailCustomer::City},
    {&TradeDetailOrder::Adr, &TradeDetailCustomer::Adr},
    {&TradeDetailOrder::Zip, &TradeDetailCustomer::Zip},
    {&TradeDetailOrder::Province, &TradeDetailCustomer::province},
    {&TradeDetailOrder::Area, &TradeDetailCustomer::Area},
};

} // namespace tradedetail_detail

TForm_tradedetail::TForm_tradedetail(QWidget *owner, TradeDetailProfile profile)
    : QDialog(owner)
    , LogWriter(profile.writeLog)
    , m_profile(std::move(profile))
{
    setObjectName(QStringLiteral("Form_tradedetail"));
    setWindowTitle(QStringLiteral("订单明细"));
    buildUi();
    // The wheel over the goods lines walks them instead of scrolling.
    DBGrid1->setWheelMovesRow(true);
}

// Loading waits for the first show because TradeID and StageName are set only after the
// constructor has run.
void TForm_tradedetail::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_tradedetail::FormShow()
{
    m_loadedOrder = ReadTradeDetailOrder(TradeID);
    // An unknown TradeID leaves a blank row to show and m_loadedOrder empty, with which
    // SaveTradeDetail writes nothing.
    m_order = m_loadedOrder.value_or(TradeDetailOrder());
    DBGrid1->setRows(ReadOrderLines(TradeID));
    showHeldValues();
    if (QWidget *needs = findChild<QWidget *>(QStringLiteral("DBEdit4")))
        needs->setFocus();
    // The order matters: UnlockOrderFields paints the receiver, customer and settlement groups
    // grey, so the two routines that turn them white have to follow it.
    LockAllFields();
    UnlockOrderFields();
    UnlockReceiverFields();
    UnlockSettlementFields();
}

void TForm_tradedetail::pageShown(int index)
{
    if (index == 1)
        TabSheet2Show();
    else if (index == 2)
        TabSheet3Show();
    else if (index == 3)
        TabSheet4Show();
}

void TForm_tradedetail::TabSheet2Show()
{
    if (m_customerRead)
        return;
    // Set before the read, so the customer is looked up once per window, found or not. Returning
    // to the tab therefore keeps the edits made there.
    m_customerRead = true;
    // Looks up the nickname as held now, which can differ from the one first read from the order.
    m_loadedCustomer = ReadTradeDetailCustomer(m_order.CustomerID);
    m_customer = m_loadedCustomer.value_or(TradeDetailCustomer());
    showHeldValues();
    if (!m_loadedCustomer) {
        // No record to correct: the group stays empty and takes no typing; 网名 is the
        // order's own.
        QWidget *nickname = findChild<QWidget *>(QStringLiteral("DBEdit12"));
        for (QWidget *field : std::as_const(m_customerFields)) {
            if (field != nickname)
                tradedetail_detail::setLook(field, false, tradedetail_detail::readOnlyColor);
        }
    }
}

void TForm_tradedetail::TabSheet4Show()
{
    if (m_logRead)
        return;
    // The log is read once as well; the query puts the newest entry on top.
    m_logRead = true;
    DBGrid2->setRows(Db::select(
        MainConnStr,
        QStringLiteral("SELECT * FROM zt_TradeLog WHERE TradeID = ? ORDER BY RecID DESC"),
        {TradeID}));
}

void TForm_tradedetail::LockAllFields()
{
    using namespace tradedetail_detail;
    // The trade number and the remark are handled by themselves, beside the four groups.
    setLook(m_tradeNo, false, readOnlyColor);
    for (const QList<QWidget *> *group :
         {&m_orderFields, &m_settlementFields, &m_receiverFields, &m_customerFields}) {
        for (QWidget *field : *group)
            setLook(field, false, readOnlyColor);
    }
    setLook(m_remark, false, readOnlyColor);
}

void TForm_tradedetail::UnlockOrderFields()
{
    using namespace tradedetail_detail;
    for (QWidget *field : std::as_const(m_orderFields))
        setLook(field, true, editableColor);
    setLook(m_remark, true, editableColor);
    // Editable, still grey until their own routines run.
    for (const QList<QWidget *> *group :
         {&m_settlementFields, &m_receiverFields, &m_customerFields}) {
        for (QWidget *field : *group)
            setLook(field, true, readOnlyColor);
    }
    // Must come after the loop, which has just made all settlement fields editable.
    applyStageRule();
}

void TForm_tradedetail::UnlockReceiverFields()
{
    using namespace tradedetail_detail;
    // Opens the customer group too; TabSheet2Show closes it again, except the nickname, when no
    // customer record is found.
    for (const QList<QWidget *> *group : {&m_receiverFields, &m_customerFields}) {
        for (QWidget *field : *group)
            setLook(field, true, editableColor);
    }
}

void TForm_tradedetail::UnlockSettlementFields()
{
    using namespace tradedetail_detail;
    for (QWidget *field : std::as_const(m_settlementFields))
        setLook(field, true, editableColor);
    // The rule is applied a second time because the loop has reopened the received value and the
    // settlement method.
    applyStageRule();
}

void TForm_tradedetail::applyStageRule()
{
    using namespace tradedetail_detail;
    // Both conditions are needed: the order is at the shipping stage and the profile asks for the
    // settlement to be kept.
    if (StageName != shippingStage || !m_profile.shippingKeepsSettlement)
        return;
    // An order in shipping keeps what was settled.
    setLook(m_receivedValue, false, readOnlyColor);
    setLook(m_chargeType, false, readOnlyColor);
    // Beyond being read-only the box is disabled, so it reacts to neither mouse nor keyboard.
    m_chargeType->setEnabled(false);
}

void TForm_tradedetail::showHeldValues()
{
    // A counter and not a flag, because setShownText raises it too: it goes from 1 to 2 and back
    // to 1 for each field, and reaches 0 only at the end of this routine. A flag would be cleared
    // after the first field.
    ++m_showingValues;
    for (const Binding &binding : std::as_const(m_bindings))
        setShownText(binding, binding.value());
    const bool flags[] = {m_order.bRcv, m_order.bPackage, m_order.bSnd};
    // The boxes in m_flags must stand in the order of the array above: received, packed, sent.
    for (int i = 0; i < 3; ++i)
        m_flags[i]->setChecked(flags[i]);
    // An empty text, "0" or a text that is no number leaves the box unchecked; "1" checks it.
    for (const auto &[box, flag] : std::as_const(m_editableFlags))
        box->setChecked(Text::trim(m_order.*flag).toDouble() != 0);
    // The days field may be absent, hence the test.
    if (m_days)
        m_days->setText(m_order.Days);
    --m_showingValues;
}

QString TForm_tradedetail::shownText(const Binding &binding) const
{
    if (auto *edit = qobject_cast<QLineEdit *>(binding.widget))
        return edit->text();
    if (auto *box = qobject_cast<OrderPickBox *>(binding.widget))
        return box->text();
    if (auto *memo = qobject_cast<QPlainTextEdit *>(binding.widget))
        return memo->toPlainText();
    return QString();
}

// Changes only what the widget shows; the held row is left to the caller. The counter marks the
// change as made by the program and not by the user.
void TForm_tradedetail::setShownText(const Binding &binding, const QString &text)
{
    ++m_showingValues;
    if (auto *edit = qobject_cast<QLineEdit *>(binding.widget)) {
        edit->setText(text);
        // Puts the start of a long text in view, where setText would leave the cursor at its end.
        edit->setCursorPosition(0);
    } else if (auto *box = qobject_cast<OrderPickBox *>(binding.widget)) {
        box->setText(text);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(binding.widget)) {
        // The memo tells every setting as a change, even of the text it holds.
        if (memo->toPlainText() != text)
            memo->setPlainText(text);
    }
    --m_showingValues;
}

// Gives null for a widget without a binding. The pointer leads into m_bindings, so it holds only
// while that list is not changed.
const TForm_tradedetail::Binding *TForm_tradedetail::bindingOf(QObject *object) const
{
    for (const Binding &binding : m_bindings) {
        if (binding.widget == object)
            return &binding;
    }
    return nullptr;
}

// Moves the shown text into the held row when the column accepts it. Otherwise the held row is
// untouched, the user gets the reason, and the caller must stop on false.
bool TForm_tradedetail::takeField(const Binding &binding)
{
    const QString text = shownText(binding);
    const QString problem = TradeDetailValueProblem(binding.kind, text);
    if (!problem.isEmpty()) {
        // The last accepted value is put back before the message appears, so the refused text is
        // gone when the user returns to the field.
        setShownText(binding, binding.value());
        dialogs().error(problem);
        return false;
    }
    binding.value() = text;
    return true;
}

// Takes the number and date fields still waiting, such as one being typed in when the save starts.
// It ends at the first refusal, so the user sees one message at a time.
bool TForm_tradedetail::takeAllFields()
{
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (binding.kind != TradeDetailValueKind::Text && !takeField(binding))
            return false;
    }
    return true;
}

void TForm_tradedetail::fieldLeft(QWidget *field)
{
    // The goods amount and the postage come before the general case, because leaving them also
    // recomputes the amount due; the general case would only store the number.
    if (field == m_goodsAmount)
        suitempDBEdit5Exit();
    else if (field == m_postage)
        suitempDBEdit4Exit();
    else if (const Binding *binding = bindingOf(field);
             binding && binding->kind != TradeDetailValueKind::Text)
        takeField(*binding);
}

void TForm_tradedetail::suitempDBEdit5Exit()
{
    takeAmountOfTradeValue(m_goodsAmount, QStringLiteral("应收货款"));
}

void TForm_tradedetail::suitempDBEdit4Exit()
{
    takeAmountOfTradeValue(m_postage, QStringLiteral("应收邮资"));
}

// Takes the amount just left and recomputes the order's amount due from goods, postage and
// discount. The caption names that amount in the message when the result is refused.
void TForm_tradedetail::takeAmountOfTradeValue(QLineEdit *field, const QString &caption)
{
    // Dereferenced without a test: both amount fields must have a binding.
    const Binding &binding = *bindingOf(field);
    // Remembered first, because takeField overwrites the held value and the result may still be
    // refused below.
    const QString before = binding.value();
    if (!takeField(binding))
        return;
    double amounts[2] = {0, 0};
    // Postage is index 0 and the goods amount index 1; the call of OrderAmountDue below takes them
    // the other way round.
    const QLineEdit *fields[2] = {m_postage, m_goodsAmount};
    // Both boxes are parsed, since takeField has checked only the one just left. On a failure here
    // the amount already taken stays held.
    for (int i = 0; i < 2; ++i) {
        if (!ParseMoneyText(fields[i]->text(), &amounts[i])) {
            // 合计应收 keeps its value.
            dialogs().error(
                QStringLiteral("“%1”不是有效的数值").arg(Text::trim(fields[i]->text())));
            return;
        }
    }
    // The figure may have cents no stored value keeps, or lie beyond the range: the amount just
    // typed is refused then, and the box takes its value back.
    const MoneyFigure due =
        OrderAmountDue(MoneyFigure::of(amounts[1]), MoneyFigure::of(amounts[0]),
                       MoneyFigure::of(ReadTypedMoney(m_order.favourableMoney).value));
    if (!due.kept()) {
        // The held value is restored along with the box; otherwise the refused amount would still
        // be saved.
        binding.value() = before;
        setShownText(binding, before);
        dialogs().error(FigureRefusal(caption, QStringLiteral("合计应收"), due));
        return;
    }
    // Set in the held row and then shown, because setShownText does not store. The lookup relies
    // on a bound line edit named suitempDBEdit6.
    m_order.TradeValue = TradeDetailMoneyText(due.value());
    setShownText(*bindingOf(findChild<QLineEdit *>(QStringLiteral("suitempDBEdit6"))),
                 m_order.TradeValue);
}

void TForm_tradedetail::SpeedButton1Click()
{
    // Without a customer record there is no row the copied values could be saved to.
    if (!m_loadedCustomer)
        return;
    // Every pair is copied, so a blank receiver field also clears the customer's field. Only the
    // held row changes; the database waits for the save.
    for (const auto &[order, customer] : tradedetail_detail::ReceiverFields)
        m_customer.*customer = Text::trim(m_order.*order);
    showHeldValues();
}

void TForm_tradedetail::SpeedButton3Click()
{
    if (!m_loadedOrder)
        return;
    // The same pairs in the other direction, from the customer to the receiver fields of the
    // order.
    for (const auto &[order, customer] : tradedetail_detail::ReceiverFields)
        m_order.*order = Text::trim(m_customer.*customer);
    showHeldValues();
}

// A copy of the held rows as they stand. Number and date fields not yet taken are missing from it,
// so suitempBitBtn3Click and hasChanges bring those in first.
TradeDetailEdits TForm_tradedetail::heldEdits() const
{
    TradeDetailEdits edits;
    edits.loadedOrder = m_loadedOrder;
    edits.order = m_order;
    edits.loadedCustomer = m_loadedCustomer;
    edits.customer = m_customer;
    return edits;
}

// Compares without disturbing the user: unlike takeField it shows no message and puts no text
// back.
bool TForm_tradedetail::hasChanges()
{
    for (const Binding &binding : std::as_const(m_bindings)) {
        if (binding.kind == TradeDetailValueKind::Text)
            continue;
        const QString shown = shownText(binding);
        if (shown == binding.value())
            continue;
        // A text the column refuses is a change the save will show the user.
        if (!TradeDetailValueProblem(binding.kind, shown).isEmpty())
            return true;
        // A valid text is stored in the held row as a side effect, so that the comparison below
        // sees it.
        binding.value() = shown;
    }
    return TradeDetailChanged(heldEdits());
}

void TForm_tradedetail::suitempBitBtn3Click()
{
    if (!takeAllFields())
        return;
    // A failure escapes to the guard, which shows it; the window stays with its changes.
    SaveTradeDetail(heldEdits(), LogWriter);
    // Reached only when the save returned without an exception.
    accept();
}

void TForm_tradedetail::suitempBitBtn2Click()
{
    reject();
}

// Escape and the window's close button end up here too, as QDialog sends both to reject, so the
// closing question covers every way of cancelling. The guard is needed because the companion's
// routine may throw.
void TForm_tradedetail::reject()
{
    if (m_profile.closingAsks)
        RunGuarded([this] { companionClose(); });
    else
        QDialog::reject();
}

void TForm_tradedetail::BitBtn1Click()
{
    // The block is built from the stored order, so edits not yet saved here do not appear in it.
    TForm_tradeCode code(this);
    code.TradeID = TradeID;
    code.exec();
}

QColor TForm_tradedetail::goodsLineTextColor(int row) const
{
    // A returned quantity of 0.4 rounds to 0 and gives the invalid colour, while 0.6 rounds to 1
    // and turns the line red. A NULL counts as 0.
    const QVariant returned = DBGrid1->records()->value(row, QStringLiteral("Count_sellback"));
    // Read as a whole number, as the returns are counted.
    return std::nearbyint(returned.toDouble()) > 0 ? QColor(Qt::red) : QColor();
}

bool TForm_tradedetail::canTakeFocus(QWidget *target) const
{
    // Visibility is judged within this window, so a field on a tab page not in front is passed
    // over.
    if (!target->isEnabled() || !target->isVisibleTo(this))
        return false;
    // In a view-only window Enter never moves the focus on to a button.
    return !(ViewOnly && qobject_cast<QPushButton *>(target));
}

bool TForm_tradedetail::eventFilter(QObject *watched, QEvent *event)
{
    using namespace tradedetail_detail;
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return QDialog::eventFilter(watched, event);
    if (isEnterKey(event)) {
        // Left to the memo, where Enter starts a new line.
        if (qobject_cast<QPlainTextEdit *>(widget))
            return false;
        // The button in focus is clicked here and the key consumed, so the dialog does not press
        // its default button as well.
        if (auto *button = qobject_cast<QPushButton *>(widget)) {
            if (button->isEnabled())
                button->click();
            return true;
        }
        // Enter walks the fields in the order of m_enterChain. The key is consumed even when there
        // is no next field or it cannot take the focus, since QDialog would otherwise press the
        // default button.
        QWidget *target = m_enterChain.next(widget);
        if (target && canTakeFocus(target))
            target->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Leaving a field is only observed: the event still goes on to the base class. The guard keeps
    // an exception of the field's routine from passing through Qt's event handling.
    if (IsFieldLeft(event))
        RunGuarded([&] { fieldLeft(widget); });
    return QDialog::eventFilter(watched, event);
}

void OpenTradeDetail(QWidget *owner, const Openers::TradeDetailRequest &request)
{
    // A default profile stands for the plain window, without a caller's own settings.
    OpenTradeDetailAs(owner, request, TradeDetailProfile());
}

void OpenTradeDetailAs(QWidget *owner, const Openers::TradeDetailRequest &request,
                       const TradeDetailProfile &profile)
{
    TForm_tradedetail window(owner, profile);
    // These have to be set before exec, whose first show reads the order by TradeID and applies
    // the stage rule by StageName.
    window.TradeID = request.tradeId;
    window.StageName = request.stageName;
    window.ViewOnly = request.viewOnly ? 1 : 0;
    // The constructor has already built the buttons, so the opener's wishes can be laid over them
    // here.
    tradedetail_detail::applyButton(window.BitBtn3, request.saveButton);
    tradedetail_detail::applyButton(window.BitBtn2, request.cancelButton);
    window.exec();
}
