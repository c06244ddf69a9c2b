#pragma once

#include <QScrollArea>

class QVBoxLayout;

// A scrolling column of record panels, one per record, as a record editor shows them; the
// caller fills each panel with its record's controls. Moving the focus from one panel's
// controls into another's reports the record left, so the editor can write it.
class RecordPanels : public QScrollArea
{
    Q_OBJECT

public:
    explicit RecordPanels(QWidget *parent = nullptr);
    ~RecordPanels() override;

    void clear();
    // A new empty panel at the end.
    QWidget *addPanel();
    int count() const { return int(m_panels.size()); }
    QWidget *panel(int index) const { return m_panels.value(index); }
    // The record whose panel holds `widget`; -1 for none.
    int recordOf(const QWidget *widget) const;

signals:
    void recordLeft(int index);

private:
    void focusMoved(QWidget *old, QWidget *now);

    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<QWidget *> m_panels;
    QMetaObject::Connection m_focus;
};
