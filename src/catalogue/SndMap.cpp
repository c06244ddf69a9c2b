/*
 * Maintains a table that assigns a courier and postage rates to each province, city and district,
 * and provides the window for editing it. The free functions do the database work and let
 * exceptions out; the window's handlers catch them and show the message. The tree is filled one
 * level at a time as nodes are clicked, and the depth of a node decides what it means: province,
 * city or district. Fees are displayed for districts only, while saving on a higher node
 * overwrites all rows below it. Initialising replaces the whole table with rows built from the
 * local address tables.
 */
#include "catalogue/SndMap.h"

#include "core/AppGlobals.h"
#include "core/BoxValues.h"
#include "core/TableRows.h"
#include "platform/db/Database.h"
#include "platform/dialogs/UserDialogs.h"
#include "platform/text/TextUtil.h"
#include "ui/Importprocess.h"
#include "ui/SampleFit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sndmap_detail {

// A null column becomes an empty box instead of a zero. Text that does not parse as a number is
// passed through unchanged, so a stored oddity stays visible to the user.
QString numberText(const QVariant &value)
{
    if (value.isNull())
        return {};
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? Text::generalNumber(number) : value.toString();
}

} // namespace sndmap_detail

// The table holds a row per district, so a province appears in many rows; distinct reduces them to
// one tree node.
QStringList SndMapProvinces()
{
    return FirstColumnTexts(Db::select(
        MainConnStr, QStringLiteral("select distinct Province from zt_sndMap order by Province")));
}

QStringList SndMapCities(const QString &province)
{
    return FirstColumnTexts(Db::select(
        MainConnStr, QStringLiteral("select distinct City from zt_sndMap where Province=?"),
        {province}));
}

QStringList SndMapTowns(const QString &province, const QString &city)
{
    QStringList towns = FirstColumnTexts(Db::select(
        MainConnStr,
        QStringLiteral("select distinct town from zt_sndMap where Province=? and City=?"),
        {province, city}));
    // A city without districts is stored as a row with an empty district. Removing it keeps a
    // blank node out of the tree; Qt compares null and empty strings as equal, so this catches
    // both.
    towns.removeAll(QString());
    return towns;
}

std::optional<SndMapFees> SndMapFeesOf(const QString &province, const QString &city,
                                       const QString &town)
{
    // If a district has several rows, the one with the lowest rowid counts. SaveSndMap picks its
    // row by the same rule, so what is displayed is also what gets edited.
    const Db::Rows rows =
        Db::select(MainConnStr,
                   QStringLiteral("select SndStyle, WeightFixed, FeeFixed, WeightExtra, FeeExtra "
                                  "from zt_sndMap where Province=? and City=? and town=? "
                                  "order by rowid limit 1"),
                   {province, city, town});
    if (rows.isEmpty())
        return std::nullopt;
    const QSqlRecord &row = rows.first();
    using sndmap_detail::numberText;
    return SndMapFees{row.value(0).toString(), numberText(row.value(1)), numberText(row.value(2)),
                      numberText(row.value(3)), numberText(row.value(4))};
}

int SaveSndMap(const QString &province, const QString &city, const QString &town,
               const SndMapFees &fees)
{
    // The boxes are converted while this list is built, before the transaction opens, which is why
    // a bad number leaves the table untouched. The two postage values also carry their caption
    // into the conversion.
    Db::Named values{{"style", fees.SndStyle},
                     {"wf", NumberBoxValue(fees.WeightFixed, false)},
                     {"ff", MoneyBoxValue(fees.FeeFixed, QStringLiteral("首重邮资"))},
                     {"we", NumberBoxValue(fees.WeightExtra, false)},
                     {"fe", MoneyBoxValue(fees.FeeExtra, QStringLiteral("续重价格"))},
                     {"province", province}};
    // The deepest name given sets the scope. With a district, the subquery narrows the update to a
    // single row; with only a city that has three district rows, all three are changed. The city
    // and town values are added only in branches whose text has those placeholders, so bindings
    // and statement stay in step.
    QString where;
    if (!town.isEmpty()) {
        where = QStringLiteral("rowid = (select rowid from zt_sndMap where Province=:province "
                               "and City=:city and town=:town order by rowid limit 1)");
        values.add(QStringLiteral("city"), city);
        values.add(QStringLiteral("town"), town);
    } else if (!city.isEmpty()) {
        where = QStringLiteral("Province=:province and City=:city");
        values.add(QStringLiteral("city"), city);
    } else {
        where = QStringLiteral("Province=:province");
    }
    Db::Transaction tx(MainConnStr);
    const int changed =
        Db::exec(MainConnStr,
                 QStringLiteral("update zt_sndMap set SndStyle=:style, WeightFixed=:wf, "
                                "FeeFixed=:ff, WeightExtra=:we, FeeExtra=:fe where ") +
                     where,
                 values);
    // The count is taken from the update itself; zero means no row matched the place.
    tx.commit();
    return changed;
}

