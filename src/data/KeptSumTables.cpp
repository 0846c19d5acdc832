#include "KeptSumTables.h"

namespace KeptSumTables {

const KeptSumTable &kostenJeKostenstelle()
{
    static const KeptSumTable t{.table = QStringLiteral("KskDaten"),
                                .keys = {QStringLiteral("Ksk_KstId")},
                                .day = QStringLiteral("Ksk_Tag"),
                                .amounts = {QStringLiteral("Ksk_Material"), QStringLiteral("Ksk_Dienst"),
                                            QStringLiteral("Ksk_Intern")},
                                .marker = QStringLiteral("Ksk_Falten")};
    return t;
}

const KeptSumTable &neubeschaffungenJeKostenstelle()
{
    static const KeptSumTable t{.table = QStringLiteral("KsiDaten"),
                                .keys = {QStringLiteral("Ksi_KstId")},
                                .day = QStringLiteral("Ksi_Tag"),
                                .amounts = {QStringLiteral("Ksi_Preis")},
                                .marker = QStringLiteral("Ksi_Falten")};
    return t;
}

QList<KeptSumTable> all()
{
    return {kostenJeKostenstelle(), neubeschaffungenJeKostenstelle()};
}

} // namespace KeptSumTables
