/*
 * Arranges the fields of a work order on a page with tabs below. The fields and their logic come
 * from WorkOrderForm; the constructor only places them, so a field added to the base class appears
 * here once it is put into one of the layouts.
 */
#include "EdiWalFrame.h"

#include "ArtLstFrame.h"
#include "EdiWaaFrame.h"
#include "VarGlobal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TEdiWalFrm::TEdiWalFrm(QWidget *parent) : WorkOrderForm(true, parent)
{
    setObjectName(QStringLiteral("EdiWalFrm"));
    auto *oben = new QFormLayout;
    oben->addRow(QStringLiteral("Aggregat:"), PAggr);
    oben->addRow(QStringLiteral("MSR-Nr.:"), PMSR);
    oben->addRow(LbBez, EdBez);
    oben->addRow(QStringLiteral("Anweisungen:"), EdiWaaFrm1);

    auto *links = new QFormLayout;
    links->addRow(QStringLiteral("Fällig am:"), Ed1);
    links->addRow(QStringLiteral("Überwacht:"), Edit1);
    links->addRow(QStringLiteral("Int.Bearbeiter:"), CB1);
    links->addRow(QStringLiteral("Status:"), CB2);
    auto *rechts = new QFormLayout;
    rechts->addRow(QStringLiteral("Ausführung am:"), mitKnopf(Ed5, SBDatum));
    rechts->addRow(QStringLiteral("Spätestens:"), DBEdit6);
    rechts->addRow(LbHerkunft, CB10);
    rechts->addRow(QStringLiteral("Priorität:"), CB5);
    // Both columns have the same stretch and so share the width evenly, apart from the fixed gap.
    auto *mitte = new QHBoxLayout;
    mitte->addLayout(links, 1);
    mitte->addSpacing(40);
    mitte->addLayout(rechts, 1);

    PC2 = new QTabWidget(this);
    PC2->setObjectName(QStringLiteral("PC2"));

    // The pages are created without a parent; addTab hands each one to PC2, which then owns it.
    auto *feedback = new QWidget;
    auto *fb = new QFormLayout(feedback);
    fb->addRow(QStringLiteral("Bemerkungen:"), DBMemo1);
    fb->addRow(QStringLiteral("Zählerstand: "), mitKnopf(DBEdit4, LbEinheit, BtnZaehler));
    PC2->addTab(feedback, QStringLiteral("Feedback"));

    auto *ersatz = new QWidget;
    auto *el = new QVBoxLayout(ersatz);
    el->addWidget(ArtLstFrm2, 1);
    el->addWidget(CBLager);
    PC2->addTab(ersatz, QStringLiteral("Ersatzteile"));

    PC2->addTab(externTeil(), QStringLiteral("Externer Lieferant"));

    auto *dokumente = new QWidget;
    auto *dl = new QFormLayout(dokumente);
    dl->addRow(QStringLiteral("Dokumente:"), EdiWaaFrm2);
    PC2->addTab(dokumente, QStringLiteral("Feedbackdokumente"));

    PC2->addTab(kostenTeil(), QStringLiteral("Aufwand / Kosten"));
    PC2->setCurrentIndex(0);
    PC2->setStyleSheet(QStringLiteral("QTabBar::tab { height: 26px; }"));
    // A known screen height below 1000 pins the tabs at 270, so the upper part gets the remaining
    // height. At 1000 or more, or while the height is 0, both share the spare height by their
    // equal stretch.
    if (ScreenHoehe > 0 && ScreenHoehe < 1000)
        PC2->setFixedHeight(270);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(oben, 1);
    layout->addWidget(trenner());
    layout->addLayout(mitte);
    layout->addWidget(trenner());
    layout->addWidget(PC2, 1);
}