void InitSndMap(const std::function<void(int)> &started, const std::function<void()> &stepped)
{
    Db::Transaction tx(MainConnStr);
    // This also discards every courier and rate, because the rows inserted below carry only the
    // three place names. The delete shares a transaction with the inserts, so the old map is not
    // given up before the new one is complete.
    Db::exec(MainConnStr, QStringLiteral("delete from zt_sndMap"));
    // The addresses are read from the local connection and the map is written to the main one; the
    // transaction covers only the latter.
    const Db::Rows cities = Db::select(
        LocalConnStr, QStringLiteral("select cityID, city, father from Adr_city order by rowid"));
    if (started)
        started(int(cities.size()));
    for (const QSqlRecord &city : cities) {
        // A city's father is the provinceID it belongs to. If no province matches, the scalar is
        // invalid and the city is still entered, with an empty province name.
        const QVariant province =
            Db::scalar(LocalConnStr,
                       QStringLiteral("select province from Adr_povince where provinceID=? "
                                      "order by rowid limit 1"),
                       {city.value(QStringLiteral("father"))});
        const QStringList towns = FirstColumnTexts(Db::select(
            LocalConnStr, QStringLiteral("select area from Adr_area where father=? order by rowid"),
            {city.value(QStringLiteral("cityID"))}));
        const QString provinceName = province.isValid() ? province.toString() : QString();
        const QString cityName = city.value(QStringLiteral("city")).toString();
        // The substitute list with one null string makes the loop run once for a city without
        // districts: three areas give three rows, none gives one. The null is turned into an empty
        // string before the insert because Qt binds a null QString as SQL NULL, which a comparison
        // with = would not match.
        for (const QString &town : towns.isEmpty() ? QStringList{QString()} : towns)
            Db::insertRow(MainConnStr, QStringLiteral("zt_sndMap"),
                          {{QStringLiteral("Province"), provinceName},
                           {QStringLiteral("City"), cityName},
                           {QStringLiteral("town"), town.isNull() ? QStringLiteral("") : town}});
        // Runs while the transaction is still open, so the last step is reported before the new
        // map is committed.
        if (stepped)
            stepped();
    }
    tx.commit();
}

void RepairSndMapGuangdong()
{
    Db::Transaction tx(MainConnStr);
    for (const QString city : {QStringLiteral("东莞市"), QStringLiteral("中山市")}) {
        // The check looks at the city name alone, whatever its province or district, so a city
        // already present is left as it is and a repeated run adds nothing.
        if (!Db::exists(MainConnStr, QStringLiteral("select 1 from zt_sndMap where City=?"),
                        {city}))
            Db::insertRow(MainConnStr, QStringLiteral("zt_sndMap"),
                          {{QStringLiteral("Province"), QStringLiteral("广东省")},
                           {QStringLiteral("City"), city}});
    }
    tx.commit();
}

