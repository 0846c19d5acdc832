#pragma once

#include <QIcon>

// The icon of a module (its number 1..60), drawn by the program: window icons and the
// images of the navigation items.
QIcon moduleIcon(int modul);
