/*
 * Describes the pick boxes of the order windows as constant tables and sets up a window's boxes
 * from such a table. Each table is built on the first call of its function and shared afterwards
 * as one static list. InstallPickBoxes walks a table, finds the boxes by objectName and gives them
 * a source, a fill rule and their switches. The sources run later, when a box's trigger comes, so
 * city and area lists follow the province and city texts shown at that moment. The window must
 * therefore have created and named its boxes before the installation.
 */
#include "order/registration/OrderPickBoxTables.h"

#include <QWidget>

#include <stdexcept>

namespace orderpickboxtables_detail {

using Trigger = OrderPickBox::Trigger;

// Leaves provinceBox and cityBox empty; only address() fills them in. The defaults are no reset on
// a double click and completion on, so a table row names just its exceptions.
PickBoxSpec boxSpec(const char *box, PickList list, Trigger trigger, bool reset = false,
                    bool completion = true)
{
    PickBoxSpec result;
    result.box = QString::fromLatin1(box);
    result.list = list;
    result.trigger = trigger;
    result.resetOnDoubleClick = reset;
    result.completion = completion;
    return result;
}

// The province, city and area boxes of one address group.
QList<PickBoxSpec> address(const char *province, const char *city, const char *area,
                           Trigger trigger, bool completion = true)
{
    // The province needs no link to another box: its list goes through LoadPickList and is read
    // once.
    PickBoxSpec provinceSpec = boxSpec(province, PickList::Province, trigger, false, completion);
    PickBoxSpec citySpec = boxSpec(city, PickList::City, trigger, false, completion);
    citySpec.provinceBox = provinceSpec.box;
    PickBoxSpec areaSpec = boxSpec(area, PickList::Area, trigger, false, completion);
    // An area box needs both links, because LoadAreaList looks the city up within its province
    // before it reads the areas.
    areaSpec.provinceBox = provinceSpec.box;
    areaSpec.cityBox = citySpec.box;
    return {provinceSpec, citySpec, areaSpec};
}

// An empty name gives nullptr, which lets the caller throw an error that tells which link is
// absent. A name that is given but not found throws here. The search goes through all levels of
// children and also matches the class, so a plain QComboBox of the right name counts as lacking.
OrderPickBox *boxIn(QWidget *window, const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    auto *box = window->findChild<OrderPickBox *>(name);
    if (!box)
        throw std::logic_error("order window lacks the pick box " + name.toStdString());
    return box;
}

} // namespace orderpickboxtables_detail

const QList<PickBoxSpec> &QuilldeskPickBoxes()
{
    using namespace orderpickboxtables_detail;
    static const QList<PickBoxSpec> boxes = [] {
        QList<PickBoxSpec> list{
            // A typed shop name is never completed.
            boxSpec("ComboBox1", PickList::Shop, Trigger::DropDown, true, false),
            boxSpec("ComboBox2", PickList::CustomerClass, Trigger::DropDown, true),
            boxSpec("ComboBox4", PickList::MemberGrade, Trigger::DropDown, true),
            boxSpec("suiComboBox2", PickList::PriceType, Trigger::DropDown),
            boxSpec("suiComboBox13", PickList::ShippingStyle, Trigger::DropDown, true),
            boxSpec("suiComboBox3", PickList::ReceiverName, Trigger::Enter),
        };
        // The six boxes above and two address groups of three make twelve specs.
        list << address("suiComboBox6", "suiComboBox7", "suiComboBox5", Trigger::DropDown) // 客户
             << address("suiComboBox10", "suiComboBox11", "suiComboBox12",
                        Trigger::DropDown); // 收货人
        return list;
    }();
    return boxes;
}

const QList<PickBoxSpec> &RegPickBoxes()
{
    static const QList<PickBoxSpec> boxes = [] {
        // This is a copy, so the changes below do not reach the shared table of the manual order
        // window.
        QList<PickBoxSpec> list = QuilldeskPickBoxes();
        for (PickBoxSpec &spec : list) {
            // The receiver name box is filled on Enter and keeps its false. Its list is rebuilt
            // whenever the focus arrives, so it needs no reset to be read again.
            if (spec.trigger == OrderPickBox::Trigger::DropDown)
                spec.resetOnDoubleClick = true;
        }
        return list;
    }();
    return boxes;
}

const QList<PickBoxSpec> &SellPickBoxes()
{
    using namespace orderpickboxtables_detail;
    // None of these lists depends on another box, so InstallPickBoxes gives all three the
    // fill-once rule: the first focus reads the list, and later ones read only if it is still
    // empty.
    static const QList<PickBoxSpec> boxes{
        boxSpec("suiComboBox3", PickList::ShopSorted, Trigger::Enter),
        boxSpec("suiComboBox1", PickList::MemberGrade, Trigger::Enter),
        boxSpec("suiComboBox2", PickList::PriceType, Trigger::Enter),
    };
    return boxes;
}

