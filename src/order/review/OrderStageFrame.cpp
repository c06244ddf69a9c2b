// The order-stage frame: its controls and their layout.

#include "order/review/OrderStageFrame.h"

#include "order/review/OrderGoodsList.h"
#include "order/review/SoldItemsWebTab.h"
#include "ui/DialogParts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orderstageframe_detail {

// An editable drop-down box named `name` whose typed text adds no item to its list.
QComboBox *newTypingBox(const char *name, QWidget *owner)
{
    // The box belongs to `owner`, and its object name is the one style sheets and findChild see.
    auto *box = new QComboBox(owner);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    // By Qt's default, Enter would append the typed text to the list, and positions in the kind
    // list are stored and looked up as numbers.
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

// A splitter of two panes, `first` before `second`; the pane numbered `growing` takes the room
// the window gains.
QSplitter *newSplitter(Qt::Orientation orientation, const FrameSplitter &spec, QWidget *first,
                       QWidget *second, int growing, QWidget *owner)
{
    // The splitter belongs to `owner`; adding the panes makes them its children, whatever parent
    // they were created with.
    auto *splitter = new QSplitter(orientation, owner);
    if (spec.name)
        splitter->setObjectName(QString::fromLatin1(spec.name));
    splitter->addWidget(first);
    splitter->addWidget(second);
    // With `growing` 0 the factors are 1 and 0: a window 100 pixels larger gives them to the first
    // pane and the second keeps its size.
    splitter->setStretchFactor(0, growing == 0 ? 1 : 0);
    splitter->setStretchFactor(1, growing == 1 ? 1 : 0);
    // The sizes come after both panes, because setSizes works on the panes already in the
    // splitter. Qt takes them as proportions when their sum differs from the room there is.
    splitter->setSizes(spec.sizes);
    return splitter;
}

// A tab page named `name` with a layout of its own, filled by `content` when there is one.
QWidget *newTabPage(const char *name, QWidget *content, QWidget *owner)
{
    auto *page = new QWidget(owner);
    page->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without content the page keeps its empty layout, which can be filled later.
    if (content)
        layout->addWidget(content);
    return page;
}

// A null name leaves the widget without an object name, so optional names of the spec can be
// passed on as they are.
void setName(QWidget *widget, const char *name)
{
    if (name)
        widget->setObjectName(QString::fromLatin1(name));
}

} // namespace orderstageframe_detail

