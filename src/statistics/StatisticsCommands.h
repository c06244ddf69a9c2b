#pragma once

class TForm_main;

// Binds the commands of the statistics windows (menu 统计 and the navigation page).
void RegisterStatisticsCommands(TForm_main &main);
