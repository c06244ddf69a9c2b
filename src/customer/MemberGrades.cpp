/*
 * Loads, checks, saves and deletes the member grades kept in zt_member_Grade of the main database.
 * The check functions only report a result and SaveMemberGrade does not call them, so a caller has
 * to run CheckGradeNameText and CheckDiscountText before it saves.
 */
#include "customer/MemberGrades.h"

#include "core/AppGlobals.h"
#include "core/BoxValues.h"
#include "core/DataHelpers.h"
#include "platform/text/TextUtil.h"

Db::Rows LoadMemberGrades()
{
    return Db::select(MainConnStr, QStringLiteral("select * from zt_member_Grade order by RecID"));
}

QStringList MemberGradeStyles()
{
    QStringList styles{QStringLiteral("会员价"), QStringLiteral("批发价"),
                       QStringLiteral("零售价")};
    for (int n = 1; n <= 3; ++n)
        styles.append(GetUserPriceCaption(n));
    return styles;
}

StyleKind GetStyleKind(const QString &style)
{
    return style == QStringLiteral("折扣") ? StyleKind::Discount : StyleKind::Price;
}

GradeNameCheck CheckGradeNameText(const QString &name, bool adding, const QString &nameBefore)
{
    if (name.isEmpty())
        return GradeNameCheck::Empty;
    // The length is counted in GBK bytes, where a Chinese character takes two: ten of them make 20
    // and pass, an eleventh makes 22 and is too long.
    if (Text::gbkLength(name) > 20)
        return GradeNameCheck::TooLong;
    // An unchanged name would find its own row in the query below and count as a duplicate, so it
    // passes without being looked up.
    if (!adding && name == nameBefore)
        return GradeNameCheck::Passed;
    const bool taken = Db::exists(
        MainConnStr, QStringLiteral("select 1 from zt_member_Grade where Grade = ?"), {name});
    return taken ? GradeNameCheck::Duplicate : GradeNameCheck::Passed;
}

QString GradeNameMessage(GradeNameCheck check)
{
    switch (check) {
    case GradeNameCheck::Empty:
        return QStringLiteral("会员等级不能为空!");
    case GradeNameCheck::TooLong:
        return QStringLiteral("会员等级太长，请简写！");
    case GradeNameCheck::Duplicate:
        return QStringLiteral("会员等级重复，请重新输入！");
    case GradeNameCheck::Passed:
        // A passed check has no message and falls through to the empty string.
        break;
    }
    return {};
}

DiscountCheck CheckDiscountText(const QString &discount)
{
    if (!IsNumericText(discount))
        return DiscountCheck::NotNumber;
    const double value = discount.toDouble();
    // Both ends lie inside the range: 0.85 and 1 are accepted, while 1.2 and -0.1 are out of
    // range. 0 gets past this test and is reported separately below.
    if (value > 1 || value < 0)
        return DiscountCheck::OutOfRange;
    if (value == 0)
        return DiscountCheck::Zero;
    return DiscountCheck::Accepted;
}

qint64 SaveMemberGrade(const MemberGradeRecord &grade)
{
    Db::Named columns{
        {QStringLiteral("Grade"), grade.Grade},
        {QStringLiteral("Style"), grade.Style},
        {QStringLiteral("Dis"), NumberBoxValue(grade.Dis, true)},
        {QStringLiteral("bScore"), grade.bScore ? 1 : 0},
        {QStringLiteral("score1"), NumberBoxValue(grade.score1, false)},
        {QStringLiteral("score2"), NumberBoxValue(grade.score2, false)},
    };
    if (grade.RecID == 0)
        return Db::insertRow(MainConnStr, QStringLiteral("zt_member_Grade"), columns);
    // Added for the update only, where it selects the row; for an insert the new RecID is what
    // insertRow returns.
    columns.add(QStringLiteral("RecID"), grade.RecID);
    Db::exec(
        MainConnStr,
        QStringLiteral("update zt_member_Grade set Grade = :Grade, Style = :Style, Dis = :Dis, "
                       "bScore = :bScore, score1 = :score1, score2 = :score2 "
                       "where RecID = :RecID"),
        columns);
    return grade.RecID;
}

void DeleteMemberGrade(qint64 recId)
{
    Db::exec(MainConnStr, QStringLiteral("delete from zt_member_Grade where RecID = ?"), {recId});
}
