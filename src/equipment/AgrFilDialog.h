#pragma once

#include "TypeChoice.h"

#include <QDialog>
#include <QTimer>

class Db;
class ListGrid;
class QPushButton;

// Chooses the equipment types the tree hides: a list of the types in use with a check box
// each (checked: shown). It can never hide every type.
class AgrFilDialog : public QDialog
{
    Q_OBJECT

public:
    AgrFilDialog(Db &db, const QList<int> &filterIn, QWidget *parent = nullptr);

    // The unchecked types in list order, after "Sichern".
    QList<int> filterOut() const { return m_filterOut; }
    // The exclusions changed.
    bool mody() const { return m_mody; }

    ListGrid *grid() const { return m_grid; }
    QPushButton *sichern() const { return m_sichern; }
    void setAll(bool checked);
    // As wide as its columns and as high as its types need, at most the work area's height.
    QSize sizeHint() const override;

private:
    void save();

    QList<FilterableType> m_types;
    QList<int> m_filterIn;
    QList<int> m_filterOut;
    bool m_mody = false;
    ListGrid *m_grid;
    QPushButton *m_sichern;
    QTimer m_timer;
};
