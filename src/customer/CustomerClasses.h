#pragma once

#include "platform/db/Database.h"

#include <QString>

// The customer classes of zt_CustomerClass. The table has no key column: a class is found by
// its name, which is unique. Customers carry the name in zt_Customer.Class.

// Every class (the column Class), in table order.
Db::Rows LoadCustomerClasses();

enum class CustomerClassResult {
    Saved,
    EmptyName, // adding: "客户类别名称不能为空！"; modifying: "类别不能为空！"
    DuplicateName, // adding: "客户类别重复，添加失败！"; modifying: "类别名称重复，修改失败！"
};

// Adds the class `name` (blanks around it stripped); `stored` receives the name written.
CustomerClassResult AddCustomerClass(const QString &name, QString *stored = nullptr);

// Renames the class `oldName` to `newName` (blanks stripped). When the name changes, a class
// of the new name must not exist, and the customers of the class move to the new name in the
// same transaction as the class row; an unchanged name touches no customer.
CustomerClassResult RenameCustomerClass(const QString &oldName, const QString &newName,
                                        QString *stored = nullptr);

// Deletes the class `name`. Customers of the class keep the name.
void DeleteCustomerClass(const QString &name);
