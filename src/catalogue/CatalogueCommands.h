#pragma once

class TForm_main;

// Binds the catalogue's menu commands (目录 > 店铺目录, 供应商目录, 发货方式, 包装材料, 基础资料 and
// the two hidden logistics items) and installs the catalogue's openers.
void RegisterCatalogueCommands(TForm_main &main);