const QList<PickBoxSpec> &AddinfoPickBoxes()
{
    using namespace orderpickboxtables_detail;
    // Nothing typed in this dialog is completed.
    static const QList<PickBoxSpec> boxes = [] {
        // The shipping style is the one box here that also fills when the focus leaves it, so its
        // list gets read even if the user typed a text and never dropped the box down.
        QList<PickBoxSpec> list{
            boxSpec("suiComboBox12", PickList::Shop, Trigger::DropDown, false, false),
            boxSpec("suiComboBox16", PickList::MemberGrade, Trigger::DropDown, false, false),
            boxSpec("suiComboBox13", PickList::ShippingStyle, Trigger::DropDownOrExit, false,
                    false),
            boxSpec("suiComboBox15", PickList::PriceType, Trigger::DropDown, false, false),
            boxSpec("suiComboBox5", PickList::CustomerClass, Trigger::DropDown, false, false),
        };
        list << address("suiComboBox2", "suiComboBox1", "suiComboBox4", Trigger::DropDown,
                        false) // 收货人
             << address("suiComboBox7", "suiComboBox8", "suiComboBox9", Trigger::DropDown,
                        false); // 客户信息
        return list;
    }();
    return boxes;
}

const QList<PickBoxSpec> &TradeDetailPickBoxes()
{
    using namespace orderpickboxtables_detail;
    // The two address groups repeat the same list kinds under different box names. Each group
    // links only to its own boxes, so the receiver's province never steers the customer's cities.
    static const QList<PickBoxSpec> boxes = [] {
        QList<PickBoxSpec> list{
            boxSpec("suiDBComboBox2", PickList::Shop, Trigger::DropDown),          // order Shop
            boxSpec("suiDBComboBox4", PickList::ShippingStyle, Trigger::DropDown), // order sndStyle
            boxSpec("suiDBComboBox24", PickList::Packaging, Trigger::DropDown), // order packaging
            boxSpec("suiDBComboBox5", PickList::CustomerClass, Trigger::Enter), // customer Class
            boxSpec("suiDBComboBox6", PickList::MemberGrade,
                    Trigger::Enter), // customer memberGrade
        };
        // The order's receiver, then the customer's own address.
        list << address("suiDBComboBox13", "suiDBComboBox14", "suiDBComboBox15", Trigger::DropDown)
             << address("suiDBComboBox17", "suiDBComboBox18", "suiDBComboBox19", Trigger::DropDown);
        return list;
    }();
    return boxes;
}

void InstallPickBoxes(QWidget *window, const QList<PickBoxSpec> &specs,
                      const PickListProviders &providers)
{
    using namespace orderpickboxtables_detail;
    // Boxes are set up in table order, one at a time. A throw stops the loop and leaves the boxes
    // before it already installed, so a wrong table shows up as the window is built and not at the
    // first drop-down.
    for (const PickBoxSpec &spec : specs) {
        OrderPickBox *box = boxIn(window, spec.box);
        OrderPickBox::Source source;
        // Once suits lists that depend on nothing in the window. The city, area and receiver name
        // cases switch to Rebuild, since their content changes with what the user has entered
        // elsewhere.
        OrderPickBox::Rule rule = OrderPickBox::Rule::Once;
        switch (spec.list) {
        case PickList::City: {
            OrderPickBox *province = boxIn(window, spec.provinceBox);
            if (!province)
                throw std::logic_error("city box without its province box: " +
                                       spec.box.toStdString());
            rule = OrderPickBox::Rule::Rebuild;
            // The lambda keeps the pointer to the province box and not its text. If the province
            // changes between two drop-downs, the second one lists the cities of the new province.
            // The province box must live as long as this source can be called.
            source = [province] { return LoadCityList(province->text()); };
            break;
        }
        case PickList::Area: {
            OrderPickBox *province = boxIn(window, spec.provinceBox);
            OrderPickBox *city = boxIn(window, spec.cityBox);
            if (!province || !city)
                throw std::logic_error("area box without its province and city boxes: " +
                                       spec.box.toStdString());
            rule = OrderPickBox::Rule::Rebuild;
            source = [province, city] { return LoadAreaList(province->text(), city->text()); };
            break;
        }
        case PickList::ReceiverName:
            // Tested now because calling an empty std::function would throw only later, when the
            // box gets the focus.
            if (!providers.receiverNames)
                throw std::logic_error("no receiver names for the pick box " +
                                       spec.box.toStdString());
            rule = OrderPickBox::Rule::Rebuild;
            source = providers.receiverNames;
            break;
        default: {
            // The value is copied out for the lambda, which outlives the loop and must not refer
            // to spec.
            const PickList list = spec.list;
            source = [list] { return LoadPickList(list); };
            break;
        }
        }
        box->setSource(spec.trigger, rule, std::move(source));
        box->setResetOnDoubleClick(spec.resetOnDoubleClick);
        box->setCompletion(spec.completion);
    }
}

// With a discount of 0.9, "折扣价" returns 0.9 and "批发价" returns 1.0. The comparison is exact, so a
// text that differs by even a space counts as another price type.
double GradeDiscountAfterPriceTypeChange(const QString &priceType, double gradeDiscount)
{
    return priceType == DiscountPriceType ? gradeDiscount : 1.0;
}
