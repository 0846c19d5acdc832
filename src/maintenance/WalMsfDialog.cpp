/*
 * Shows a small window with one line edit and closes it either accepted, with the text in FText,
 * or rejected.
 */
#include "WalMsfDialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TWalMsfDlg::TWalMsfDlg(QWidget *parent) : QDialog(parent, Qt::Tool), Ed1(new QLineEdit)
{
    setObjectName(QStringLiteral("WalMsfDlg"));
    setWindowTitle(QStringLiteral("Neuer MSR-Filtertext"));
    Ed1->setObjectName(QStringLiteral("Ed1"));
    auto *ok = new QPushButton(QStringLiteral("Übernehmen"));
    ok->setObjectName(QStringLiteral("BtnUebernehmen"));
    // Makes Enter in the line edit press this button.
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Abbrechen"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Ed1);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TWalMsfDlg::BtnUebernehmenClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TWalMsfDlg::BtnUebernehmenClick()
{
    FText = Ed1->text();
    // Only a zero-length text rejects; blanks are not trimmed and count as text. FText has been
    // replaced in either case.
    if (FText.isEmpty())
        reject();
    else
        accept();
}
