#pragma once

#include "WalListe.h"

#include <QDialog>

#include <functional>

class Db;
class ListGrid;
class QPushButton;

// "Farbdefinition..": the colours of the weekly plan's cells, per origin, for open entries
// and for planned or done ones. Nothing is kept until "Übernehmen", which writes every row.
class TWalColDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TWalColDlg(Db &db, QWidget *parent = nullptr);

    ListGrid *Sg1;
    QPushButton *BtnOk;
    QPushButton *BtnAbbrechen;

    const QList<WalListeFarbe> &farben() const { return m_farben; }
    // A double-click on a colour cell: the colour chooser, preset to the cell's colour.
    void waehleFarbe(int row, int column);
    void BtnOkClick();

    // Tests answer in place of the colour chooser; returns the one it replaces.
    using FarbWaehler = std::function<QColor(const QColor &start, QWidget *parent)>;
    static FarbWaehler setFarbWaehler(FarbWaehler waehler);

private:
    void zeigeFarben(int row);

    QList<WalListeFarbe> m_farben;
};
