#pragma once

#include "core/DataHelpers.h"
#include "order/review/OrderList.h"

#include <QHash>
#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

class EmbeddedBrowser;
class OrderGoodsList;
class SoldItemsWebTab;
class QAbstractButton;
class QAction;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

// One splitter of the frame: its object name (none: unnamed), its design sizes and the MyStyle
// key under which the size of its remembered pane is kept (empty: not remembered). The tree
// splitter remembers its first pane, the others their second.
struct FrameSplitter
{
    const char *name = nullptr;
    QList<int> sizes;
    QString key;
};

// A box of the current-order strip under the list: its caption, its name, its share of the
// strip's width and its "<<复制" button (none without a name); an alert caption stands on red.
struct OrderInfoBox
{
    QString caption;
    const char *name = nullptr;
    int stretch = 1;
    const char *copyName = nullptr;
    bool alert = false;
};

// What sets the frames of the three windows apart, as data.
struct OrderStageFrameSpec
{
    OrderStageFrameSpec(OrderListProfile profile, const QString &caption, QSize size)
        : profile(profile)
        , caption(caption)
        , size(size)
    {}

    OrderListProfile profile;
    QString caption; // the window's title
    QSize size;      // its design size

    // The search bar: the kind box with its kinds, the remembered kind (MyStyle key, default)
    // and its looks; the find box; the names of 查询 and of the links 全选 and 反选.
    QStringList searchKinds;
    QString kindKey;
    int defaultKind = 4;
    QString kindHint;
    QString kindText; // the kind box's own text before the remembered kind is put back
    int kindWidth = 140;
    int kindVisibleItems = 20;
    bool kindCompleter = false;
    int findWidth = 160;
    int findVisibleItems = 0; // 0: Qt's own
    bool findCompleter = false;
    const char *queryName = "BitBtn7";
    const char *tickAllName = "Label6";
    const char *invertName = "Label8";
    int barHeight = 0; // a bar of that height; 0: a row as high as its controls

    // A click anywhere on the filter tree counts (the node selected after it is taken), else
    // only a click on a node.
    bool treeClicksBesideNodes = true;

    // The splitters: the tree beside the rest, the list over the tabs, the goods lines beside
    // the remarks.
    FrameSplitter tree;
    FrameSplitter list;
    FrameSplitter goods;
    int listSpacing = -1; // between the list and the rows under it; -1: the style's

    // The current-order strip (up to four boxes) and the mark row under the list, each in a
    // panel of its own when named (only a named strip panel takes the strip's colour itself).
    QList<OrderInfoBox> infoBoxes;
    const char *infoPanelName = nullptr;
    int infoMargin = 2; // above and below the boxes
    bool infoReadOnly = false;
    const char *markPanelName = nullptr;
    // A mark is stored at each change of the box's text (typing included), else only when
    // picked from the list.
    bool markStoredAsTyped = true;

    // The remarks pane: the names of 补充>> and 放大>>, of its panel, whether the user may type
    // into it (nothing typed is stored; it then wraps its lines) and how it is coloured.
    const char *moreName = "SpeedButton7";
    const char *enlargeName = "SpeedButton22";
    const char *remarksPanelName = nullptr;
    bool remarksEditable = false;
    QList<ColourRun> (*remarkRuns)(const QString &text, const QString &buyerMessage) = nullptr;

    // The tabs under the list: "货品" and the second one, the web tab (订单检视) unless named
    // otherwise; the name of the panel of the tabs and what stands under them.
    QString secondTab = QStringLiteral("订单检视");
    bool webTab = true;
    const char *lowerPanelName = nullptr;
};

// The frame of the order windows of the review, search and shipping stages: the search bar,
// the filter tree, the order list (ListView2) with the current-order strip and the mark row under
// it, the tabs with the goods lines (ListView1), the remarks pane and the web or log tab, the
// three splitters with their remembered sizes, the status bar or the page bar, the two context
// menus, and the first-show sequence. Its controls keep the names the windows know them by; a
// window is the frame plus its own buttons, menus and handlers, and names the frame's controls
// whose names differ from window to window by references to the frame's slots.
//
// The frame binds what every window does the same way: 全选 and 反选, the "<<复制" buttons,
// 放大>>, the tab change, the mark box, a double click on a goods line, the splitter memory and
// the right-click menus. It calls the window for 刷新, 查询, a change of the search kind, a click
// on the tree and the first list of the stage.
class OrderStageFrame : public QWidget
{
    Q_OBJECT

public:
    explicit OrderStageFrame(const OrderStageFrameSpec &spec, QWidget *owner = nullptr);
    ~OrderStageFrame() override;

    const OrderStageFrameSpec &frameSpec() const { return m_spec; }

