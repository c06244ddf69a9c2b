/*
 * Reads and changes the customer classes in zt_CustomerClass. Adding and renaming strip the name,
 * refuse an empty one, then look for a duplicate and write inside one transaction, while loading
 * and deleting are single statements. Refusals come back as result codes, so the wording of the
 * message is left to the caller.
 */
#include "customer/CustomerClasses.h"

#include "core/AppGlobals.h"
#include "operations/CustomerRow.h"
#include "platform/text/TextUtil.h"

namespace customerclasses_detail {

bool classExists(const QString &name)
{
    return Db::exists(MainConnStr, QStringLiteral("select 1 from zt_CustomerClass where Class = ?"),
                      {name});
}

} // namespace customerclasses_detail

Db::Rows LoadCustomerClasses()
{
    return Db::select(MainConnStr,
                      QStringLiteral("select Class from zt_CustomerClass order by rowid"));
}

CustomerClassResult AddCustomerClass(const QString &name, QString *stored)
{
    const QString trimmed = Text::trim(name);
    if (trimmed.isEmpty())
        return CustomerClassResult::EmptyName;
    // Immediate takes the write lock before the duplicate check, so no other connection can add
    // the same name between the check and the insert.
    Db::Transaction tx(MainConnStr, Db::Transaction::Mode::Immediate);
    if (customerclasses_detail::classExists(trimmed)) {
        tx.commit();
        return CustomerClassResult::DuplicateName;
    }
    Db::insertRow(MainConnStr, QStringLiteral("zt_CustomerClass"),
                  {{QStringLiteral("Class"), trimmed}});
    tx.commit();
    // Written on success only: after a refusal the caller's string is untouched.
    if (stored)
        *stored = trimmed;
    return CustomerClassResult::Saved;
}

CustomerClassResult RenameCustomerClass(const QString &oldName, const QString &newName,
                                        QString *stored)
{
    const QString trimmed = Text::trim(newName);
    if (trimmed.isEmpty())
        return CustomerClassResult::EmptyName;
    Db::Transaction tx(MainConnStr, Db::Transaction::Mode::Immediate);
    // Saving "A" over "A" must skip the duplicate check, which would find the class's own row and
    // refuse it.
    if (trimmed != oldName) {
        if (customerclasses_detail::classExists(trimmed)) {
            tx.commit();
            return CustomerClassResult::DuplicateName;
        }
        MoveCustomersToClass(oldName, trimmed);
        Db::exec(MainConnStr,
                 QStringLiteral("update zt_CustomerClass set Class = ? where Class = ?"),
                 {trimmed, oldName});
    }
    tx.commit();
    if (stored)
        *stored = trimmed;
    return CustomerClassResult::Saved;
}

void DeleteCustomerClass(const QString &name)
{
    Db::exec(MainConnStr, QStringLiteral("delete from zt_CustomerClass where Class = ?"), {name});
}
