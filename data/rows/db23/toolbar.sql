-- The toolbar of a new installation (flag 1, in btn_Index order) and the buttons the designer
-- offers besides (flag 0). Separators on the toolbar keep their slot numbers as btn_Value.
-- The lock and dashboard commands have no visible menu item: the toolbar is their way in.

INSERT INTO zt_Toolbar (Operator, btn_Name, btn_Value, btn_Index, flag) VALUES
    ('', '手工新建', 103, 0, 1),
    ('', '第②步.订单审核', 70, 1, 1),
    ('', '第③步.发货出库', 32, 2, 1),
    ('', '订单查询', 101, 3, 1),
    ('', '分隔符', 222, 4, 1),
    ('', '货品目录', 35, 5, 1),
    ('', '客户管理', 89, 6, 1),
    ('', '当前库存', 137, 7, 1),
    ('', '分隔符', 223, 8, 1),
    ('', '经营看板', 98, 9, 1),
    ('', '锁定', 75, 10, 1),
    ('', '退出', 125, 11, 1),
    ('', '货品入库', 0, 0, 0),
    ('', '组合装货品', 33, 1, 0),
    ('', '货品出库', 34, 2, 0),
    ('', '现款销售', 44, 3, 0),
    ('', '库存盘点', 62, 4, 0),
    ('', '供应商目录', 84, 5, 0),
    ('', '入库单查询', 96, 6, 0),
    ('', '打印快递单', 110, 7, 0),
    ('', '盘点单查询', 124, 8, 0),
    ('', '出库单查询', 133, 9, 0),
    ('', '手机短信', 139, 10, 0),
    ('', '分隔符', 0, 11, 0);
