#pragma once

class TForm_main;

// Binds order registration's menu commands and installs its openers (the order detail window
// for every order list of the program).
void RegisterOrderRegistrationCommands(TForm_main &main);
