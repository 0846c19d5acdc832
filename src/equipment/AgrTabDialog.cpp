/*
 * Lets the user edit a view definition through check boxes and two radio buttons. The constructor
 * loads the view from the profile file and builds the boxes from the code tables. ansicht() turns
 * the controls back into a view, which decides whether OK is enabled and is what save() writes.
 * The codes in a view name what is switched off, so loading and reading back both invert the state
 * of the boxes.
 */
#include "AgrTabDialog.h"

#include "FmBldDialog.h"
#include "VarGlobal.h"
#include "WinColor.h"
#include "WorkArea.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

struct BoxText
{
    int code;
    const char *text;
};

// The codes serve as keys of m_boxes, as numbers in the object names and as the values stored in
// the view, so renumbering an entry would change the meaning of views already saved.
const BoxText TabBoxes[] = {{0, "Grunddaten"}, {1, "Technische Daten"}, {2, "Bestehend aus ...."}, {3, "Wartungen"},
                        {4, "Zähler"},     {5, "Lebenslauf"},       {6, "Dokumentation"}};
const BoxText ColumnBoxes[] = {{10, "Status"},      {11, "Referenz"},       {12, "Solldatum"},
                           {13, "Istdatum"},    {14, "Betriebsstunden"}, {15, "Kosten"},
                           {16, "Wartungs- / Störungstext"}, {17, "Bearbeiter"}};
const BoxText DisplayBoxes[] = {{20, "Texte mehrzeilig"},
                           {21, "Wartungs- und Feedbacktext"},
                           {22, "Abgrenzungslinie Horz."},
                           {23, "Abgrenzungslinie Vert."}};

} // namespace

TAgrTabDlg::TAgrTabDlg(const ProfileFile &file, QWidget *parent)
    : QDialog(parent), m_file(file),
      m_rb24(new QRadioButton(QStringLiteral("Wartungsaufruf mit verschiedenen Registern (alle Registerkarten)"), this)),
      m_rb35(new QRadioButton(QStringLiteral("Wartungsaufruf Teil-Seitenansicht (analog Vexa 9.2.6)"), this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("AgrTabDlg"));
    setWindowTitle(QStringLiteral("Registeransicht anpassen"));
    const Registeransicht view = AnsichtLaden(file);
    auto group = [&](const QString &title, const auto &boxes) {
        auto *box = new QGroupBox(title, this);
        auto *layout = new QVBoxLayout(box);
        for (const BoxText &b : boxes) {
            auto *check = new QCheckBox(QString::fromUtf8(b.text), box);
            check->setObjectName(QStringLiteral("RB%1").arg(b.code));
            check->setChecked(!view.has(b.code));
            // Connected after setChecked: the initial state would otherwise fire toggled while
            // m_boxes is still half filled, and ansicht() would judge an incomplete view.
            connect(check, &QCheckBox::toggled, this, [this] { m_ok->setEnabled(ansicht().isSaveable()); });
            m_boxes.insert(b.code, check);
            layout->addWidget(check);
        }
        layout->addStretch();
        return box;
    };
    QGroupBox *display = group(QStringLiteral("Anzeige Lebenslauf"), DisplayBoxes);
    m_rb24->setObjectName(QStringLiteral("RB24"));
    m_rb35->setObjectName(QStringLiteral("RB35"));
    m_rb24->setChecked(!view.einseitigerEditor());
    m_rb35->setChecked(view.einseitigerEditor());
    // The layout reparents both radio buttons into the group box, where their common parent keeps
    // them mutually exclusive.
    display->layout()->addWidget(m_rb24);
    display->layout()->addWidget(m_rb35);

    auto *groups = new QHBoxLayout;
    groups->addWidget(group(QStringLiteral("Sichbare Register"), TabBoxes));
    groups->addWidget(group(QStringLiteral("Spalten Lebenslauf"), ColumnBoxes));
    groups->addWidget(display);

    auto *abbrechen = new QPushButton(QStringLiteral("&Abbrechen"), this);
    m_ok->setObjectName(QStringLiteral("BtnOk"));
    m_ok->setEnabled(ansicht().isSaveable());
    connect(m_ok, &QPushButton::clicked, this, &TAgrTabDlg::save);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    auto *bottom = new QWidget(this);
    bottom->setAutoFillBackground(true);
    QPalette look = bottom->palette();
    look.setColor(QPalette::Window, fromWinColor(12493965));
    bottom->setPalette(look);
    auto *buttons = new QHBoxLayout(bottom);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(abbrechen);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(bottom);
    TFmBldDlg::InitFormFont(this);
    adjustSize();
    // With no positive work area set, the position is left to Qt.
    if (MdiRechts > MdiLinks && MdiUnten > MdiOben)
        centreInWorkArea(this, 2);
}

// Collects the codes of the unchecked boxes: clearing "Zähler" adds 4, checking it again leaves 4
// out.
Registeransicht TAgrTabDlg::ansicht() const
{
    Registeransicht view;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        if (!it.value()->isChecked())
            view.codes.insert(it.key());
    // The radio buttons are not in m_boxes, so their choice is added here as a code of its own.
    if (!m_rb24->isChecked())
        view.codes.insert(Registeransicht::Einseitig);
    return view;
}

void TAgrTabDlg::save()
{
    m_file.write(ansicht().lines());
    accept();
}