// The spec is copied into m_spec before the body runs, since the build steps read it from there.
// They also have to run before the splitters are made: buildUpper creates m_upper and buildLower
// creates m_lowerPanel, the two panes of Splitter1.
OrderStageFrame::OrderStageFrame(const OrderStageFrameSpec &spec, QWidget *owner)
    : QWidget(owner)
    , m_spec(spec)
{
    setWindowTitle(spec.caption);
    resize(spec.size);
    buildBar();
    buildTree();
    buildUpper();
    buildLower();

    using orderstageframe_detail::newSplitter;
    // Pane 0 grows, so extra window height goes to the order list and the tabs keep theirs.
    Splitter1 = newSplitter(Qt::Vertical, spec.list, m_upper, m_lowerPanel, 0, this);
    auto *centre = new QWidget(this);
    m_centreLayout = new QHBoxLayout(centre);
    m_centreLayout->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 lets the list and tabs take the spare width; a panel that setSidePanel adds later
    // has stretch 0 and stands to their right at its own width.
    m_centreLayout->addWidget(Splitter1, 1);
    m_treeSplitter = newSplitter(Qt::Horizontal, spec.tree, TreeView1, centre, 1, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // With a fixed height the bar is a widget that already owns m_barLayout, so that widget is
    // added. At 0 the layout has no parent yet and the frame's layout takes it over.
    if (spec.barHeight > 0)
        layout->addWidget(m_barLayout->parentWidget());
    else
        layout->addLayout(m_barLayout);
    layout->addWidget(m_treeSplitter, 1);

    // Both menus start empty; they must exist before connectParts, which ties them to the right
    // click on the two lists.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // This comes last because it dereferences the controls built above, and so that signals sent
    // while building, such as the tab change at the first addTab, reach no handler.
    connectParts();
}

// The controls hang below the frame in Qt's parent tree and are deleted with it.
OrderStageFrame::~OrderStageFrame() = default;

// The bar's controls are created with the parent they will end up in: a widget of fixed height
// when the spec gives one, else the frame itself.
void OrderStageFrame::buildBar()
{
    using orderstageframe_detail::newTypingBox;
    QWidget *owner = this;
    if (m_spec.barHeight > 0) {
        owner = new QWidget(this);
        owner->setFixedHeight(m_spec.barHeight);
    }
    ComboBox1 = newTypingBox("ComboBox1", owner);
    // An editable box gets a completer from Qt; without this, typing the start of a kind would be
    // completed to that kind.
    if (!m_spec.kindCompleter)
        ComboBox1->setCompleter(nullptr);
    ComboBox1->setMaxVisibleItems(m_spec.kindVisibleItems);
    ComboBox1->setToolTip(m_spec.kindHint);
    // Adding to an empty box makes its first item current, so the first kind shows here until
    // kindText or the remembered kind replaces it.
    ComboBox1->addItems(m_spec.searchKinds);
    if (!m_spec.kindText.isEmpty())
        ComboBox1->setEditText(m_spec.kindText);
    ComboBox1->setMinimumWidth(m_spec.kindWidth);
    Edit_Find = newTypingBox("Edit_Find", owner);
    if (!m_spec.findCompleter)
        Edit_Find->setCompleter(nullptr);
    if (m_spec.findVisibleItems > 0)
        Edit_Find->setMaxVisibleItems(m_spec.findVisibleItems);
    Edit_Find->setMinimumWidth(m_spec.findWidth);
    m_queryButton = NewNamedButton(QStringLiteral("查询"), m_spec.queryName, owner);
    Label7 = NewLinkButton(QStringLiteral("刷新"), "Label7", owner);
    m_tickAllLink = NewLinkButton(QStringLiteral("全选"), m_spec.tickAllName, owner);
    m_invertLink = NewLinkButton(QStringLiteral("反选"), m_spec.invertName, owner);

    // Giving the frame itself as parent would install this row as the frame's own layout, and the
    // vertical layout the constructor makes later would then be refused.
    m_barLayout = owner == this ? new QHBoxLayout : new QHBoxLayout(owner);
    if (owner != this)
        m_barLayout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : std::initializer_list<QWidget *>{ComboBox1, Edit_Find, m_queryButton,
                                                            Label7, m_tickAllLink, m_invertLink})
        m_barLayout->addWidget(widget);
    // The stretch pushes the controls to the left; anything added through barLayout() afterwards
    // stands at the right end.
    m_barLayout->addStretch();
}

