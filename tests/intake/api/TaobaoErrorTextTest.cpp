/*
 * Pins the code-to-text lookup from two sides: sample codes must give their exact texts, and a
 * scan counts the codes that have a text of their own.
 */
#include "intake/api/TaobaoErrorText.h"

#include <gtest/gtest.h>

namespace taobaoerrortext_test {

TEST(TaobaoErrorTextTest, CodesGiveTheirMessagesAsTheyStand)
{
    // The comparison is exact, so the trailing spaces in texts such as that of 563 are part of
    // what is expected.
    const struct
    {
        int code;
        QString text;
    } cases[] = {
        {3, "图片上传失败"},
        {9, "HTTP方法被禁止（请用大写的POST或GET）"},
        {27, "无效的SessionKey参数"},
        {43, "参数错误"},
        {506, "参数错误"},
        {109, "服务端在生成参数的时候出了问题（一般是tair有问题）"},
        {111, "服务端在生成参数的时候出了问题（一般是tair有问题）"},
        {110, "服务端在写出参数的时候出了问题"},
        {560, "交易服务不可用"},
        {561, "交易服务不可用"},
        {650, "退款服务不可用"},
        {652, "退款服务不可用"},
        {563, "非法交易 "},
        {564, "没有权限添加或更新交易备注  "},
        {571, "非法的邮费  "},
        {601, "用户不存在 "},
        {622, "缺少参数：post, express或ems"},
        {902, "远程服务错误"},
        // Codes the platform did not document.
        {0, "未知"},
        {14, "未知"},
        {102, "未知"},
        {593, "未知"},
        {-27, "未知"},
        {903, "未知"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TaobaoErrorText(c.code), c.text) << c.code;
}

TEST(TaobaoErrorTextTest, TheTableHoldsOneHundredAndEighteenCodes)
{
    int known = 0;
    // Only codes from -1 to 1000 are counted; an entry outside that range would leave the total at
    // 118.
    for (int code = -1; code <= 1000; ++code)
        known += TaobaoErrorText(code) != "未知" ? 1 : 0;
    EXPECT_EQ(known, 118);
}

} // namespace taobaoerrortext_test
