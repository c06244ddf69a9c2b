#pragma once

class TForm_main;

// Binds the commands of the API order window and the staged-order submission: API接口 (API1,
// also the navigation anchor "#API1") opens the API order window; the download staging window's
// 递交 and the automatic submission after a download are installed.
void RegisterStagedOrderCommands(TForm_main &main);
