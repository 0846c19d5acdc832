/*
 * Gives the general catalogue's numbered messages and builds two texts that lie outside it.
 * MessAlgText() looks its number up in one catalogue that every call shares, and
 * MessageCatalog::text() fills the marks and sets the number in front. withReason() and
 * readFailedText() add no number of their own.
 */
#include "MessageCatalog.h"

namespace {
const QString Meldung = QStringLiteral("Meldung");
}

MessageCatalog::MessageCatalog(QChar letter, QHash<int, QString> texts)
    : m_letter(letter), m_texts(std::move(texts))
{
}

QString MessageCatalog::text(int nr, const QString &p1, const QString &p2) const
{
    // constFind() neither inserts an entry for an unknown number nor changes the shared catalogue.
    const auto it = m_texts.constFind(nr);
    if (it == m_texts.constEnd())
        return {};
    // The marks are filled in a copy, so the catalogue keeps its "%s" for the next call.
    QString body = *it;
    const QString params[] = {p1, p2};
    qsizetype from = 0;
    for (const QString &p : params) {
        // A text with fewer marks than parameters ends the loop, and the parameters left over are
        // dropped. An empty parameter still uses up its mark: number 24 without p1 reads "die <>
        // markierten Wartungen".
        const qsizetype at = body.indexOf(QStringLiteral("%s"), from);
        if (at < 0)
            break;
        body.replace(at, 2, p);
        // The search goes on behind the inserted parameter, so a "%s" inside a parameter stays as
        // it is. With p1 "%s" and p2 "B", number 21 names "<%s>" and then "<B>".
        from = at + p.size();
    }
    return "(" + Meldung + " " + m_letter + "-" + QString::number(nr) + ") " + body;
}

QString MessAlgText(int nr, const QString &p1, const QString &p2)
{
    // Built at the first call and kept until the program ends; being const, it can serve every
    // later call unchanged.
    static const MessageCatalog catalog(QLatin1Char('X'), {
        {0, "Bitte Ettikettenblatt %s x %s in den Drucker einlegen (Einzelblatteinzug)!"},
        {1, "Es steht eine neuere Version des Programms im Updateverzeichnis zur Verfügung! Wollen Sie das System "
            "Updaten? Das Programm wird geschlossen und anschliessend wieder gestartet!!!"},
        {2, "Es sind noch diverse Fenster geöffnet. Sollen diese geschlossen werden? Wenn NEIN findet kein Update "
            "statt!"},
        {3, "Die Daten konnten nicht gespeichert werden. Falls die Probleme \rweiter bestehen ist das Programm neu "
            "zu starten!"},
        {10, "Die Daten wurden geändert. Sollen die Aenderungen gespeichert werden ?"},
        {11, "Es müssen alle schwarz markierten Felder ausgefüllt werden !"},
        {20, "Sind Sie sicher, dass die Absenzdaten des Mitarbeiters <%s> unwiederuflich gelöscht werden sollen!"},
        {21, "Sind Sie sicher, dass die Absenz- und Wartungsdaten des Mitarbeiters <%s> dem Mitarbeiter <%s> "
             "zugeortnet werden sollen? Diese Funktion ist unwiederuflich!"},
        {22, "Zurzeit greifen noch andere Benutzer (%s) auf die Datenbank zu. Bereinigung nicht möglich!"},
        {23, "Es müssen alle Fenster geschlossen werden !!"},
        {24, "Sollen die <%s> markierten Wartungen wirklich unwiederruflich gelöscht werden?"},
        {78, "Die Änderung \"Anmelden mit Login\" wird erst nach dem nächsten Programmstart aktiv!"},
        {79, "Die Änderung \"Anmelden ohne Login\" wird erst nach dem nächsten Programmstart aktiv!"},
        {80, "Der Artikel <%s> inkl. alle Verknüpfungen werden unwiederruflich gelöscht. Soll dies wirklich "
             "geschehen!"},
        {81, "Der Lieferant <%s> inkl. alle Verknüpfungen werden unwiederruflich gelöscht. Soll dies wirklich "
             "geschehen!"},
        {82, "Bitte stellen Sie sicher, dass vorgängig ein Backup erstellt wurde. Wichtige Daten können mittels "
             "RDB-Bereinigen unwiederruflich gelöscht werden!"},
        {88, "Sollen die bestehenden Einstellungen für die neue Vorlage übernommen werden?"},
        {90, "Es wurde eine neue Sprache gewählt. Um die Aenderung\rzu Ubernehmen muss das Programm muss neu "
             "gestartet werden!"},
        {97, "<%s> ist kein gültiges Datumsformat !"},
    });
    return catalog.text(nr, p1, p2);
}

QString withReason(const QString &text, const QString &reason)
{
    // Without a reason the text comes back as it is, with no blank line hanging below it.
    return reason.isEmpty() ? text : text + "\r\r" + reason;
}

QString readFailedText()
{
    return QStringLiteral("Die Daten konnten nicht gelesen werden. Falls die Probleme \rweiter bestehen ist das "
                          "Programm neu zu starten!");
}
