/*
 * Picks one customer from a paged list. The class tree and the search box each turn the user's
 * choice into a condition and load the first page with it, so the latest one replaces the other
 * instead of narrowing it. m_list names the table and columns, PageBar loads its pages into the
 * grid, and a double-click or Enter copies the current row into the Sel members before the dialog
 * closes.
 */
#include "catalogue/SelCustomer.h"

#include "core/AppGlobals.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "ui/Guarded.h"
#include "ui/PagedListBar.h"
#include "ui/RecordGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlRecord>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace selcustomer_detail {

// DBGrid1DblClick() reads its values by these names. A column dropped here would make
// QSqlRecord::value() return an invalid value, and the matching Sel member would silently become
// empty, false or 0.
const QString FieldList = QStringLiteral(
    "RecID,customerID,Name,City,Adr,Zip,Tel,eMail,QQ,cellphone,RegTime,Class,memberGrade,"
    "memberID,score,preDeposit,province,Area,Remark,HintRemark,blacklist");

// The kind is stored on the tree node so that a click is not judged by its caption: a class that
// happens to be named like one of the two fixed nodes is still filtered as a class.
enum NodeKind { AllNode, UnclassifiedNode, ClassNode };
// Qt leaves the roles from Qt::UserRole upwards to the application, so this does not collide with
// the item's text.
constexpr int NodeKindRole = Qt::UserRole + 1;

} // namespace selcustomer_detail

// The pinyin column is searched although FieldList does not load it, so a row can match without
// showing the text that was typed.
BoundSql CustomerSearchCondition(const QString &text)
{
    // The customers' text index holds these columns: a longer text is found through it.
    return TextSearchCondition(QStringLiteral("zt_Customer"),
                               {QStringLiteral("customerID"), QStringLiteral("Name"),
                                QStringLiteral("py"), QStringLiteral("Tel"),
                                QStringLiteral("eMail"), QStringLiteral("memberID"),
                                QStringLiteral("cellphone"), QStringLiteral("QQ")},
                               text);
}

