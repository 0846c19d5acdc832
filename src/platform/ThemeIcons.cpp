/*
 * Maps module numbers and commands to freedesktop icon names and loads the icons from one fixed
 * theme. Two constant tables hold the names; the name functions search them from the top, and the
 * icon functions pass the result to Qt's theme lookup. useIconTheme() sets the search folders and
 * the theme that this lookup uses, so it belongs before the first icon is asked for.
 */
#include "ThemeIcons.h"

#include <QDir>

namespace {

const QString Theme = QStringLiteral("Adwaita");

// Modules by number, as the navigation bar offers them; 0 is "Alle Fenster schliessen".
constexpr struct
{
    // Numbers may have gaps, such as 26: the lookup compares this field and does not use the
    // position in the table.
    int modul;
    const char *icon;
} ModuleIcons[] = {
    {0, "window-close"},
    {3, "dialog-password"},
    {5, "preferences-system"},
    {6, "system-users"},
    {7, "x-office-address-book"},
    {9, "document-properties"},
    {10, "accessories-calculator"},
    {11, "applications-engineering"},
    {12, "package-x-generic"},
    {13, "x-office-spreadsheet"},
    {14, "user-away"},
    {15, "network-workgroup"},
    {16, "x-office-spreadsheet-template"},
    {17, "emblem-package"},
    {18, "appointment-new"},
    {19, "emblem-system"},
    {20, "mail-send"},
    {21, "system-run"},
    {22, "x-package-repository"},
    {23, "task-due"},
    {24, "document-print"},
    {25, "x-office-presentation"},
    {27, "preferences-other"},
    {28, "folder-documents"},
    {29, "x-office-document"},
    {30, "edit-clear-all"},
    {32, "x-office-calendar"},
    {34, "document-page-setup"},
    {35, "x-office-drawing"},
    {36, "document-open-recent"},
    {37, "insert-object"},
    {38, "appointment-soon"},
    {39, "dialog-warning"},
    {40, "x-office-drawing-template"},
    {41, "text-x-generic"},
    {42, "x-office-document-template"},
    {43, "applications-utilities"},
};

// Several commands may share one icon, as Free and ReadingValid do. Each command now has a row;
// nothing checks this at compile time, so a new one needs its row added here.
constexpr struct
{
    Command command;
    const char *icon;
} CommandIcons[] = {
    {Command::New, "document-new"},
    {Command::Save, "document-save"},
    {Command::Delete, "edit-delete"},
    {Command::Print, "document-print"},
    {Command::SavePdf, "document-save-as"},
    {Command::Help, "help-browser"},
    {Command::WholePage, "zoom-fit-best"},
    {Command::ZoomIn, "zoom-in"},
    {Command::ZoomOut, "zoom-out"},
    {Command::PreviousPage, "go-previous"},
    {Command::NextPage, "go-next"},
    {Command::Folder, "folder"},
    {Command::Group, "system-users"},
    {Command::User, "avatar-default"},
    {Command::Undo, "edit-undo"},
    {Command::Close, "window-close"},
    {Command::Search, "edit-find"},
    {Command::Rates, "accessories-calculator"},
    {Command::CostCentres, "x-office-spreadsheet"},
    {Command::Free, "emblem-default"},
    {Command::InUse, "dialog-warning"},
    {Command::Info, "dialog-information"},
    {Command::Edit, "accessories-text-editor"},
    {Command::Columns, "format-justify-left"},
    {Command::NewPerson, "contact-new"},
    {Command::FitWidth, "format-justify-fill"},
    {Command::FitContents, "format-indent-more"},
    {Command::OriginalWidth, "zoom-original"},
    {Command::FilterPanel, "view-restore"},
    {Command::Filter, "edit-select-all"},
    {Command::Export, "x-office-spreadsheet"},
    {Command::ReadingValid, "emblem-default"},
    {Command::ReadingOverdue, "dialog-warning"},
    {Command::ReadingMissing, "dialog-error"},
    {Command::Calendar, "x-office-calendar"},
    {Command::Copy, "edit-copy"},
};

} // namespace

void useIconTheme()
{
    // Without a desktop session (a bare X server, offscreen) Qt does not look in the
    // system's icon folders by itself.
    QStringList paths = QIcon::themeSearchPaths();
    // The default applies only when the variable is unset; one that is set but empty adds no
    // folder.
    const QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString &dir : dataDirs.split(':', Qt::SkipEmptyParts)) {
        const QString icons = dir + QStringLiteral("/icons");
        // "/usr/share" gives "/usr/share/icons". It goes behind the paths Qt already knows, and a
        // folder listed twice is added once.
        if (!paths.contains(icons) && QDir(icons).exists())
            paths << icons;
    }
    // This call replaces the whole list, which is why the list was started from Qt's present
    // paths.
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(Theme);
}

QString moduleIconName(int modul)
{
    for (const auto &entry : ModuleIcons)
        if (entry.modul == modul)
            return QString::fromLatin1(entry.icon);
    // A module without a row, such as 1 or 26, gets this general icon name.
    return QStringLiteral("application-x-executable");
}

QString commandIconName(Command command)
{
    for (const auto &entry : CommandIcons)
        if (entry.command == command)
            return QString::fromLatin1(entry.icon);
    // Unlike a module, a command without a row has no substitute: its name is empty.
    return {};
}

QIcon moduleIcon(int modul)
{
    // A name found neither in the theme nor in Qt's fallbacks gives a null icon, not an error.
    return QIcon::fromTheme(moduleIconName(modul));
}

QIcon commandIcon(Command command)
{
    return QIcon::fromTheme(commandIconName(command));
}
