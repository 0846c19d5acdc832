#pragma once

#include <QWidget>

class ListGrid;

// The purchase-order lines of one article, newest order first.
class TBstUbsFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TBstUbsFrm(QWidget *parent = nullptr);
    void Init();
    void LadeDaten(int ArtId);
    ListGrid *Sg;
};

// The work-order spare parts that still wait for a reservation of one article.
class TResUbsFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TResUbsFrm(QWidget *parent = nullptr);
    void Init();
    void LadeDaten(int ArtId);
    ListGrid *Sg;
};