TForm_selCustomer::TForm_selCustomer(QWidget *owner)
    : QDialog(owner)
    , m_list(QStringLiteral("zt_Customer"), selcustomer_detail::FieldList)
{
    setObjectName(QStringLiteral("Form_selCustomer"));
    setWindowTitle(QStringLiteral("选择客户"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setMinimumWidth(150);
    resize(733, 488);
    buildUi();
}

void TForm_selCustomer::buildUi()
{
    auto *classHeading = new QLabel(QStringLiteral("客户类别"), this);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette info = TreeView1->palette();
    info.setColor(QPalette::Base, info.color(QPalette::ToolTipBase));
    TreeView1->setPalette(info);
    auto *left = new QVBoxLayout;
    left->addWidget(classHeading);
    left->addWidget(TreeView1, 1);
    auto *leftPanel = new QWidget(this);
    leftPanel->setLayout(left);
    leftPanel->setFixedWidth(153);
    left->setContentsMargins(0, 0, 0, 0);

    auto *searchLabel = new QLabel(QStringLiteral("请输入客户信息查询："), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    searchLabel->setBuddy(Edit1);
    auto *hint = new QLabel(QStringLiteral("<<回车确认查询"), this);
    QPalette grey = hint->palette();
    grey.setColor(QPalette::WindowText, Qt::gray);
    hint->setPalette(grey);
    auto *searchBar = new QHBoxLayout;
    searchBar->addWidget(searchLabel);
    searchBar->addWidget(Edit1, 1);
    searchBar->addWidget(hint);

    DBGrid1 = new RecordGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->useLayout(QStringLiteral("选择客户"), m_list.fieldNames());
    DBGrid1->setWheelMovesRow(true);
    DBGrid1->setTitleSort(RecordGrid::TitleSort::ByField);
    // The bar keeps a pointer to m_list, which is ready by now because the constructor's
    // initializer list builds it before buildUi() runs.
    PageBar = new PagedListBar(&m_list, DBGrid1, this);
    PageBar->setObjectName(QStringLiteral("PageBar"));

    auto *right = new QVBoxLayout;
    right->addLayout(searchBar);
    right->addWidget(DBGrid1, 1);
    right->addWidget(PageBar);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(leftPanel);
    layout->addLayout(right, 1);

    connect(Edit1, &QLineEdit::textChanged, this, Guarded(this, &TForm_selCustomer::Edit1Change));
    // The list has already been filtered as the text changed, so Enter just moves the focus to the
    // grid, where a second Enter picks the current row.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { DBGrid1->setFocus(); });
    // itemClicked also fires for the node that is already current, so a class can be clicked again
    // to bring its customers back after a search. Moving through the tree by keyboard does not
    // filter.
    connect(TreeView1, &QTreeWidget::itemClicked, this,
            Guarded(this, &TForm_selCustomer::TreeView1Click));
    connect(DBGrid1, &RecordGrid::gridDoubleClicked, this,
            Guarded(this, &TForm_selCustomer::DBGrid1DblClick));
    connect(DBGrid1, &RecordGrid::enterPressed, this,
            Guarded(this, &TForm_selCustomer::DBGrid1DblClick));
}

void TForm_selCustomer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    runOnFirstShow(m_shown, [this] { FormShow(); });
}

void TForm_selCustomer::FormShow()
{
    using namespace selcustomer_detail;
    PageBar->loadFirstPage(BoundSql());

    TreeView1->clear();
    auto *all = new QTreeWidgetItem(TreeView1, {QStringLiteral("全部")});
    all->setData(0, NodeKindRole, AllNode);
    // The query gives no order, so the classes appear as the database returns them. The node for
    // customers without a class is added after the loop and so stands last.
    for (const QSqlRecord &row :
         Db::select(MainConnStr, QStringLiteral("SELECT Class FROM zt_CustomerClass"))) {
        auto *node = new QTreeWidgetItem(all, {row.value(0).toString()});
        node->setData(0, NodeKindRole, ClassNode);
    }
    auto *none = new QTreeWidgetItem(all, {QStringLiteral("未分类")});
    none->setData(0, NodeKindRole, UnclassifiedNode);
    TreeView1->expandAll();

    Edit1->setFocus();
}

void TForm_selCustomer::Edit1Change()
{
    // This runs on each change of the text and starts from the first page again, since a page
    // number of the former result means nothing in the new one.
    PageBar->loadFirstPage(CustomerSearchCondition(Edit1->text()));
}

void TForm_selCustomer::TreeView1Click()
{
    using namespace selcustomer_detail;
    const QTreeWidgetItem *node = TreeView1->currentItem();
    if (!node)
        return;
    // A node without the role would read as 0, which is AllNode, so a new kind of node must have
    // its role set.
    switch (node->data(0, NodeKindRole).toInt()) {
    case AllNode:
        PageBar->loadFirstPage(BoundSql());
        break;
    case UnclassifiedNode:
        PageBar->loadFirstPage(NoClassCondition(QStringLiteral("Class")));
        break;
    default:
        // The caption of a class node is the Class value itself, so changing how it is displayed,
        // such as adding a count, would break this filter.
        PageBar->loadFirstPage(EqualsCondition(QStringLiteral("Class"), node->text(0)));
        break;
    }
}

void TForm_selCustomer::DBGrid1DblClick()
{
    const QSqlRecord customer = DBGrid1->currentRecord();
    // With no current row the dialog still closes as accepted and SelCustomerID stays empty, so
    // the opener has to check that member and not just the result of exec().
    if (!customer.isEmpty()) {
        // The blacklist mark warns but does not stop the pick. A NULL in the column converts to 0
        // and gives no message.
        if (customer.value("blacklist").toInt() != 0)
            dialogs().message(QStringLiteral("该客户是黑名单客户，请注意！"));
        SelCustomerID = customer.value("customerID").toString();
        SelCustomerName = customer.value("Name").toString();
        SelProvince = customer.value("province").toString();
        SelCity = customer.value("City").toString();
        SelArea = customer.value("Area").toString();
        SelAdr = customer.value("Adr").toString();
        SelZip = customer.value("Zip").toString();
        SelTel = customer.value("Tel").toString();
        SelCellphone = customer.value("cellphone").toString();
        SelEmail = customer.value("eMail").toString();
        SelQQ = customer.value("QQ").toString();
        SelCustomerClass = customer.value("Class").toString();
        SelMemberGrade = customer.value("memberGrade").toString();
        SelMemberID = customer.value("memberID").toString();
        SelRemark = customer.value("Remark").toString();
        // A NULL or 0 in the column becomes false, and other numbers become true.
        SelHintRemark = customer.value("HintRemark").toInt() != 0;
        SelPreDeposit = Db::ToCurrency(customer.value("preDeposit").toDouble());
    }
    accept();
}
