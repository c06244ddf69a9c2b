/*
 * Connects the main window's menu commands to the catalogue windows by giving bindWindow a factory
 * for each command. A factory builds a new window on every call.
 */
#include "catalogue/CatalogueCommands.h"

#include "catalogue/BaseInfo.h"
#include "catalogue/PackageList.h"
#include "catalogue/Provide.h"
#include "catalogue/ShopList.h"
#include "catalogue/SndgoodsStyle.h"
#include "catalogue/SndMap.h"
#include "catalogue/SndRule.h"
#include "shell/Main.h"

void RegisterCatalogueCommands(TForm_main &main)
{
    // The lambdas keep this plain pointer as the parent for their windows, so the main window must
    // outlive the bindings.
    TForm_main *owner = &main;
    main.bindWindow(QStringLiteral("T1"), [] { return new TForm_ShopList; });
    main.bindWindow(QStringLiteral("N19"), [] {
        auto *window = new TForm_provide;
        // Set before the window is handed over, so it is in place when the window is first shown.
        window->OpenMode = QStringLiteral("编辑");
        return window;
    });
    main.bindWindow(QStringLiteral("N124"), [owner] { return new TForm_sndgoods_style(owner); });
    main.bindWindow(QStringLiteral("N160"), [owner] { return new TForm_packageList(owner); });
    main.bindWindow(QStringLiteral("N30"), [owner] { return new TForm_baseInfo(owner); });
    // Both items are hidden.
    main.bindWindow(QStringLiteral("N16"), [owner] { return new TForm_SndRule(owner); });
    main.bindWindow(QStringLiteral("N268"), [owner] { return new TForm_SndMap(owner); });
}
