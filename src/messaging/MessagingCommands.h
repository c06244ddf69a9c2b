#pragma once

class TForm_main;

// Binds the messaging commands and installs the messaging openers: the order notice window
// (Openers::noticeMail).
void RegisterMessagingCommands(TForm_main &main);
