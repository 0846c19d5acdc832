/*
 * Draws one work order part by part onto the printed page, from a row with the columns that
 * readWorkOrderForPrint() selects. The caller makes an object for the work order and calls the
 * parts from top to bottom; they draw at the shared cursor y and move it down, so the order of the
 * calls is the order on paper. Only anweisungen() and feedback() use the new-page function, so the
 * caller must see to enough room before details() and kosten().
 */
#include "WorkOrderSheet.h"

#include "PrintJob.h"
#include "PrnLbDialog.h"
#include "PrnSeitenUmbruch.h"
#include "PrnStandard.h"
#include "VarGlobal.h"
#include "WorkOrderPrintData.h"

// Keeps references to the database, the row and the cursor, so all three must outlive the object.
// The value column starts at PrnLinks + 450, and W makes it end 20 before PrnRechts.
WorkOrderSheet::WorkOrderSheet(Db &db, const DbRow &workOrder, int groesse, int labelX, int &cursor,
                               std::function<void()> neueSeite)
    : m_db(db), m_wal(workOrder), m_groesse(groesse), m_labelX(labelX), y(cursor), m_neueSeite(std::move(neueSeite)),
      m_einheit(counterUnit(workOrder, true)), W(PrnRechts - PrnLinks - 470)
{
}

QVariant WorkOrderSheet::v(const char *column) const
{
    return m_wal.value(QLatin1String(column));
}

QString WorkOrderSheet::t(const char *column) const
{
    return v(column).toString();
}

int WorkOrderSheet::herkunft() const
{
    return v("Wal_Herkunft").toInt();
}

void WorkOrderSheet::label(const QString &text, int x) const
{
    PrnText(x < 0 ? m_labelX : x, y, m_groesse, fsItalic, text, 0);
}

void WorkOrderSheet::zeile(const QString &text, const QString &wert, int schritt, int stil)
{
    label(text);
    PrnFeld(PrnLinks + 450, y, m_groesse, W, stil, wert, 0);
    y += schritt;
}

void WorkOrderSheet::details()
{
    const bool stoerung = herkunft() == 11;
    const auto letzte = previousExecution(m_db, m_wal, PreviousRule::Dokumentation);
    QString letztesDatum;
    QString letzterStand;
    if (letzte) {
        letztesDatum = letzte->istDatum.isNull() ? QStringLiteral("offen") : printDate(letzte->istDatum);
        letzterStand = printAmount(letzte->zaehlerstand, true);
    }
    // links and werte are paired by index in the loop below, so both need the same four entries in
    // the same order.
    const QStringList links = stoerung
                                  ? QStringList{"Priorität : ", "Störung vom: ", "Entstörung am: ", "Status der Entstörung :"}
                                  : QStringList{"Priorität : ", "Fällig am : ", "Ausführung am :", "Status der Wartung :"};
    const QStringList werte{t("Wpr_Bezeichnung"), printDate(v("Wal_SollDatum")), printDate(v("Wal_IstDatum")),
                            t("Wst_Bezeichnung")};
    const QString standLabel = stoerung ? "Zählerstand diese Störung : " : "Zählerstand diese Wartung :";
    // Takes the row's position as an argument because the right side uses only y, y + 110 and y +
    // 165: the first, third and fourth of the left rows, which are 55 apart.
    const auto rechts = [&](int zeile, const QString &text, const QString &wert, bool mitEinheit) {
        PrnText(1075, zeile, m_groesse, fsItalic, text, 0);
        PrnFeld(1850, zeile, m_groesse, 300, 0, wert, 1);
        if (mitEinheit)
            PrnText(1860, zeile, m_groesse, 0, m_einheit, 0);
    };
    PrnLinieV(1025, y, y + 200, 1);
    for (int i = 0; i < 4; ++i) {
        PrnText(m_labelX, y + 55 * i, m_groesse, fsItalic, links[i], 0);
        PrnFeld(800, y + 55 * i, m_groesse, 300, 0, werte[i], 2);
    }
    rechts(y, standLabel, printAmount(v("Wal_Zaehlerstand"), true), true);
    rechts(y + 110, stoerung ? "Datum der letzten Störung : " : "Datum der letzten Wartung : ", letztesDatum, false);
    rechts(y + 165, standLabel, letzterStand, true);
    y += 240;
}