void OrderStageFrame::buildTree()
{
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    // Without this a double click or the edit key could open an editor on a caption, and captions
    // decide what a click on a node does.
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void OrderStageFrame::buildUpper()
{
    // The list and the strip come first, because they are put into m_upperLayout further down.
    ListView2 = new OrderList(m_spec.profile, this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    buildInfoStrip();

    suiComboBox1 = orderstageframe_detail::newTypingBox("suiComboBox1", this);
    suiComboBox1->setMinimumWidth(120);
    // The mark row has two shapes: a named panel that owns the row, or a bare layout placed
    // straight into the upper pane. m_markPanel stays null in the second case, which decides how
    // the row is added below.
    QWidget *markOwner = this;
    if (m_spec.markPanelName) {
        m_markPanel = new QWidget(this);
        m_markPanel->setObjectName(QString::fromLatin1(m_spec.markPanelName));
        markOwner = m_markPanel;
        suiComboBox1->setParent(m_markPanel);
        m_markRow = new QHBoxLayout(m_markPanel);
        m_markRow->setContentsMargins(2, 2, 2, 2);
    } else {
        m_markRow = new QHBoxLayout;
    }
    m_markRow->addWidget(new QLabel(QStringLiteral("标记："), markOwner));
    m_markRow->addWidget(suiComboBox1);

    m_upper = new QWidget(this);
    m_upperLayout = new QVBoxLayout(m_upper);
    m_upperLayout->setContentsMargins(0, 0, 0, 0);
    // 0 is a real spacing, so just a negative value keeps the style's own.
    if (m_spec.listSpacing >= 0)
        m_upperLayout->setSpacing(m_spec.listSpacing);
    // The list takes the spare height; the strip and the mark row under it have stretch 0.
    m_upperLayout->addWidget(ListView2, 1);
    m_upperLayout->addWidget(m_infoPanel);
    if (m_markPanel)
        m_upperLayout->addWidget(m_markPanel);
    else
        m_upperLayout->addLayout(m_markRow);
}

void OrderStageFrame::buildInfoStrip()
{
    m_infoPanel = new QWidget(this);
    // The leading space separates the rule from the selector put before it: a panel named `strip`
    // gets "QWidget#strip { background: rgb(255, 255, 225); }", which matches that panel and not
    // the boxes in it.
    const QString colour = QStringLiteral(" { background: rgb(255, 255, 225); }");
    if (m_spec.infoPanelName) {
        const QString name = QString::fromLatin1(m_spec.infoPanelName);
        m_infoPanel->setObjectName(name);
        m_infoPanel->setStyleSheet(QStringLiteral("QWidget#") + name + colour);
    } else {
        // The boxes of the strip take its colour too.
        m_infoPanel->setStyleSheet(QStringLiteral("QWidget") + colour);
    }
    auto *row = new QHBoxLayout(m_infoPanel);
    row->setContentsMargins(2, m_spec.infoMargin, 2, m_spec.infoMargin);
    // The two member arrays have four slots, so a fifth box of the spec would not be shown. With
    // two boxes, slots 2 and 3 stay null, and users of the arrays have to test for that.
    for (int i = 0; i < m_spec.infoBoxes.size() && i < 4; ++i) {
        const OrderInfoBox &box = m_spec.infoBoxes.at(i);
        auto *caption = new QLabel(box.caption, m_infoPanel);
        if (box.alert)
            caption->setStyleSheet(QStringLiteral("background: red;"));
        row->addWidget(caption);
        m_infoBoxes[i] = new QLineEdit(m_infoPanel);
        m_infoBoxes[i]->setObjectName(QString::fromLatin1(box.name));
        m_infoBoxes[i]->setReadOnly(m_spec.infoReadOnly);
        // Stretch divides the row: boxes with 1 and 3 share the spare width one to three, while
        // captions and copy buttons keep their own width.
        row->addWidget(m_infoBoxes[i], box.stretch);
        // A box without a copy button leaves its slot in m_copyButtons null.
        if (!box.copyName)
            continue;
        m_copyButtons[i] = NewFlatButton(QStringLiteral("<<复制"), box.copyName, m_infoPanel);
        row->addWidget(m_copyButtons[i]);
    }
}

void OrderStageFrame::buildLower()
{
    using namespace orderstageframe_detail;
    ListView1 = new OrderGoodsList(m_spec.profile, this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    buildRemarksPane();
    // buildRemarksPane has to run first, as it creates m_remarksPanel. Pane 0 grows, so extra
    // width goes to the goods lines.
    Splitter2 = newSplitter(Qt::Horizontal, m_spec.goods, ListView1, m_remarksPanel, 0, this);

    TabSheet1 = newTabPage("TabSheet1", Splitter2, this);
    TabSheet2 = newTabPage("TabSheet2", nullptr, this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->addTab(TabSheet1, QStringLiteral("货品"));
    PageControl1->addTab(TabSheet2, m_spec.secondTab);
    if (m_spec.webTab) {
        // The engine starts when the tab is first shown, so the list comes up at once.
        m_webTab = new SoldItemsWebTab(TabSheet2);
        // CppWebBrowser1 stays null until the tab reports its start, so code using it has to test
        // it first.
        connect(m_webTab, &SoldItemsWebTab::started, this,
                [this] { CppWebBrowser1 = m_webTab->browser(); });
    }

    // The tabs over what stands under them, with no room between.
    m_lowerPanel = new QWidget(this);
    setName(m_lowerPanel, m_spec.lowerPanelName);
    auto *layout = new QVBoxLayout(m_lowerPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The tabs take the spare height; what setFoot adds to this same layout later comes under them
    // at its own height.
    layout->addWidget(PageControl1, 1);
}

void OrderStageFrame::buildRemarksPane()
{
    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // What the user types into an editable box is never stored; a read-only one keeps its lines.
    Memo1->setReadOnly(!m_spec.remarksEditable);
    // Lines that are not wrapped stay as stored and scroll sideways.
    if (!m_spec.remarksEditable)
        Memo1->setLineWrapMode(QTextEdit::NoWrap);
    m_moreButton = NewFlatButton(QStringLiteral("补充>>"), m_spec.moreName, this);
    m_moreButton->setEnabled(false); // until its operation is bound
    m_enlargeButton = NewFlatButton(QStringLiteral("放大>>"), m_spec.enlargeName, this);
    m_remarksPanel = new QWidget(this);
    orderstageframe_detail::setName(m_remarksPanel, m_spec.remarksPanelName);
    auto *layout = new QVBoxLayout(m_remarksPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1, 1);
    // The row is kept as a member so that a window can add buttons after these two through
    // remarkButtons().
    m_remarkButtons = new QHBoxLayout;
    m_remarkButtons->addWidget(m_moreButton);
    m_remarkButtons->addWidget(m_enlargeButton);
    layout->addLayout(m_remarkButtons);
}

// The layout moves the panel into the frame's widget tree, which then owns it. A second call would
// add another column beside the first.
void OrderStageFrame::setSidePanel(QWidget *panel)
{
    m_centreLayout->addWidget(panel);
}

// Works on the layout made in buildLower, with stretch 0; the foot becomes a child of
// m_lowerPanel.
void OrderStageFrame::setFoot(QWidget *foot)
{
    m_lowerPanel->layout()->addWidget(foot);
}

// m_panels receives the panel labels that setStatusText and statusPanelText use. The bar is not
// placed here; the caller hands it to setFoot.
QStatusBar *OrderStageFrame::newStatusBar(const QList<int> &widths, int stretching)
{
    return NewPanelStatusBar(widths, stretching, m_panels, this);
}

// A panel that does not exist is ignored, so showListCount can run in a window without a status
// bar. With two panels, 0 and 1 are written and 2 does nothing.
void OrderStageFrame::setStatusText(int panel, const QString &text)
{
    if (panel >= 0 && panel < m_panels.size())
        m_panels.at(panel)->setText(text);
}

// Answers empty for a number outside the panels, the same range setStatusText accepts.
QString OrderStageFrame::statusPanelText(int panel) const
{
    return panel >= 0 && panel < m_panels.size() ? m_panels.at(panel)->text() : QString();
}

// An item appends itself to the parent it is constructed with, which then owns it. The entry {"A",
// {"x", "y"}} becomes a top-level A with x and y below it; nodes already in the tree stay.
void AddTreeNodes(QTreeWidget *tree, const QList<QPair<QString, QStringList>> &nodes)
{
    for (const auto &[caption, children] : nodes) {
        auto *node = new QTreeWidgetItem(tree, {caption});
        for (const QString &child : children)
            new QTreeWidgetItem(node, {child});
    }
}

// Goes by the selection and not by Qt's current item, which can exist while nothing is selected.
QTreeWidgetItem *SelectedTreeNode(const QTreeWidget *tree)
{
    const QList<QTreeWidgetItem *> selected = tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}
