#pragma once

class TForm_main;

// Binds the commands of the system settings: 系统 > 系统设置, 系统 > 系统初始化, the grid
// layouts, the archive window and the older edition's data.
void RegisterSystemCommands(TForm_main &main);
