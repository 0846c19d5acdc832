/*
 * Builds the information box in its constructor: icon, product name, version and an Ok button that
 * closes it. The texts are copied from the globals at that moment, so these must be set before.
 */
#include "HlpDialog.h"

#include "FmBldDialog.h"
#include "VarGlobal.h"
#include "VisualStyle.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

THelpDlg::THelpDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Info"));
    TFmBldDlg::InitFormFont(this);
    auto *layout = new QGridLayout(this);
    auto *Im1 = new QLabel(this);
    Im1->setPixmap(applicationIcon().pixmap(48, 48));
    layout->addWidget(Im1, 0, 0, 2, 1, Qt::AlignTop);
    auto *product = new QLabel(ProduktName + " XE11", this);
    // Starts from the label's own font, so that only size and weight differ.
    QFont big = product->font();
    big.setPointSize(16);
    big.setBold(true);
    product->setFont(big);
    layout->addWidget(product, 0, 1);
    layout->addWidget(new QLabel("Version " + VersionProg, this), 1, 1);
    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 2, 1, Qt::AlignRight);
}
