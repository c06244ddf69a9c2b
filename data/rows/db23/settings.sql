-- The settings row, the six order marks, the custom fields and the stock-in grid's switch.
-- The settings row already has the columns of the patches up to 111031.

INSERT INTO zt_baseInfo (flag, FX_ID, FoldAdr, nPageSize, SndBillOrder, ScoreStyle) VALUES
    ('OK', '111031', 1, 30, '默认', 0);

INSERT INTO zt_TradeFlag (tag, sFlag, BGColor, FontColor) VALUES
    (1, '', '0', '16777215'),
    (2, '', '0', '16777215'),
    (3, '', '0', '16777215'),
    (4, '', '0', '16777215'),
    (5, '', '0', '16777215'),
    (6, '', '0', '16777215');

INSERT INTO zt_MyField ("Type", DefineField, DefineFieldName) VALUES
    ('Customer', '自定义1', '自定义1'),
    ('Customer', '自定义2', '自定义2'),
    ('Customer', '自定义3', '自定义3'),
    ('Goods', '自定价1', '自定价1'),
    ('Goods', '自定价2', '自定价2'),
    ('Goods', '自定价3', '自定价3');

INSERT INTO zt_GridSet (GridName, Custom) VALUES
    ('入库单', 1);
