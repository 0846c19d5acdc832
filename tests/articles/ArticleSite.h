#pragma once

#include "ArtDatDialog.h"
#include "DBVexaProf.h"
#include "DmArtDb.h"
#include "DmDefDb.h"
#include "DmKonDb.h"
#include "DmMabDb.h"
#include "DmWatDb.h"
#include "MessageRecorder.h"
#include "TestDatabase.h"
#include "VarGlobal.h"
#include "VarVexaProf.h"

#include <QTemporaryDir>

#include <memory>

// The data modules on a private database with a small article register:
//   10 "Elektro" > 11 "Motoren" (Keilriemen of supplier 501, Lager 6204 without supplier)
//                > 12 "Kabel" (empty)
//   20 "Mechanik" > 21 "Leer" > 22 "Auch leer"
//   30 "Hydraulik" (Dichtung of supplier 502)
// every right, no automatic saving, and a recorder in place of the message box.
class ArticleSite
{
public:
    ArticleSite() : m_menTab(MenTab)
    {
        DM1 = dm.get();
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
        kon = std::make_unique<TDBKon>(db());
        DBKon = kon.get();
        mab = std::make_unique<TDBMab>(db());
        DBMab = mab.get();
        def = std::make_unique<TDBDef>(db());
        DBDef = def.get();
        art = std::make_unique<TDBArt>(db());
        DBArt = art.get();
        wat = std::make_unique<TDBWat>(db());
        DBWat = wat.get();
        for (int n = 1; n <= ModuleCount; ++n)
            MenTab[n].MenRo = MenTab[n].MenRw = true;
        AutoSichern = false;
        PfadDB = m_folder.path();
        AktPerNr = "999";
        BstGeaendert = false;
    }
    ~ArticleSite()
    {
        DBWat = nullptr;
        DBArt = nullptr;
        DBDef = nullptr;
        DBMab = nullptr;
        DBKon = nullptr;
        DM1 = nullptr;
        MenTab = m_menTab;
    }
    ArticleSite(const ArticleSite &) = delete;
    ArticleSite &operator=(const ArticleSite &) = delete;

    Db &db() { return dm->db(); }
    QVariant value(const QString &sql, const QVariantList &params = {}) { return db().value(sql, params); }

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

    std::unique_ptr<TArtDatDlg> openWindow()
    {
        AktModul = 12;
        auto dlg = std::make_unique<TArtDatDlg>();
        dlg->resize(1200, 800);
        dlg->show();
        dlg->FormActivate();
        return dlg;
    }

    TestDatabase t;
    std::unique_ptr<TDM1> dm = std::make_unique<TDM1>(t.settings());
    std::unique_ptr<TDBKon> kon;
    std::unique_ptr<TDBMab> mab;
    std::unique_ptr<TDBDef> def;
    std::unique_ptr<TDBArt> art;
    std::unique_ptr<TDBWat> wat;
    MessageRecorder messages;
    int keilriemen = 0;
    int lager = 0;
    int dichtung = 0;

private:
    QTemporaryDir m_folder;
    ModuleTable m_menTab;
};
