-- One policy per automatic notice. Each names the template of the event's own name: nothing is
-- queued until the user writes a mail template (Name) or an SMS template (Title) of that name.

INSERT INTO zt_MailPolicy (Reserved1, Snd, Content) VALUES
    ('mail', '登记订单', '登记订单'),
    ('mail', '确认订单', '确认订单'),
    ('mail', '收到货款', '收到货款'),
    ('mail', '已经发货', '已经发货'),
    ('mail', '确认完成', '确认完成'),
    ('sms', '登记订单', '登记订单'),
    ('sms', '确认订单', '确认订单'),
    ('sms', '收到货款', '收到货款'),
    ('sms', '已经发货', '已经发货'),
    ('sms', '确认完成', '确认完成');
