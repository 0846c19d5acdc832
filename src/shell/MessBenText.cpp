/*
 * Looks up a message about users or user groups by its number in one fixed table, handing both
 * parameters on to the catalogue unchanged.
 */
#include "MessBenText.h"

#include "MessageCatalog.h"

QString MessBenText(int nr, const QString &p1, const QString &p2)
{
    // Built once, on the first call, and kept for later ones; the numbers have gaps, and no text
    // holds more than one %s.
    static const MessageCatalog catalog(QLatin1Char('B'), {
        {4, "Soll die Benutzergruppe <%s> wirklich gelöscht werden ?"},
        {5, "Eine Benutzergruppe mit dem Namen <%s> ist bereits vorhanden oder ungültig! \rWollen Sie die Eingabe "
            "wiederholen?"},
        {10, "Das Kennwort oder der Benutzername ist ungültig!"},
        {11, "Ein Benutzer mit dem Loginname <%s> wurde bereits erfasst oder ist ungültig! \rWollen Sie die Eingabe "
             "wiederholen?"},
        {12, "Soll der Benutzer <%s> wirklich gelöscht werden ?"},
        {13, "Das alte Kennwort oder der Benutzername ist ungültig! Bitte versuchen Sie es erneut !"},
        {14, "Die Kennwortbestätigung ist fehlgeschlagen!"},
        {15, "Das Kennwort wurde fehlerfrei geaendert !"},
        {16, "Wollen Sie sich wirklich abmelden?"},
    });
    return catalog.text(nr, p1, p2);
}
