#pragma once

// The demo site with the long data of real sites, for the printouts' page checks: supplier 1
// (on orders 2, 8 and 9) with a company name of 96 characters, an extra address line and a
// street of 56, long contact persons; 24 long "Rohstoffe" choices and 10 long quality choices
// of the supplier evaluation; order lines of 0,005 and 1,125; fault causes and a department
// of the columns' full length. Every text stays within its column's length.

#include "Db.h"

#include <QString>
#include <QStringList>

inline void lengthenDemoTexts(Db &db)
{
    db.exec("update KonDaten set Kon_Firma = ?, Kon_Zusatz = ?, Kon_Strasse = ? where Kon_Id = 1",
            {QStringLiteral("Filtertechnik Krüger Lüftungs- und Reinraumtechnik Dr. Oberhollenzer-Schwarzenbach GmbH & Co. KG"),
             QStringLiteral("Geschäftsbereich Luftfilter, Filtermedien und Reinraumausrüstung"),
             QStringLiteral("Industriepark Rhein-Neckar, Gebäude C, Eingang Nord 127a")});
    db.exec("update KopDaten set Kop_Name = ?, Kop_Abteilung = ? where Kop_KonId = 1",
            {QStringLiteral("Sandra Oberhollenzer-Schwarzenbach"),
             QStringLiteral("Verkauf Innendienst, Auftragsabwicklung und Ersatzteilversand")});
    db.exec("update BstDaten set Bst_FiName = ?, Bst_FiAbteilung = ? where Bst_KonId = 1",
            {QStringLiteral("Sandra Oberhollenzer-Schwarzenbach"),
             QStringLiteral("Verkauf Innendienst, Auftragsabwicklung und Ersatzteilversand")});

    const QStringList rohstoffe{"erneuerbar", "wiederverwertbar", "teilweise wiederverwertbar", "recycelt",
                                "nachwachsend", "mineralisch", "fossil", "aus Sekundärrohstoffen"};
    for (int i = 1; i <= 24; ++i)
        db.exec("update or insert into LfrDaten (Lfr_Id, Lfr_Text) values (?, ?) matching (Lfr_Id)",
                {i, QStringLiteral("Rohstoffe %1, Herkunft zertifiziert, Stufe %2").arg(rohstoffe[(i - 1) % 8]).arg(i)});
    for (int i = 1; i <= 10; ++i)
        db.exec("update or insert into LfqDaten (Lfq_Id, Lfq_Text) values (?, ?) matching (Lfq_Id)",
                {i, QStringLiteral("Qualitätsstufe %1: Ausführung und Dokumentation nach Vereinbarung").arg(i)});

    // The first line of each order is ordered in thousandths, the second in eighths.
    db.exec("update BatDaten b set b.Bat_Anzahl = 0.005 where b.Bat_Id = "
            "(select min(c.Bat_Id) from BatDaten c where c.Bat_BstId = b.Bat_BstId)");
    db.exec("update BatDaten b set b.Bat_Anzahl = 1.125 where b.Bat_Id = "
            "(select min(c.Bat_Id) from BatDaten c where c.Bat_BstId = b.Bat_BstId and c.Bat_Anzahl <> 0.005)");

    db.exec("update SrkDaten set Srk_Bezeichnung = "
            "substring(Srk_Bezeichnung || ' an Antrieb, Lagerung und Steuerung der Anlage, Befund laut Protokoll' "
            "from 1 for 80)");
    db.exec("update GrpDaten set Grp_Name = ? where Grp_Id = 2",
            {QStringLiteral("Heizung, Lüftung, Sanitär, Kälte- und Reinraumtechnik der Kliniken Nord und Süd")});
}
