#pragma once

#include <QStringList>

namespace testkit {

// Menu commands that end the session, change the data files as a whole, reach outside the
// machine or start another program: no window of theirs to look at.
inline const QStringList &CommandsWithoutWindow()
{
    static const QStringList names = {
        QStringLiteral("N131"), // 系统初始化
        QStringLiteral("N135"), // 数据备份
        QStringLiteral("N136"), // 数据恢复
        QStringLiteral("N150"), // 注销
        QStringLiteral("N151"), // 退出
        QStringLiteral("N70"),  // 锁定
        QStringLiteral("N96"),  // 检查最新版本
        QStringLiteral("N3"),   // 检测新版本
        QStringLiteral("N13"),  // 官方网站
        QStringLiteral("N71"),  // 用户手册
        QStringLiteral("N66"),  // 安装目录
        QStringLiteral("N15"),  // 计算器
        QStringLiteral("N95"),  // 浏览器插件
    };
    return names;
}

} // namespace testkit