void WorkOrderSheet::anweisungen(int fortsetzungX)
{
    const DbRows rows = m_db.rows("select Wla_Bezeichnung, Wla_Erledigt from WlaDaten where Wla_WalId = ? "
                                  "order by Wla_Nummer",
                                  {v("Wal_Id")});
    if (!rows.isEmpty())
        label(QStringLiteral("Anweisungen :"));
    // Used for the break before an instruction and for one inside its wrapped text, so the label
    // is repeated in both cases.
    const auto neueSeite = [this, fortsetzungX] {
        m_neueSeite();
        label(QStringLiteral("Anweisungen :"), fortsetzungX);
    };
    int k = 1;
    for (const DbRow &r : rows) {
        if (y > PrnUnten - 200)
            neueSeite();
        // The number is counted here and not taken from Wla_Nummer, so gaps there do not show: 10,
        // 20, 30 print as 1., 2., 3.
        PrnText(600, y, m_groesse, 0, QString::number(k++) + ".", 2);
        PrnLinieH(1900, y, 1930, 1);
        PrnLinieV(1900, y, y + 30, 1);
        PrnLinieH(1900, y + 30, 1931, 2);
        PrnLinieV(1930, y, y + 30, 2);
        if (r.value("Wla_Erledigt").toInt() == 1)
            PrnText(1909, y - 1, 8, fsBold, QStringLiteral("X"), 0);
        PrnLbDlg->Memo1.setText(r.value("Wla_Bezeichnung").toString());
        PrnBlockUmbruch(PrnLinks + 450, y, W - 100, {.Zeilenabstand = 55, .Groesse = m_groesse, .AlsFeld = true},
                        neueSeite);
        y += 50;
    }
    y += 70;
}

void WorkOrderSheet::feedback()
{
    label(herkunft() == 12 ? QStringLiteral("Infotext :") : QStringLiteral("Feedback Bem. : "));
    const QVariant text = v("Wfb_Bezeichnung");
    // Memo1 is shared by the text blocks and must be filled before each PrnBlockUmbruch() call,
    // which gets no text argument. Without feedback it is given blanks, so that the last
    // instruction's text does not remain in it.
    PrnLbDlg->Memo1.setText(text.isNull() ? QStringLiteral("    ") : text.toString());
    PrnBlockUmbruch(PrnLinks + 450, y, W, {.Zeilenabstand = 50, .Groesse = m_groesse, .AlsFeld = true}, m_neueSeite);
    y += 120;
}

// nullopt for stunden leaves out the hours field and its "Std."; an empty text still prints both,
// as the internal effort row does without feedback.
void WorkOrderSheet::kostenZeile(const QString &text, const std::optional<QString> &stunden, const QString &geld, int stil)
{
    PrnText(m_labelX, y, m_groesse, stil | fsItalic, text, 0);
    if (stunden) {
        PrnFeld(1110, y, m_groesse, 200, stil, *stunden, 1);
        PrnText(1120, y, m_groesse, stil, QStringLiteral("Std."), 0);
    }
    PrnFeld(1850, y, m_groesse, 200, stil, geld, 1);
    PrnText(1860, y, m_groesse, stil, printCurrency(), 0);
}

void WorkOrderSheet::kosten()
{
    const bool mitKst = !v("Agr_KstId").isNull() && !(v("Kst_Nummer").isNull() && v("Kst_Name").isNull());
    zeile("Kostenstelle :", mitKst ? "[" + t("Kst_Nummer") + "] " + t("Kst_Name") : QString(), 80);

    if (!v("Wal_WatId").isNull()) {
        const auto task = m_db.row("select t.Wat_IntStd, s.Sts_Id, s.Sts_Ansatz from WatDaten t "
                                   "left join StsDaten s on s.Sts_Id = t.Wat_StsId where t.Wat_Id = ?",
                                   {v("Wal_WatId")});
        if (task && task->value("Wat_IntStd").toDouble() > 0) {
            const double stunden = task->value("Wat_IntStd").toDouble();
            // 2.5 hours at a rate of 80 give 200. Without a rate the row still shows the hours and
            // leaves the amount empty.
            const QString betrag =
                task->value("Sts_Id").isNull() ? QString() : printAmount(stunden * task->value("Sts_Ansatz").toDouble(), true);
            kostenZeile(QStringLiteral("Int. Aufwand geplant :"), printAmount(stunden, true), betrag, fsItalic);
            y += 75;
        }
    }
    // Hours of 0 or null blank the cost as well, whatever Wal_FbIntKosten holds; the row itself is
    // still printed.
    const bool mitFeedback = v("Wal_FbIntStd").toDouble() != 0;
    kostenZeile(QStringLiteral("Int. Aufwand (Feedback) : "),
                mitFeedback ? printAmount(v("Wal_FbIntStd"), true) : QString(),
                mitFeedback ? printAmount(v("Wal_FbIntKosten"), true) : QString(), 0);
    y += 55;
    kostenZeile(QStringLiteral("Ersatzteilkosten : "), std::nullopt, printAmount(v("Wal_FbErsKosten"), true), 0);
    y += 55;
    kostenZeile(QStringLiteral("Externe Kosten : "), std::nullopt, printAmount(v("Wal_FbExtKosten"), true), 0);
    y += 55;
    kostenZeile(QStringLiteral("Sonstige Kosten : "), std::nullopt, printAmount(v("Wal_FbSonKosten"), true), 0);
    y += 75;
    // The total is the stored Wal_FbTotKosten, not a sum of the rows above. y stays on this row,
    // so the caller has to move on itself.
    kostenZeile(QStringLiteral("Kosten gesamt : "), std::nullopt, printAmount(v("Wal_FbTotKosten"), true), fsBold);
}
