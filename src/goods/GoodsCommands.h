#pragma once

class TForm_main;

// Binds the goods catalogue's menu commands (目录 > 货品分类, 组合装货品, 货品目录).
void RegisterGoodsCommands(TForm_main &main);
