/*
 * Prints the user groups with their rights for each module and the list of users into the page
 * store of the preview dialog. The module grid of PrnLbDlg serves as shared working storage:
 * fillModuleRows() must have filled it before SegDatenDrucken() prints rights, because the
 * printing code only adds group columns to existing rows. Rights are gathered for two groups at a
 * time, printed as a page and then replaced by the next pair. Each list tracks its own vertical
 * position and repeats its page head after a break.
 */
#include "SegDrucken.h"

#include "Db.h"
#include "ThemeIcons.h"
#include "ModuleRights.h"
#include "NavigationItems.h"
#include "PasswordHash.h"
#include "PrnLbDialog.h"
#include "PrnPrevDialog.h"
#include "PrnStandard.h"
#include "VarGlobal.h"

#include <utility>

namespace {

// Columns of the module rows in SgDat.
enum { ColImage, ColCaption, ColModule, ColFirstGroup, ColSecondGroup };
// Indexed by the number of groups collected so far, so gruppenDrucken() must flush the page at 2,
// before the index runs past the end.
const int GroupColumns[] = {ColFirstGroup, ColSecondGroup};
// The fixed length keeps the printout from hinting at the length of the real password.
const QString Verdeckt = QStringLiteral("************");

StringGrid &rows()
{
    return PrnLbDlg->SgDat;
}

PageStore &pages()
{
    return *PrnPrevDlg->PP1;
}

void directFooter()
{
    if (pages().DirectPrint())
        PrnFuss(PrnSeite);
}

// Title, column heads and rules of every page; returns the first row position.
int seitenKopf(const QString &titel, const QList<std::pair<int, QString>> &spalten)
{
    PrnKopf();
    PrnText(PrnLinks, 450, 9, fsBold | fsUnderline, titel, 0);
    directFooter();
    PrnLinieH(PrnLinks, 550, PrnRechts, 2);
    PrnLinieH(PrnLinks, 650, PrnRechts, 2);
    for (const auto &[x, text] : spalten)
        PrnText(x, 580, 8, fsBold, text, 0);
    return 700;
}

// The x at which a group column's texts are centred.
int groupX(int column)
{
    return PrnLinks + (column == ColFirstGroup ? 1100 : 1600);
}

int gruppenKopf()
{
    const int y = seitenKopf(QStringLiteral("Benutzergruppen:"), {{PrnLinks, QStringLiteral("Funktionen:")}});
    for (int column : GroupColumns)
        if (!rows().cell(column, 0).isEmpty())
            PrnText(groupX(column), 580, 8, fsBold, rows().cell(column, 0), 2);
    return y;
}

// One page of rights: the groups named in row 0 of columns 3 and 4.
void gruppenSeite()
{
    int y = gruppenKopf();
    for (int r = 0; r < rows().rowCount(); ++r) {
        // The check comes before the row is drawn, so a row is not split; the new page needs its
        // own head, which also resets y to 700.
        if (PrnUnten < y + 250) {
            pages().NewPage();
            y = gruppenKopf();
        }
        const QString image = rows().cell(ColImage, r);
        if (!rows().cell(ColModule, r).isEmpty()) {
            PrnFeld(PrnLinks + 100, y, 8, 650, 0, rows().cell(ColCaption, r), 0);
            if (!image.isEmpty())
                printCanvas().stretchDraw(PrnLinks + 45, y - 15, PrnLinks + 87, y + 27,
                                          moduleIcon(image.toInt()).pixmap(48, 48).toImage());
            // An empty name in row 0 marks an unused column. With an odd number of groups, this
            // hides the rights of an earlier group still held in the second column.
            for (int column : GroupColumns)
                if (!rows().cell(column, 0).isEmpty())
                    PrnFeld(groupX(column), y, 8, 250, fsBold, rows().cell(column, r), 2);
            y += 50;
        } else {
            y += 15;
            PrnText(PrnLinks + 60, y, 8, fsBold | fsUnderline, rows().cell(ColCaption, r), 0);
            y += 60;
        }
    }
    // Only the names are cleared, which is enough to switch both columns off until the next groups
    // are entered.
    for (int column : GroupColumns)
        rows().setCell(column, 0, {});
}

// Rights pages, two groups each; true when at least one page was printed.
bool gruppenDrucken(Db &db)
{
    int collected = 0;
    for (const DbRow &group :
         db.rows("select * from SegDaten where Seg_Id > ? order by Seg_Name", {SystemVerwalterId})) {
        // Flushing waits until a third group turns up, so no blank page follows the last pair.
        // Five groups give pages of 2, 2 and 1.
        if (collected == 2) {
            gruppenSeite();
            pages().NewPage();
            collected = 0;
        }
        const int column = GroupColumns[collected++];
        rows().setCell(column, 0, group.value("Seg_Name").toString());
        // Row 0 is skipped because it holds the group names.
        for (int r = 1; r < rows().rowCount(); ++r) {
            const QString modul = rows().cell(ColModule, r);
            QString text;
            if (!modul.isEmpty() && modul != QLatin1String("0")) {
                if (rightGranted(group.value("SEG_MR" + modul)))
                    text = QStringLiteral("Read only");
                // Tested second so that the write right replaces the text of the read right when a
                // group has both.
                if (rightGranted(group.value("SEG_MB" + modul)))
                    text = QStringLiteral("Read/Write");
            }
            rows().setCell(column, r, text);
        }
    }
    if (collected > 0)
        gruppenSeite();
    return collected > 0;
}

int benutzerKopf()
{
    return seitenKopf(QStringLiteral("Benutzerliste:"), {{PrnLinks, QStringLiteral("Loginname:")},
                                                          {PrnLinks + 650, QStringLiteral("Passwort:")},
                                                          {PrnLinks + 1250, QStringLiteral("Benutzergruppe:")}});
}

void benutzerDrucken(Db &db)
{
    // The outer join keeps users whose group does not exist; their group field stays empty.
    const DbRows users = db.rows("select Ben_Name, Ben_Passwort, Ben_SegId, Ben_Id, Seg_Name from BenDaten "
                                 "left outer join SegDaten on Ben_SegId = Seg_Id where Ben_Id > ? order by Ben_Name",
                                 {SystemVerwalterId});
    int y = benutzerKopf();
    for (const DbRow &user : users) {
        if (PrnUnten < y + 200) {
            y += 50;
            PrnLinieH(PrnLinks, y, PrnRechts, 2);
            pages().NewPage();
            y = benutzerKopf();
        }
        const QString name = user.value("Ben_Name").toString();
        // The stored password is only tested against the login name and is not itself printed.
        const bool isLoginName = PasswordHash::matches(user.value("Ben_Passwort").toString(), name);
        PrnFeld(PrnLinks, y, 8, 500, 0, name, 0);
        PrnFeld(PrnLinks + 650, y, 8, 500, 0, isLoginName ? name : Verdeckt, 0);
        PrnFeld(PrnLinks + 1250, y, 8, 500, 0, user.value("Seg_Name").toString(), 0);
        y += 50;
    }
    y += 50;
    PrnLinieH(PrnLinks, y, PrnRechts, 2);
}

} // namespace

void fillModuleRows()
{
    const QHash<QString, bool> visible = navigationVisibility(LoginModus);
    rows().clear();
    for (const NavGroup &group : navigationGroups()) {
        // The groups have no picture of their own: column 0 stays empty.
        rows().appendRow({QString(), group.caption, QString()});
        for (const NavItem &item : group.items)
            if (item.module > 0 && visible.value(item.name))
                rows().appendRow({QString::number(item.module), item.caption, QString::number(item.module)});
    }
}

void SegDatenDrucken(Db &db, bool Gruppen, bool Benutzer)
{
    PrnSeiteInit(0, QStringLiteral("Benutzergruppen drucken"));
    pages().BeginDoc();
    PrnSeite = 0;
    const bool gruppen = Gruppen && gruppenDrucken(db);
    if (Benutzer) {
        // The user list needs a fresh page only after rights pages; otherwise it starts on the
        // first one.
        if (gruppen)
            pages().NewPage();
        benutzerDrucken(db);
    }
    pages().EndDoc();
    addPageFooters();
}
