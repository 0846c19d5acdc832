/*
 * Supplies the German wording for maintenance work, counter readings and status changes, looked up
 * by number and completed with up to two values. The table lives inside the function and is the
 * same for every call. Its letter W sets it apart from the L catalogue, where the same number can
 * mean something else: 65 asks here about deleting a round, there about removing a manual article
 * from an order.
 */
#include "MessWatText.h"

#include "MessageCatalog.h"

// The values follow the order of the marks in the sentence: 3 reads as a period, start before end,
// and 71 as the saved entries out of the total, while 70, for a complete save, has room for the
// one count only.
QString MessWatText(int nr, const QString &p1, const QString &p2)
{
    // Built on the first call and unchanged afterwards. Neighbouring entries can be variants of
    // one case that the caller must tell apart: 87 asks for the editor, 90 for the date of
    // execution, 88 for both. Angle brackets are part of the wording, around fixed words too, as
    // in 141 and 251; only %s marks a value.
    static const MessageCatalog catalog(QLatin1Char('W'), {
        {2, "Um einen Zählwert zu übernehmen muss das Ausführungsdatum vorhanden sein !"},
        {3, "Es gibt keinen gültigen Zählwert vom <%s> bis am <%s>"},
        {4, "Es wurde kein Zählwert zum entsprechenden Ausführungsdatum gefunden. Wollen Sie stattdessen den "
            "Zählwert vom <%s> verwenden?"},
        {50, "Bei <%s> handelt es sich nicht um ein gültiges Datumsformat!"},
        {65, "Soll der Rundgang <%s> wirklich gelöscht werden!"},
        {70, "Alle <%s> Einträge wurden gesichert"},
        {71, "  <%s von %s> Einträgen wurden gesichert"},
        {87, "Der Status kann nicht geändert werden. Bitte den Bearbeiter eingeben!"},
        {88, "Der Status kann nicht geändert werden. Bitte das Ausführungsdatum und den Bearbeiter eingeben!"},
        {89, "Der Status kann manuell nicht auf \"Gedruckt\" gestellt werden!"},
        {90, "Der Status kann nicht geändert werden. Bitte das Ausführungsdatum eingeben !"},
        {102, "Soll die Wartung/Störung <%s> wirklich gelöscht werden?"},
        {135, "Für den gewählten Mitarbeiter ist für den folgenden Zeitraum eine Abwesenheit eingetragen: %s"},
        {138, "Die Daten haben zwischenzeitlich geändert. Der Aggregatebaum muss neu geladen werden !"},
        {139, "Die ausgewählte Störung oder Wartung ist im momentanen Anzeigefenster nicht vorhanden !"},
        {140, "Es wurde kein Lebenslaufeintrag angewählt !"},
        {141, "Eine geplante Wartung kann nicht gelöscht werden. Der Status muss auf <OFFEN> gesetzt werden!"},
        {142, "Sind Sie sicher, dass der Lebenslaufeintrag <%s> unwiederruflich gelöscht werden soll ?"},
        {143, "Soll das aktuelle Datum für die nächste Wartung, falls nötig, angepasst werden ?"},
        {144, "Der Generierungslauf konnte nicht ordnungsgemäss abgeschlossen werden?"},
        {145, "Nicht alle Anweisungen wurden als erledigt markiert! Sollen alle Anweisungen als erledigt markiert "
              "werden?"},
        {146, "Aufgrund des Datums können sehr viele Wartungen generiert werden, die nicht mehr gelöscht werden "
              "können? Ist das Datum wirklich richtig ?"},
        {147, "Bei mehreren Wartungen wurde der Status auf \"gedruckt\" geändert. Die Baumstruktur muss neu geladen "
              "werden!"},
        {250, "Sind Sie sicher, dass bei den angewählten <%s> Wartungen der Status ERLEDIGT gesetzt werden soll? Der "
              "Vorgang kann nicht mehr rückgängig gemacht werden!"},
        {251, "Mindestens die Felder <Ausführung am> und <Status> müssen ausgefüllt sein!"},
        {252, "Sind Sie sicher, dass bei den angewählten <%s> Wartungen die entsprechenden Zuordnungen ausgeführ "
              "werden sollen? Der Vorgang kann nicht mehr rückgängig gemacht werden!"},
        {253, "Die Wartung <%s> wurde zwischenzeitlich an einem anderen Arbeitsplatz geplant und kann nicht mehr "
              "zugeordnet werden!"},
        {254, "Bei <%s> handelt es sich nicht um eine gültige Zahl! Der bisherige Wert bleibt erhalten."},
    });
    // Nothing is tested before the lookup, so the caller must pass a number of this table along
    // with the values its text has marks for.
    return catalog.text(nr, p1, p2);
}
