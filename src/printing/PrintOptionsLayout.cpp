/*
 * Builds the controls shared by the print-options dialogs and returns plain pointers to them; the
 * dialog is their parent and deletes them.
 */
#include "PrintOptionsLayout.h"

#include "PrnFrame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

PrintOptionsParts layOutPrintOptions(QDialog *dialog, QWidget *choices, const QString &settingsKey)
{
    PrintOptionsParts parts{};
    parts.frame = new TPrnAuswahl(dialog);
    parts.frame->setObjectName(QStringLiteral("PrnAuswahl1"));
    parts.drucken = new QPushButton(QStringLiteral("Drucken"), dialog);
    parts.vorschau = new QPushButton(QStringLiteral("Vorschau"), dialog);
    parts.abbrechen = new QPushButton(QStringLiteral("Abbrechen"), dialog);
    QObject::connect(parts.abbrechen, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(parts.drucken);
    buttons->addWidget(parts.vorschau);
    buttons->addWidget(parts.abbrechen);

    auto *layout = new QVBoxLayout(dialog);
    // Adding choices to the layout makes the dialog its parent and owner; a null one just puts the
    // frame on top.
    if (choices)
        layout->addWidget(choices);
    layout->addWidget(parts.frame);
    layout->addLayout(buttons);
    // The dialog keeps to its size hint, so it can't be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    parts.frame->InitFrame(settingsKey);
    return parts;
}
