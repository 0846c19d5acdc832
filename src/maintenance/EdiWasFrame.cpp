/*
 * Arranges the fields of WorkOrderForm on a single page, split into a left side with the order and
 * its spare parts and a right side with supplier, costs and feedback. The constructor builds both
 * sides and the splitter between them. After that, resizeEvent keeps the halves equal until
 * m_geteilt records that the user has moved the handle.
 */
#include "EdiWasFrame.h"

#include "ArtLstFrame.h"
#include "EdiWaaFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Works on a copy of the label's font, so size and family stay as inherited and only the weight
// changes. The label has no parent yet; the layout that takes it gives it one.
QLabel *ueberschrift(const QString &text)
{
    auto *l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

TEdiWasFrm::TEdiWasFrm(QWidget *parent) : WorkOrderForm(false, parent)
{
    setObjectName(QStringLiteral("EdiWasFrm"));
    // This page shows neither the monitoring span nor the latest date.
    Edit1->hide();
    DBEdit6->hide();

    // Neither side has a parent until the splitter takes it over below.
    auto *PLinks = new QWidget;
    auto *links = new QVBoxLayout(PLinks);
    auto *oben = new QFormLayout;
    oben->addRow(QStringLiteral("Aggregat:"), PAggr);
    oben->addRow(QStringLiteral("MSR-Nr.:"), PMSR);
    oben->addRow(LbBez, EdBez);
    oben->addRow(QStringLiteral("Anweisungen:"), EdiWaaFrm1);
    // The instructions and the spare parts list further down both have stretch 1, so they share
    // the spare height of the left side while the rows between keep theirs.
    links->addLayout(oben, 1);
    auto *mitteLinks = new QFormLayout;
    mitteLinks->addRow(QStringLiteral("Fällig am:"), Ed1);
    mitteLinks->addRow(QStringLiteral("Int.Bearbeiter:"), CB1);
    mitteLinks->addRow(QStringLiteral("Status:"), CB2);
    auto *mitteRechts = new QFormLayout;
    mitteRechts->addRow(QStringLiteral("Ausführung am:"), mitKnopf(Ed5, SBDatum));
    mitteRechts->addRow(LbHerkunft, CB10);
    mitteRechts->addRow(QStringLiteral("Priorität:"), CB5);
    auto *mitte = new QHBoxLayout;
    mitte->addLayout(mitteLinks, 1);
    mitte->addSpacing(20);
    mitte->addLayout(mitteRechts, 1);
    links->addLayout(mitte);
    links->addWidget(trenner());
    links->addWidget(ueberschrift(QStringLiteral("Ersatzteile")));
    links->addWidget(ArtLstFrm2, 1);
    links->addWidget(CBLager);

    auto *PRechts = new QWidget;
    auto *rechts = new QVBoxLayout(PRechts);
    rechts->addWidget(ueberschrift(QStringLiteral("Externe Firma")));
    rechts->addWidget(externTeil());
    rechts->addWidget(trenner());
    rechts->addWidget(ueberschrift(QStringLiteral("Kosten")));
    rechts->addWidget(kostenTeil());
    rechts->addWidget(trenner());
    rechts->addWidget(ueberschrift(QStringLiteral("Rückmeldungen")));
    auto *bemerkungen = new QFormLayout;
    bemerkungen->addRow(QStringLiteral("Bemerkungen:"), DBMemo1);
    BtnZaehler->setToolTip(QStringLiteral("Zählerstand des Ausführungsdatums"));
    bemerkungen->addRow(QStringLiteral("Zählerstand: "), mitKnopf(DBEdit4, LbEinheit, BtnZaehler));
    rechts->addLayout(bemerkungen, 1);

    Splitter1 = new QSplitter(this);
    Splitter1->addWidget(PLinks);
    Splitter1->addWidget(PRechts);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 1);
    // Dragging the handle emits this signal, whereas setSizes in resizeEvent does not, so the
    // automatic division does not switch itself off.
    connect(Splitter1, &QSplitter::splitterMoved, this, [this] { m_geteilt = true; });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 12, 8, 8);
    layout->addWidget(Splitter1);
}

void TEdiWasFrm::resizeEvent(QResizeEvent *event)
{
    WorkOrderForm::resizeEvent(event);
    // The left side takes half the width, whatever either side would ask for: its middle
    // fields show a date with its time and the staff and origin lists whole.
    if (!m_geteilt) {
        // The handle takes its own share of the width, so it is subtracted before halving. With
        // 801 left over the sides get 400 and 401: taking the second as the remainder keeps the
        // odd pixel.
        const int breite = Splitter1->width() - Splitter1->handleWidth();
        Splitter1->setSizes({breite / 2, breite - breite / 2});
    }
}
