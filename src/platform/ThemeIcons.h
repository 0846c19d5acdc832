#pragma once

#include <QIcon>
#include <QString>

// The program's commands that show an icon.
enum class Command {
    New,
    Save,
    Delete,
    Print,
    SavePdf,
    Help,
    WholePage,
    ZoomIn,
    ZoomOut,
    PreviousPage,
    NextPage,
    Folder,
    Group,
    User,
    Undo,
    Close,
    Search,
    Rates,
    CostCentres,
    Free,
    InUse,
    Info,
    Edit,
    Columns,
    NewPerson,
    FitWidth,
    FitContents,
    OriginalWidth,
    FilterPanel,
    Filter,
    Export,
    ReadingValid,
    ReadingOverdue,
    ReadingMissing,
    Calendar,
    Copy,
};

// Icons come from a freedesktop icon theme that the distribution ships, chosen by name, so
// that the program looks like the desktop programs its users know. The theme is set by
// name, so it is found also without a desktop session.
void useIconTheme();

// The theme's name of a module's icon (module 1..60) and of a command's icon.
QString moduleIconName(int modul);
QString commandIconName(Command command);

QIcon moduleIcon(int modul);
QIcon commandIcon(Command command);
