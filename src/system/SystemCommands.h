#pragma once

class QWidget;
class TForm_main;

// 系统 > 从Excel导入数据: runs the start dialog "数据导入" modally over `owner`, then the
// import window of the kind chosen on the workbook and sheet chosen.
void RunExcelImport(QWidget &owner);

// Binds the commands of the system settings: 系统 > 系统设置, 系统 > 系统初始化, the grid
// layouts, the archive window and the older edition's data.
void RegisterSystemCommands(TForm_main &main);
