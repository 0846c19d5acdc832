#pragma once

#include <QDialog>

#include <optional>

class ListGrid;
class QPushButton;

// "Reihenfolge Lagerorte bestimmen": the order in which the storage locations of one stock
// item are used; the first two make the order list.
class TLaoReiDlg : public QDialog
{
    Q_OBJECT
public:
    enum Column { ColNr, ColBezeichnung, ColLasId, ColStart };

    static std::optional<QString> Auswaehlen(int lagId, const QString &lasIds, const QPoint &at,
                                             QWidget *owner = nullptr);

    TLaoReiDlg(int lagId, const QString &lasIds, QWidget *parent = nullptr);

    QString LasIds;
    void verschieben(int step);
    void sichern();

    ListGrid *Sg1;
    QPushButton *BtnUp;
    QPushButton *BtnDown;
    QPushButton *BtnSichern;

private:
    void updateButtons();
};
