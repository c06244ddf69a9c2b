#pragma once

class TForm_main;

// Binds the customer menu commands built so far: 客户 > 客户管理, 客户分类 and 会员等级.
void RegisterCustomerCommands(TForm_main &main);

// 发短信 of the customer file (also its popup's 发送短信).
void InstallCustomerSmsCommand();
