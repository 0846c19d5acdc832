/*
 * Reads the newest generation runs with the departments they covered and turns them into label and
 * value rows, which a dialog shows in a two-column list without a header. generierungsdaten does
 * the database work and knows nothing of widgets; the dialog calls it once, at the end of its
 * constructor, when the list already has its columns and font. What is shown is therefore the
 * state at opening. The column widths are worked out separately, through a callback handed to
 * fitColumnsOnResize.
 */
#include "GenInfDialog.h"

#include "Db.h"
#include "FmBldDialog.h"
#include "InitGrid.h"
#include "ListGrid.h"
#include "OwnColumnWidths.h"

#include <QHBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int Laeufe = 21;

const QString Unbekannt = QStringLiteral("*unbekannte Abteilung");

// A null or unreadable value becomes an invalid QDateTime, whose text is empty, so a missing date
// leaves the value cell blank.
QString zeit(const QVariant &v)
{
    return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

QString tag(const QVariant &v)
{
    return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy"));
}

// Null stays blank instead of turning into "Nein", so a run that did not record the setting can be
// told from one that had it switched off.
QString janein(const QVariant &v)
{
    return isNullValue(v) ? QString() : v.toBool() ? QStringLiteral("Ja") : QStringLiteral("Nein");
}

} // namespace

QList<QPair<QString, QString>> generierungsdaten(Db &db)
{
    const DbRows laeufe =
        db.rows("select first ? * from WgeDaten order by Wge_Id desc", {Laeufe});
    if (laeufe.isEmpty())
        return {};
    // The departments of the shown runs, the one without department first, then by name.
    QHash<int, bool> mitUnbekannt;
    QHash<int, QStringList> namen;
    // The runs come newest first, so the last one has the smallest id and bounds the query: for
    // runs 50 down to 30 it reads the departments from 30 on. Rows of a run added between the two
    // queries do no harm, as only the ids in `laeufe` are looked up later.
    for (const DbRow &r : db.rows("select a.Wga_WgeId, a.Wga_GrpId, g.Grp_Name from WgaDaten a "
                                  "left join GrpDaten g on g.Grp_Id = a.Wga_GrpId "
                                  "where a.Wga_WgeId >= ? order by a.Wga_WgeId, g.Grp_Name",
                                  {laeufe.last()["Wge_Id"]})) {
        const int wge = r.at(0).toInt();
        // A null or 0 department id both count as "without department". An id that finds no
        // GrpDaten row, or one with an empty name, adds nothing to the run.
        if (r.at(1).toInt() == 0)
            mitUnbekannt[wge] = true;
        else if (!r.at(2).toString().isEmpty())
            namen[wge] << r.at(2).toString();
    }
    QList<QPair<QString, QString>> zeilen;
    for (const DbRow &lauf : laeufe) {
        const int wge = lauf["Wge_Id"].toInt();
        zeilen.append({QStringLiteral("Generierungsdatum:"), zeit(lauf["Wge_IstDatum"])});
        zeilen.append({QStringLiteral("Generierung bis am:"), tag(lauf["Wge_BisDatum"])});
        QStringList abteilungen = namen.value(wge);
        if (mitUnbekannt.value(wge))
            abteilungen.prepend(Unbekannt);
        // The one without department stands below the label; other names start beside it.
        if (mitUnbekannt.value(wge) || abteilungen.isEmpty())
            zeilen.append({QStringLiteral("Generierte Abteilungen:"), QString()});
        // For departments A and B the label stands beside A and B gets an empty label. With the
        // unknown one in front, the label already has its own row, so each entry here gets an
        // empty label.
        for (qsizetype i = 0; i < abteilungen.size(); ++i)
            zeilen.append({i == 0 && !mitUnbekannt.value(wge) ? QStringLiteral("Generierte Abteilungen:") : QString(),
                           abteilungen[i]});
        zeilen.append({QStringLiteral("Generiert durch:"), lauf["Wge_Bearbeiter"].toString()});
        zeilen.append({QStringLiteral("Geprüfte Wartungen:"), lauf["Wge_AnzP"].toString()});
        zeilen.append({QStringLiteral("Generierte Wartungen:"), lauf["Wge_AnzW"].toString()});
        zeilen.append({QStringLiteral("Wartungen wurden nachgeholt:"), janein(lauf["Wge_Nachholen"])});
        zeilen.append({QStringLiteral("Zuordnung zum L-Mitarbeiter:"), janein(lauf["Wge_LMab"])});
        zeilen.append({QStringLiteral("============================================="), QString()});
    }
    return zeilen;
}

TGenInfDlg::TGenInfDlg(Db &db, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("GenInfDlg"));
    setWindowTitle(QStringLiteral("Generierungsdaten"));
    resize(620, 620);
    Sg = new ListGrid(this);
    Sg->setObjectName(QStringLiteral("Sg"));
    Sg->setColumns({GridColumn{.width = 200}, GridColumn{.width = 320}});
    Sg->setHeaderRows(0);
    Sg->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto *beenden = new QPushButton(QStringLiteral("Beenden"), this);
    // Closes with the result 3, which is neither QDialog::Accepted (1) nor QDialog::Rejected (0).
    connect(beenden, &QPushButton::clicked, this, [this] { done(3); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(beenden);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Sg);
    layout->addLayout(buttons);
    TFmBldDlg::InitFormFont(this);
    InitGrid(Sg);
    fitColumnsOnResize(Sg, [this] { columnWidths(); });
    LadeGenerierungsdaten(db);
}

void TGenInfDlg::LadeGenerierungsdaten(Db &db)
{
    QList<GridRow> rows;
    for (const auto &[label, wert] : generierungsdaten(db))
        rows << GridRow{label, wert};
    // Without runs the list still gets one blank row.
    if (rows.isEmpty())
        rows << GridRow{QString(), QString()};
    Sg->setRows(rows);
}

void TGenInfDlg::columnWidths()
{
    // The labels are 200 wide, or as wide as the longest in the form font; the values take the rest.
    const int labels =
        std::max(200, Sg->fontMetrics().horizontalAdvance(QStringLiteral("Wartungen wurden nachgeholt:")) + 16);
    Sg->setColumnWidth(0, labels);
    // The values keep at least 40 pixels: a viewport of 600 with labels of 200 leaves them 400,
    // one of 220 would leave 20 and gives 40.
    Sg->setColumnWidth(1, std::max(40, Sg->viewport()->width() - labels));
}
