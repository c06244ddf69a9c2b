#pragma once

#include <QIdentityProxyModel>

class QTreeView;

// The columns of Qt's own file dialog in the program's locale: Qt's file list writes sizes,
// kinds ("Folder") and dates in the desktop's language, whatever the program's. Put between
// the dialog and its file system model (QFileDialog::setProxyModel), it gives the headers, the
// kinds, the sizes and the dates in the default locale and Chinese words.
class ChineseFileColumns : public QIdentityProxyModel
{
    Q_OBJECT

public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Widens the date column of the dialog's detail list so a date with its time shows whole.
    static void fitDates(QTreeView *list);
};
