#pragma once

#include "SubEquipmentArticles.h"

#include <QDialog>

#include <optional>

class ListGrid;

// "Artikel aus unterlagerten Aggregaten auswählen": offers the articles of the equipment
// items below a task's item with their quantities.
class TArtAgrDlg : public QDialog
{
    Q_OBJECT
public:
    enum Column { ColCheck, ColMsr, ColAgr, ColAnzahl, ColBezeichnung, ColTechBez, ColArtId };

    static std::optional<QList<ArtMenge>> Auswaehlen(int watId, const QList<int> &artIds, QWidget *owner = nullptr);

    TArtAgrDlg(int watId, const QList<int> &artIds, QWidget *parent = nullptr);

    // The rows as shown, with the user's checks.
    QList<AgrArtikelZeile> zeilen() const;

    ListGrid *Sg1;
};
