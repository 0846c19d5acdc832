/*
 * Asks for a template name and hands it back in Filbez when the dialog is accepted. nameFrei()
 * decides both whether the button is enabled, at each change of the text, and whether the click
 * goes through, so LB0 has to be filled before the user types.
 */
#include "WprDatDialog.h"

#include "FmBldDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TWprDatDlg::TWprDatDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("WprDatDlg"));
    setWindowTitle(QStringLiteral("Reportname (Filebezeichnung eingeben)"));
    EdName = new QLineEdit(this);
    EdName->setObjectName(QStringLiteral("EdName"));
    EdName->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9_]*")), EdName));
    BtnUebernehmen = new QPushButton(QStringLiteral("Übernehmen"), this);
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnUebernehmen->setEnabled(false);
    auto *zeile = new QHBoxLayout;
    zeile->addWidget(new QLabel(QStringLiteral("Eindeutiger Reportname:"), this));
    zeile->addWidget(EdName, 1);
    zeile->addWidget(new QLabel(QStringLiteral(".WRP"), this));
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(BtnUebernehmen);
    knoepfe->addWidget(BtnAbbrechen);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(zeile);
    layout->addLayout(knoepfe);
    connect(EdName, &QLineEdit::textChanged, this, [this] { BtnUebernehmen->setEnabled(nameFrei()); });
    connect(BtnUebernehmen, &QPushButton::clicked, this, &TWprDatDlg::BtnUebernehmenClick);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    TFmBldDlg::InitFormFont(this);
}

// Compares in upper case, so "plan1" is refused when LB0 holds "PLAN1.WPR"; an entry of LB0 in
// lower case would never match.
bool TWprDatDlg::nameFrei() const
{
    const QString name = EdName->text();
    return !name.isEmpty() && !LB0.contains(name.toUpper() + QStringLiteral(".WPR"));
}

void TWprDatDlg::BtnUebernehmenClick()
{
    // Checked again because the button's state dates from the last text change and LB0 may have
    // changed since.
    if (!nameFrei())
        return;
    Filbez = EdName->text() + QStringLiteral(".WPR");
    accept();
}
