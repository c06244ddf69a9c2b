#pragma once

class TForm_main;

// Binds the messaging commands (服务 > 记事本, also the tray menu's 记事本; 服务 > 邮件模板) and
// installs the messaging openers: the order notice window (Openers::noticeMail) and the
// customer mail window (Openers::customerNotify).
// Also 服务 > 手机短信 and the SMS openers (Openers::orderSms, Openers::bulkSms).
void RegisterMessagingCommands(TForm_main &main);
