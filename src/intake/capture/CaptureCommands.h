#pragma once

class TForm_main;

// Binds the commands of the web order capture and download staging: 订单下载 (N171, a hidden
// menu item) opens the download staging window; Excel导入 (Excel1) runs the Excel order import
// after the other child windows are closed.
void RegisterCaptureCommands(TForm_main &main);
