#pragma once

class TForm_main;

// Binds the statistics chart windows to their menu items.
void RegisterStatisticsChartCommands(TForm_main &main);
