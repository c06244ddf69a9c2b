#pragma once

class TForm_main;

// Binds the commands of the system settings: 系统 > 系统设置 and 系统 > 系统初始化.
void RegisterSystemCommands(TForm_main &main);
