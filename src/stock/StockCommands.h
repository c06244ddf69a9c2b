#pragma once

class TForm_main;

// Binds the stock management commands of the main window.
void RegisterStockCommands(TForm_main &main);
