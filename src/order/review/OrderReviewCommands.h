#pragma once

class TForm_main;

// Binds the menu commands of order review and search (订单审核, 订单查询, ...).
void RegisterOrderReviewCommands(TForm_main &main);
