#pragma once

class TForm_main;

// Binds the shipping window's menu commands (第③步.发货出库, 打印快递单, ...) and installs the
// shipping subsystem's openers.
void RegisterShippingCommands(TForm_main &main);
