/*
 * Builds the settings block of a column selection dialog and moves its values in and out of
 * Ansicht. The constructor creates the fields empty and places them above what the base class has
 * laid out. Showing the dialog for the first time fills the fields from Ansicht, so the caller
 * must have set it by then; closing with OK writes them back.
 */
#include "WplTabDialog.h"

#include "FmBldDialog.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

TWplTabDlg::TWplTabDlg(Db &db, QWidget *parent) : TKonTabDlg(db, parent)
{
    AnzText = QStringLiteral("Wartungsliste");
    AnzBereich = QStringLiteral("WPL");
    AnzTyp = 0;
    resize(520, 720);

    auto *einstellungen = new QWidget(this);
    auto *form = new QFormLayout(einstellungen);
    form->setContentsMargins(0, 0, 0, 0);
    DP10 = new QDateEdit(einstellungen);
    DP20 = new QDateEdit(einstellungen);
    for (QDateEdit *d : {DP10, DP20}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    DP10->setObjectName(QStringLiteral("DP10"));
    DP20->setObjectName(QStringLiteral("DP20"));
    form->addRow(QStringLiteral("Startdatum:"), DP10);
    form->addRow(QStringLiteral("Enddatum:"), DP20);
    // The two buttons share one parent, so Qt makes them exclude each other: checking one clears
    // the other, and RB0 alone tells the choice.
    RB0 = new QRadioButton(QStringLiteral("Fälligkeitsdatum verwenden"), einstellungen);
    RB1 = new QRadioButton(QStringLiteral("Ausführungsdatum verwenden"), einstellungen);
    RB0->setObjectName(QStringLiteral("RB0"));
    RB1->setObjectName(QStringLiteral("RB1"));
    form->addRow(RB0);
    form->addRow(RB1);
    CBWat = new QCheckBox(QStringLiteral("Wartungen"), einstellungen);
    CBSto = new QCheckBox(QStringLiteral("Störungen"), einstellungen);
    CBAnw = new QCheckBox(QStringLiteral("Arbeitsanweisungen"), einstellungen);
    CBInf = new QCheckBox(QStringLiteral("Informationen"), einstellungen);
    CBErledigt = new QCheckBox(QStringLiteral("nur erledigte Wartungen/Störungen anzeigen"), einstellungen);
    const QList<QPair<QCheckBox *, const char *>> boxes{
        {CBWat, "CBWat"}, {CBSto, "CBSto"}, {CBAnw, "CBAnw"}, {CBInf, "CBInf"}, {CBErledigt, "CBErledigt"}};
    for (const auto &[box, name] : boxes) {
        box->setObjectName(QLatin1String(name));
        form->addRow(box);
    }

    // The cast is unchecked: the base class must have installed a QVBoxLayout by now. Inserting at
    // 0 and 1 pushes its own widgets below the settings and the caption.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    layout->insertWidget(0, einstellungen);
    layout->insertWidget(1, new QLabel(QStringLiteral("Auswahl der sichtbaren Spalten"), this));
    TFmBldDlg::InitFormFont(this);
}

void TWplTabDlg::showEvent(QShowEvent *event)
{
    TKonTabDlg::showEvent(event);
    // The fields are loaded on the first showing only. A later show event, such as after hiding
    // the dialog, would otherwise overwrite what the user has already entered.
    if (m_shown)
        return;
    m_shown = true;
    DP10->setDate(Ansicht.StartDatum);
    DP20->setDate(Ansicht.EndDatum);
    RB0->setChecked(Ansicht.Faelligkeit);
    RB1->setChecked(!Ansicht.Faelligkeit);
    CBWat->setChecked(Ansicht.AnzWat);
    CBSto->setChecked(Ansicht.AnzSto);
    CBAnw->setChecked(Ansicht.AnzAnw);
    CBInf->setChecked(Ansicht.AnzInf);
    CBErledigt->setChecked(Ansicht.NErledigt);
}

void TWplTabDlg::done(int result)
{
    // Any other result leaves Ansicht as the caller set it.
    if (result == QDialog::Accepted) {
        Ansicht.StartDatum = DP10->date();
        Ansicht.EndDatum = DP20->date();
        Ansicht.Faelligkeit = RB0->isChecked();
        Ansicht.AnzWat = CBWat->isChecked();
        Ansicht.AnzSto = CBSto->isChecked();
        Ansicht.AnzAnw = CBAnw->isChecked();
        Ansicht.AnzInf = CBInf->isChecked();
        Ansicht.NErledigt = CBErledigt->isChecked();
    }
    TKonTabDlg::done(result);
}
