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

QList<KeptSumTable> all()
{
    return {kostenJeKostenstelle()};
}

} // namespace KeptSumTables
