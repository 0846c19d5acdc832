#pragma once

#include <QWidget>

class Db;
class ListGrid;

// Where one article is used, one row per equipment item; embedded by the article and stock
// windows on their where-used tabs.
class TArtNacFrm : public QWidget
{
    Q_OBJECT
public:
    enum Column { ColName, ColMsr, ColAggregat, ColWartNeu, ColWartErl, ColEinheit, ColAgrId };

    explicit TArtNacFrm(QWidget *parent = nullptr);

    void Init();
    // Fills the grid for the article; `Anzahl` is the sum of every quantity shown.
    void LadeDaten(int ArtId, double &Anzahl);

    ListGrid *Sg;

private:
    Db &m_db;
};
