#pragma once

class TForm_main;

// Binds the stock commands of the main window's menu, toolbar and navigation page.
void RegisterStockCommands(TForm_main &main);