    // Remark and buyer's message of the current order as last read ("补充>>" extends the
    // remark).
    QString RemarkText;
    QString CustomerNeedsText;

    QComboBox *ComboBox1 = nullptr; // search kind
    QComboBox *Edit_Find = nullptr;
    QToolButton *Label7 = nullptr; // 刷新
    QTreeWidget *TreeView1 = nullptr;
    OrderList *ListView2 = nullptr;
    QComboBox *suiComboBox1 = nullptr; // 标记
    QSplitter *Splitter1 = nullptr;    // above the tabs
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr; // 货品
    QWidget *TabSheet2 = nullptr;
    QSplitter *Splitter2 = nullptr; // left of the remarks
    OrderGoodsList *ListView1 = nullptr;
    QTextEdit *Memo1 = nullptr;
    QMenu *PopupMenu1 = nullptr; // of the order list
    QMenu *PopupMenu2 = nullptr; // of the goods list
    // The browser of the web tab; null without a web tab, until the web tab was first shown,
    // or where the program has no browser engine.
    EmbeddedBrowser *CppWebBrowser1 = nullptr;

    // The texts of the status panels.
    virtual QString statusPanelText(int panel) const;
    // What the remarks box holds, as it was set.
    const QString &remarkBoxText() const { return m_remarkBoxText; }

    // --- operations of the buttons and menu entries

    // Switches on the button or menu entry of an operation that has been built: a click runs
    // `run` through a guard. Binding again replaces the operation.
    void bindOperation(QAbstractButton *button, std::function<void()> run);
    void bindOperation(QAction *action, std::function<void()> run);
    // The same for a control that is either.
    void bindOperation(QObject *control, std::function<void()> run);
    bool isBound(const QObject *control) const { return m_operations.contains(control); }
    // Runs the operation bound to `control` as its click would; false when none is bound.
    bool runOperation(const QObject *control);

    // --- what the windows share

    // The ticked rows from the last to the first; the rows an action on several orders
    // handles: the ticked ones from the last to the first, else the current one, else none.
    QList<int> tickedRowsLastFirst() const;
    QList<int> actionRows() const;

    // Reloads the tab on show for the current order: the goods lines, or the second tab.
    void PageControl1Change();
    // The goods lines of the current order.
    void LoadGoodsLines();
    // Reads the order marks into the list and the mark box.
    void LoadTradeMarks();
    // Sets the remarks box's text, in the window-text colour; colours it for the buyer's
    // message by the window's rule.
    void setRemarkBox(const QString &text);
    void ColourRemarkBox(const QString &buyerMessage);
    // The remarks box for the current order: the buyer's message and RemarkText, coloured;
    // or empty, with both texts, while the order is read.
    void showRemarks();
    void clearRemarks();
    // Empties the panes of the current order: goods lines, remarks and the current-order strip
    // (and what else a window shows of it).
    virtual void clearOrderPanes();
    // "补充>>": asks for a remark (nothing for no current order, a cancel or only blanks) and
    // puts it, stamped with the program's clock, in front of the order's stored remark; the
    // box shows the result.
    void appendRemark();
    // The goods viewer for the selected goods line (nothing without one).
    void showSelectedGoods();
    // The web tab: the current order's buyer on the sold-items page.
    void showBuyerOnWebTab();

    // --- order tools of the review and shipping windows, on the current order

    // 刷新重量: the parcel weight stored again, shown in grams, and the row read again.
    void refreshOrderWeight();
    // 上移/下移: the selected goods line one place up (-1) or down (1); a line without a
    // position, or one at the end it moves towards, stays.
    void moveSelectedGoodsLine(int step);
    // 预估毛利: the profit estimate window.
    void showProfitEstimate();
    // The buyer's orders (the order list of the order's customer).
    void showBuyerOrders();
    // A shipping style picked (选择货运公司) for the rows an action handles.
    void pickShippingStyle();
    // Stores `style` as the shipping style of the order of list row `row` (with its log) and
    // shows it in the row's cell of every column whose field name is "sndStyle" (exact text).
    void SetOrderShippingStyle(int row, const QString &style);

protected:
    // --- what the window does

    // 刷新, 查询 (and Enter in the find box), a change of the search kind (picked or typed),
    // a click on the filter tree.
    virtual void Label7Click() = 0;
    virtual void queryClicked() = 0;
    virtual void ComboBox1Change() = 0;
    virtual void TreeView1Click() = 0;
    // The first show's list; the marks, the search bar and the tree are ready by then.
    virtual void showStage() = 0;
    // The second tab for the current order; the web tab unless the window has another.
    virtual void showSecondTab();
    // An operation was bound to `control`.
    virtual void operationBound(QObject *control);
    // The window's own command took orders out of the list or added some: the count (status
    // panel 0) and the current row's place (panel 1) again.
    virtual void showListCount();

