#pragma once

class TForm_main;

// Binds the commands of the system settings: 系统 > 系统设置.
void RegisterSystemCommands(TForm_main &main);
