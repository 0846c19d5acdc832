#pragma once

#include "ArtDatDialog.h"
#include "ModuleSite.h"
#include "ModuleWindowOpener.h"

// The data modules on a private database with a small article register:
//   10 "Elektro" > 11 "Motoren" (Keilriemen of supplier 501, Lager 6204 without supplier)
//                > 12 "Kabel" (empty)
//   20 "Mechanik" > 21 "Leer" > 22 "Auch leer"
//   30 "Hydraulik" (Dichtung of supplier 502)
// every right, no automatic saving, and a recorder in place of the message box.
class ArticleSite : public ModuleSite
{
public:
    ArticleSite()
    {
        kategorie(10, -1, "Elektro");
        kategorie(11, 10, "Motoren");
        kategorie(12, 10, "Kabel");
        kategorie(20, -1, "Mechanik");
        kategorie(21, 20, "Leer");
        kategorie(22, 21, "Auch leer");
        kategorie(30, -1, "Hydraulik");
        firma(501, "Riemen AG");
        firma(502, "Dicht GmbH");
        keilriemen = artikel("Keilriemen", 11, 501);
        lager = artikel("Lager 6204", 11, {});
        dichtung = artikel("Dichtung", 30, 502);
        openModules();
        BstGeaendert = false;
    }

    void kategorie(int id, int parent, const QString &name)
    {
        db().exec("insert into LkaDaten (Lka_Id, Lka_ParentId, Lka_Bezeichnung) values (?, ?, ?)", {id, parent, name});
    }
    void firma(int id, const QString &name)
    {
        db().exec("insert into KonDaten (Kon_Id, Kon_Firma) values (?, ?)", {id, name});
    }
    int artikel(const QString &name, const QVariant &lkaId, const QVariant &konId, const QString &techBez = {})
    {
        return insertRow(db(), "ArtDaten", {"Art_Bezeichnung", "Art_TechBez", "Art_LkaId", "Art_KonId", "Art_StkEinheit"},
                         {name, techBez, lkaId, konId, 1});
    }

    std::unique_ptr<TArtDatDlg> openWindow() { return openModuleWindow<TArtDatDlg>(12); }

    int keilriemen = 0;
    int lager = 0;
    int dichtung = 0;
};