    // The first show: the remembered sizes, the marks, the focus in the find box, the tree
    // opened, the remembered search kind (which starts no search), then the stage.
    void showEvent(QShowEvent *event) override;

    // --- pieces the window fills in

    QHBoxLayout *barLayout() const { return m_barLayout; }
    QVBoxLayout *upperLayout() const { return m_upperLayout; }
    QHBoxLayout *markRow() const { return m_markRow; }
    QHBoxLayout *remarkButtons() const { return m_remarkButtons; }
    // The window's column of buttons right of the list and tabs.
    void setSidePanel(QWidget *panel);
    // What stands under the tabs: a status bar of newStatusBar, or the page bar.
    void setFoot(QWidget *foot);
    // The status bar StatusBar1 with one panel per width; the panel numbered `stretching` takes
    // the room left (-1: none).
    QStatusBar *newStatusBar(const QList<int> &widths, int stretching);
    void setStatusText(int panel, const QString &text);
    QWidget *lowerPanel() const { return m_lowerPanel; }
    SoldItemsWebTab *webTab() const { return m_webTab; }
    // Enables an operation's control when `on` and an operation is bound to it.
    void enableOperation(QObject *control, bool on);
    // Binds each control (a button or a menu entry) to a handler of the window W, as
    // bindOperation does.
    template <typename W>
    void bindHandlers(std::initializer_list<std::pair<QObject *, void (W::*)()>> handlers)
    {
        auto *window = static_cast<W *>(this);
        for (const auto &[control, handler] : handlers)
            bindOperation(control, [window, handler = handler] { (window->*handler)(); });
    }
    // Asks for the text of 查询: the find box's text made ready by `prepare`; when there is none
    // it says so and answers empty. Then runs `search` with the text while 查询 stays disabled,
    // and puts the focus back into the find box.
    void runSearch(const std::function<QString(const QString &)> &prepare,
                   const std::function<void(const QString &text)> &search);
    // Asks for the entry of "补充>>": nothing for no current order, a cancel or only blanks.
    std::optional<QString> askRemark();

    // The review and search windows' quick search: the kind picked (-1 for typed text), and a
    // change of it: the find box loses its list (its text stays) and gets the focus, the kind
    // is remembered (with `remark`), and a kind with a list offers it in the find box. Answers
    // whether the kind asks to list every order again, which each window does its way.
    int searchKind() const;
    bool changeQuickSearchKind(const QString &remark);
    // What a click on the selected node of their filter tree asks of the list: a shop or mark
    // root reads its children at the first click and leaves the list as it is.
    struct TreeClick
    {
        bool reload = false;               // a filter node: list again
        std::optional<BoundSql> condition; // its condition; none for a node without a filter
    };
    TreeClick clickFilterTree();

    // The controls whose names differ from window to window.
    QPushButton *m_queryButton = nullptr;
    QToolButton *m_tickAllLink = nullptr;
    QToolButton *m_invertLink = nullptr;
    QSplitter *m_treeSplitter = nullptr;
    QToolButton *m_moreButton = nullptr;    // 补充>>
    QToolButton *m_enlargeButton = nullptr; // 放大>>
    QWidget *m_remarksPanel = nullptr;
    QWidget *m_infoPanel = nullptr;
    QWidget *m_markPanel = nullptr;
    QLineEdit *m_infoBoxes[4] = {};
    QToolButton *m_copyButtons[4] = {};

private:
    void buildBar();
    void buildTree();
    void buildUpper();
    void buildInfoStrip();
    void buildLower();
    void buildRemarksPane();
    void connectParts();
    void restoreSizes();
    void storeSize(const FrameSplitter &splitter, QSplitter *widget, int pane);
    void showRemarksEnlarged();

    OrderStageFrameSpec m_spec;
    QHBoxLayout *m_barLayout = nullptr;
    QVBoxLayout *m_upperLayout = nullptr;
    QHBoxLayout *m_markRow = nullptr;
    QHBoxLayout *m_remarkButtons = nullptr;
    QHBoxLayout *m_centreLayout = nullptr;
    QWidget *m_upper = nullptr;
    QWidget *m_lowerPanel = nullptr;
    QList<QLabel *> m_panels;
    QString m_remarkBoxText;
    QHash<const QObject *, std::function<void()>> m_operations;
    SoldItemsWebTab *m_webTab = nullptr;
    bool m_shown = false;
};

// Gives `tree` the nodes of `tree`: each caption a top-level node with the children listed.
void AddTreeNodes(QTreeWidget *tree, const QList<QPair<QString, QStringList>> &nodes);
// The node selected in `tree`, or null.
QTreeWidgetItem *SelectedTreeNode(const QTreeWidget *tree);
