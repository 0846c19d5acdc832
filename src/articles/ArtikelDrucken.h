#pragma once

#include <QList>
#include <QString>

class Db;

// One category of the group printout's choice tree: its text (" " + name + " "), Lka_Id
// (-1 for the root "Artikelgruppen"), whether it is chosen, and its children.
struct KapitelKnoten
{
    QString text;
    int lkaId = -1;
    bool gewaehlt = false;
    QList<KapitelKnoten> kinder;
};

// One chapter of the article master printout: number ("A", "A.1", "A.1.2" …), heading text
// and the category whose articles follow (-1 for a heading that only carries chosen
// categories below it).
struct Kapitel
{
    QString nummer;
    QString text;
    int lkaId = -1;
};

// The chapters of the chosen categories, each with all its ancestors as headings, in the
// tree's order with siblings by text (ignoring case); the root is "A", its children are
// numbered "A.1", "A.2" … and so on down. Empty when nothing is chosen.
QList<Kapitel> kapitelListe(const KapitelKnoten &root);
// The same, written into PrnLbDlg->SgSort (0 number, 1 text, 2 id), where the printout reads them.
void KapitelBilden(const KapitelKnoten &root);

// "Artikelstamm Drucken": for every chapter row of PrnLbDlg->SgSort its heading and the
// articles of its category under the supplier choice konId (0 all, -1 without supplier),
// each with its blocks; usage, technical data and documents on request.
void ArtikelstammDrucken(Db &db, int konId, bool TechDaten, bool DokDaten, bool Verwendung);
// "Artikeldaten drucken": the articles of PrnLbDlg->SgSort (1 category, 2 name, 3 supplier
// text, 4 Art_Id), under a heading per category.
void ArtikeldatenDrucken(Db &db, bool TechDaten, bool DokDaten, bool Verwendung);