TForm_SndMap::TForm_SndMap(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form_SndMap"));
    setWindowTitle(QStringLiteral("国内物流设置"));

    auto *menuBar = new QMenuBar(this);
    QMenu *system = menuBar->addMenu(QStringLiteral("系统"));
    QAction *init = system->addAction(QStringLiteral("初始化地区资料"));
    init->setObjectName(QStringLiteral("N1"));
    QAction *repair = system->addAction(QStringLiteral("广东省资料修复"));
    repair->setObjectName(QStringLiteral("N2"));
    connect(init, &QAction::triggered, this, &TForm_SndMap::N1Click);
    connect(repair, &QAction::triggered, this, &TForm_SndMap::N2Click);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy the right button's events are delivered to the tree itself and are not
    // handed on to the parent as a menu request; eventFilter uses them to select a row.
    TreeView1->setContextMenuPolicy(Qt::PreventContextMenu);
    // Tied to clicks, so moving through the tree with the arrow keys loads neither children nor
    // fees.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { TreeView1Click(); });
    // Mouse events of an item view arrive at its viewport, so a filter on the tree itself would
    // not see them.
    TreeView1->viewport()->installEventFilter(this);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    // The embedded line edit receives its own mouse events, so this filter sees presses on the
    // rest of the box, such as the arrow, and not those in the text.
    ComboBox1->installEventFilter(this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3 = new QLineEdit(this);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit4 = new QLineEdit(this);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    // The first weight's postage and the price of each further weight.
    FitToMoney(Edit2);
    FitToMoney(Edit4);
    Button1 = new QPushButton(QStringLiteral("保存"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    connect(Button1, &QPushButton::clicked, this, &TForm_SndMap::Button1Click);

    // Enter walks the boxes in order, ending on the save button.
    connect(ComboBox1->lineEdit(), &QLineEdit::returnPressed, Edit1, [this] { Edit1->setFocus(); });
    // The box receiving the focus is passed as the context object, so the connection ends if that
    // box is destroyed.
    connect(Edit1, &QLineEdit::returnPressed, Edit2, [this] { Edit2->setFocus(); });
    connect(Edit2, &QLineEdit::returnPressed, Edit3, [this] { Edit3->setFocus(); });
    connect(Edit3, &QLineEdit::returnPressed, Edit4, [this] { Edit4->setFocus(); });
    connect(Edit4, &QLineEdit::returnPressed, Button1, [this] { Button1->setFocus(); });

    // The returned layout has no parent yet; the form layout takes ownership when the row is
    // added.
    const auto withUnit = [this](QLineEdit *edit) {
        auto *row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(new QLabel(QStringLiteral("千克"), this));
        return row;
    };
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("货运公司："), ComboBox1);
    form->addRow(QStringLiteral("首重重量："), withUnit(Edit1));
    form->addRow(QStringLiteral("首重邮资："), Edit2);
    form->addRow(QStringLiteral("续重重量："), withUnit(Edit3));
    form->addRow(QStringLiteral("续重价格："), Edit4);

    auto *hint = new QGroupBox(QStringLiteral("提示："), this);
    auto *hintLayout = new QVBoxLayout(hint);
    for (const QString &line : {QStringLiteral("可以选择某个大区批量设置物流信息。"),
                                QStringLiteral("设置好后，系统将可以自动选择物流并"),
                                QStringLiteral("可根据重量计算邮资。"),
                                QStringLiteral("细致的前期工作将大大节约您的成本。")})
        hintLayout->addWidget(new QLabel(line, hint));

    auto *right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(Button1, 0, Qt::AlignRight);
    right->addWidget(hint);
    right->addStretch();

    auto *body = new QHBoxLayout;
    body->addWidget(TreeView1, 1);
    body->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    // A QDialog has no menu bar area of its own, so the layout is told to place the bar above its
    // contents.
    layout->setMenuBar(menuBar);
    layout->addLayout(body);
    resize(560, 420);
}

void TForm_SndMap::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // There is no first-show guard, so each show event rebuilds the tree from the table and drops
    // the loaded levels and visited marks.
    FormShow();
}

bool TForm_SndMap::eventFilter(QObject *watched, QEvent *event)
{
    // The style list is read at the first drop-down.
    if (watched == ComboBox1 && event->type() == QEvent::MouseButtonPress &&
        ComboBox1->count() == 0)
        fillStyles();
    // A right click selects the row under the mouse.
    if (watched == TreeView1->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The cast is valid because the condition above has already established a mouse press.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton) {
            if (QTreeWidgetItem *item = TreeView1->itemAt(mouse->position().toPoint()))
                TreeView1->setCurrentItem(item);
        }
    }
    // Neither branch swallows the press, so the drop-down still opens, now with its entries, and
    // the tree still handles its click.
    return QDialog::eventFilter(watched, event);
}

void TForm_SndMap::fillStyles()
{
    try {
        const Db::Rows styles =
            Db::select(MainConnStr, QStringLiteral("select Style from zt_SndStyle"));
        // Adding the first entry to an empty combo box makes it current and replaces the edit
        // text, so the text is saved here. Afterwards the index is reset first and the text
        // restored second, because resetting the index clears the edit field. If the query fails
        // or finds nothing, the box stays empty and the next press tries again.
        const QString typed = ComboBox1->currentText();
        for (const QSqlRecord &style : styles)
            ComboBox1->addItem(style.value(0).toString());
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setEditText(typed);
    } catch (const std::exception &error) {
        dialogs().error(QString::fromUtf8(error.what()));
    }
}

void TForm_SndMap::FormShow()
{
    try {
        // Clearing deletes the old nodes with all their children. Only provinces are read here;
        // lower levels wait for TreeView1Click.
        TreeView1->clear();
        for (const QString &province : SndMapProvinces())
            TreeView1->addTopLevelItem(new QTreeWidgetItem(QStringList{province}));
    } catch (const std::exception &error) {
        dialogs().error(QString::fromUtf8(error.what()));
    }
}

