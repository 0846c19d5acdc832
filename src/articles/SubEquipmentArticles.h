#pragma once

#include "ArtLstFrame.h"

#include <QList>
#include <QString>

class Db;

// One offer of the sub-equipment picker: an article that an item below the task's item is
// itself or lists in its parts list.
struct AgrArtikelZeile
{
    bool gewaehlt = false;
    QString msr;
    QString agrBezeichnung;
    double anzahl = 0;
    QString artBezeichnung;
    QString techBez;
    int artId = 0;
};

// The articles of the task's equipment item and every item below it, in tree order. The
// walk visits an item once, so parents running in a circle end it.
class SubEquipmentArticles
{
public:
    explicit SubEquipmentArticles(Db &db) : m_db(db) {}

    // Rows whose article is among `imListe` come checked. `agrBezeichnung` is the name of
    // the task's item, empty when the task cannot be read.
    QList<AgrArtikelZeile> lesen(int watId, const QList<int> &imListe, QString *agrBezeichnung = nullptr);

    // Per article, in the order first met: the summed quantity of its checked rows, or -1
    // when none is checked or the sum is 0.
    static QList<ArtMenge> summen(const QList<AgrArtikelZeile> &zeilen);

private:
    Db &m_db;
};
