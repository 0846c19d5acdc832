/*
 * Holds the fixed catalogue from which KeptSums builds its SQL: for each kept table its keys, day,
 * amounts and fold marker, and the relation its sums are checked against. Each accessor hands out
 * one shared constant, and all() gathers them for code that walks every table. The names go into
 * the statements as they stand, so they must match the schema.
 */
#include "KeptSumTables.h"

namespace KeptSumTables {

const KeptSumTable &kostenJeKostenstelle()
{
    // Built on the first call and alive until the program ends, so callers may keep the reference.
    // The order of the lists is the order of the columns read: with one key, KeptSums::sums()
    // gives Ksk_Material at index 1 and Ksk_Intern at 3.
    static const KeptSumTable t{.table = QStringLiteral("KskDaten"),
                                .keys = {QStringLiteral("Ksk_KstId")},
                                .day = QStringLiteral("Ksk_Tag"),
                                .amounts = {QStringLiteral("Ksk_Material"), QStringLiteral("Ksk_Dienst"),
                                            QStringLiteral("Ksk_Intern")},
                                .marker = QStringLiteral("Ksk_Falten"),
                                .rows = QStringLiteral("KskAnteile")};
    return t;
}

const KeptSumTable &neubeschaffungenJeKostenstelle()
{
    // Rows with a null Ksi_Tag match no period in sums(); sumsWithoutDay() reads them.
    static const KeptSumTable t{.table = QStringLiteral("KsiDaten"),
                                .keys = {QStringLiteral("Ksi_KstId")},
                                .day = QStringLiteral("Ksi_Tag"),
                                .amounts = {QStringLiteral("Ksi_Preis")},
                                .marker = QStringLiteral("Ksi_Falten"),
                                .rows = QStringLiteral("KsiAnteile")};
    return t;
}

const KeptSumTable &neubeschaffungJeLieferant()
{
    static const KeptSumTable t{.table = QStringLiteral("LsnDaten"),
                                .keys = {QStringLiteral("Lsn_KonId")},
                                .day = QStringLiteral("Lsn_Tag"),
                                .amounts = {QStringLiteral("Lsn_Preis")},
                                .marker = QStringLiteral("Lsn_Falten"),
                                .rows = QStringLiteral("LsnAnteile")};
    return t;
}

const KeptSumTable &ersatzteileJeLieferant()
{
    // The price is a key, so 3 pieces at 2.50 and 4 at 3.00 on one day stay two rows and are never
    // added to 7. With a month table, a read from 15 January to 10 April takes February and March
    // from LseMonate and the days around them from LseDaten.
    static const KeptSumTable t{.table = QStringLiteral("LseDaten"),
                                .keys = {QStringLiteral("Lse_KonId"), QStringLiteral("Lse_Preis")},
                                .day = QStringLiteral("Lse_Tag"),
                                .amounts = {QStringLiteral("Lse_Anzahl")},
                                .marker = QStringLiteral("Lse_Falten"),
                                .rows = QStringLiteral("LseAnteile"),
                                .monthTable = QStringLiteral("LseMonate"),
                                .monthRows = QStringLiteral("LseMonatsAnteile")};
    return t;
}

const KeptSumTable &dienstleistungenJeLieferant()
{
    static const KeptSumTable t{.table = QStringLiteral("LsdDaten"),
                                .keys = {QStringLiteral("Lsd_KonId")},
                                .day = QStringLiteral("Lsd_Tag"),
                                .amounts = {QStringLiteral("Lsd_Kosten")},
                                .marker = QStringLiteral("Lsd_Falten"),
                                .rows = QStringLiteral("LsdAnteile"),
                                .monthTable = QStringLiteral("LsdMonate"),
                                .monthRows = QStringLiteral("LsdMonatsAnteile")};
    return t;
}

const KeptSumTable &prognoseJeKostenstelle()
{
    // Three keys come before the amounts, so Ksp_Stunden is at index 3 of a row from sums() and
    // Ksp_Teile at 5.
    static const KeptSumTable t{.table = QStringLiteral("KspDaten"),
                                .keys = {QStringLiteral("Ksp_KstId"), QStringLiteral("Ksp_IntvZeit"),
                                         QStringLiteral("Ksp_StsId")},
                                .day = QStringLiteral("Ksp_Tag"),
                                .amounts = {QStringLiteral("Ksp_Stunden"), QStringLiteral("Ksp_Extern"),
                                            QStringLiteral("Ksp_Teile")},
                                .marker = QStringLiteral("Ksp_Falten"),
                                .rows = QStringLiteral("KspAnteile")};
    return t;
}

const KeptSumTable &investitionenJeKostenstelle()
{
    // Rows lie on 1 January of their year, so a period from 1 February to the next 1 January meets
    // none.
    static const KeptSumTable t{.table = QStringLiteral("KsvDaten"),
                                .keys = {QStringLiteral("Ksv_KstId"), QStringLiteral("Ksv_Schritt")},
                                .day = QStringLiteral("Ksv_Tag"),
                                .amounts = {QStringLiteral("Ksv_Preis")},
                                .marker = QStringLiteral("Ksv_Falten"),
                                .rows = QStringLiteral("KsvAnteile")};
    return t;
}

// KeptSums::missing() walks this list, so a table left out here would not be reported when the
// database lacks it.
QList<KeptSumTable> all()
{
    // A month table after its daily table: rebuilding the daily table passes its rows on to it.
    return {kostenJeKostenstelle(),
            neubeschaffungenJeKostenstelle(),
            neubeschaffungJeLieferant(),
            ersatzteileJeLieferant(),
            ersatzteileJeLieferant().months(),
            dienstleistungenJeLieferant(),
            dienstleistungenJeLieferant().months(),
            prognoseJeKostenstelle(),
            investitionenJeKostenstelle()};
}

} // namespace KeptSumTables