void TForm_SndMap::clearValues()
{
    // Only the text is cleared; the entries loaded by fillStyles remain in the list.
    ComboBox1->setEditText(QString());
    for (QLineEdit *edit : {Edit1, Edit2, Edit3, Edit4})
        edit->clear();
}

void TForm_SndMap::TreeView1Click()
{
    QTreeWidgetItem *node = TreeView1->currentItem();
    if (!node)
        return;
    // The boxes are emptied before the level is known, so a province, a city or a district without
    // a row does not keep showing the fees of the node clicked before.
    clearValues();
    node->setData(0, Qt::UserRole, true); // visited
    node->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
    try {
        QTreeWidgetItem *parent = node->parent();
        if (!parent) {
            // Children are read once and then kept. A node whose query returned nothing still has
            // no children, so it is queried again at the next click.
            if (node->childCount() == 0) {
                for (const QString &city : SndMapCities(node->text(0)))
                    node->addChild(new QTreeWidgetItem(QStringList{city}));
            }
        } else if (!parent->parent()) {
            // At the second level the parent supplies the province, which is needed because a city
            // is looked up by both names.
            if (node->childCount() == 0) {
                for (const QString &town : SndMapTowns(parent->text(0), node->text(0)))
                    node->addChild(new QTreeWidgetItem(QStringList{town}));
            }
        } else if (const auto fees =
                       SndMapFeesOf(parent->parent()->text(0), parent->text(0), node->text(0))) {
            // Reached only at the third level and only when a row was found.
            ComboBox1->setEditText(fees->SndStyle);
            Edit1->setText(fees->WeightFixed);
            Edit2->setText(fees->FeeFixed);
            Edit3->setText(fees->WeightExtra);
            Edit4->setText(fees->FeeExtra);
        }
        // Expanding comes last because the children have to exist before there is anything to
        // open.
        node->setExpanded(true);
    } catch (const std::exception &error) {
        dialogs().error(QString::fromUtf8(error.what()));
    }
}

void TForm_SndMap::Button1Click()
{
    QTreeWidgetItem *node = TreeView1->currentItem();
    if (!node) {
        dialogs().info(QStringLiteral("请选择要设置的地区！"));
        return;
    }
    // The names are taken from the node's depth, and those below it stay empty. For a city node
    // the province and city are set and the town is empty, which SaveSndMap reads as the whole
    // city.
    QString province, city, town;
    if (!node->parent()) {
        province = node->text(0);
    } else if (!node->parent()->parent()) {
        province = node->parent()->text(0);
        city = node->text(0);
    } else {
        province = node->parent()->parent()->text(0);
        city = node->parent()->text(0);
        town = node->text(0);
    }
    // An empty town means more than one row may be overwritten, so the user is asked first. A
    // single district is saved without a question.
    if (town.isEmpty() &&
        !dialogs().confirm(QStringLiteral("确定要批量修改‘%1’的物流信息吗？").arg(node->text(0))))
        return;
    try {
        // The braces fill SndMapFees by position, so the boxes must stay in the order of its
        // fields: courier, first weight, first postage, further weight, further price. On an error
        // the boxes keep their text for correction.
        SaveSndMap(
            province, city, town,
            {ComboBox1->currentText(), Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text()});
    } catch (const std::exception &error) {
        dialogs().error(QString::fromUtf8(error.what()));
    }
}

void TForm_SndMap::N1Click()
{
    if (!dialogs().confirm(QStringLiteral("初始化将清空所有物流相关设置，确认吗？")))
        return;
    try {
        // The callbacks capture this local window by reference. That works because InitSndMap
        // calls them before it returns and does not keep them.
        TForm_Importprocess progress(this);
        InitSndMap(
            [&progress](int cities) {
                // The range is set from the number of cities before the window appears, so each
                // step stands for one city.
                progress.ProgressBar1->setRange(0, cities);
                progress.show();
            },
            [&progress] { progress.step(); });
    } catch (const std::exception &error) {
        dialogs().error(QString::fromUtf8(error.what()));
    }
    // Runs after success and failure alike, so the tree shows what the table now holds.
    FormShow();
}

void TForm_SndMap::N2Click()
{
    try {
        RepairSndMapGuangdong();
    } catch (const std::exception &error) {
        dialogs().error(QString::fromUtf8(error.what()));
        // Leaves here so that the completion message appears only when the repair went through.
        return;
    }
    dialogs().info(QStringLiteral("修复完毕"));
}
