/*
 * Edits a single task name in a line edit and closes with accept or reject. Saving here means
 * accepting: nothing is stored, and the opener takes the text from Edit1.
 */
#include "WatDatDialog.h"

#include "FmBldDialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TWatDatDlg::TWatDatDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Wartungsbezeichnung editieren"));
    resize(629, 150);
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Editierfenster"), this);
    auto *groupLayout = new QVBoxLayout(group);
    Edit1 = new QLineEdit(group);
    // Qt cuts longer text to 50 characters, also when the opener sets it.
    Edit1->setMaxLength(50);
    groupLayout->addWidget(Edit1);
    layout->addWidget(group);
    auto *buttons = new QHBoxLayout;
    BtnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    BtnSpeichern = new QPushButton(QStringLiteral("Speichern/Beenden"), this);
    buttons->addStretch();
    buttons->addWidget(BtnAbbrechen);
    buttons->addWidget(BtnSpeichern);
    layout->addLayout(buttons);
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnSpeichern, &QPushButton::clicked, this, &QDialog::accept);
    // A task cannot be confirmed without a name.
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString &text) { BtnSpeichern->setEnabled(!text.isEmpty()); });
    // The field starts empty and textChanged has not fired yet, so the button needs its first
    // state set by hand.
    BtnSpeichern->setEnabled(false);
    TFmBldDlg::InitFormFont(this);
}

void TWatDatDlg::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Set again at each showing, so the button matches whatever name the opener has put in.
    BtnSpeichern->setEnabled(!Edit1->text().isEmpty());
    Edit1->setFocus();
}
