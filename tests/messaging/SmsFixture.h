#pragma once

#include "core/AppGlobals.h"
#include "messaging/SmsMessages.h"
#include "platform/http/PeerSettings.h"
#include "platform/settings/Settings.h"
#include "support/LocalHttpServer.h"
#include "support/TestProgramFolder.h"

#include <QByteArray>

#include <gtest/gtest.h>

// A temporary program folder whose SMS gateway is a local server, with the account
// "shop1"/"pw9". The server answers the account check with `checkReply` and a send with
// `sendReply`.
class SmsFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings::setValue(PeerSettings::SmsGatewayHostKey, server.baseUrl());
        SaveSmsAccount(QStringLiteral("shop1"), QStringLiteral("pw9"));
        server.setHandler([this](const LocalHttpServer::Request &request) {
            LocalHttpServer::Reply reply;
            reply.body = request.formValue("Msg") == "smsAU" ? checkReply : sendReply;
            return reply;
        });
    }

    QList<LocalHttpServer::Request> requestsOf(const QByteArray &message) const
    {
        QList<LocalHttpServer::Request> found;
        for (const LocalHttpServer::Request &request : server.requests())
            if (request.formValue("Msg") == message)
                found << request;
        return found;
    }

    TestProgramFolder folder;
    LocalHttpServer server;
    QByteArray checkReply = "1";
    QByteArray sendReply = "1";
};
