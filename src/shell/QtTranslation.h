#pragma once

class QCoreApplication;

// Qt's own dialogs and menus (file and colour pickers, the context menu of every text
// field) speak German: the distribution's translations of Qt are loaded. False when they
// are not installed.
bool installQtTranslation(QCoreApplication &app);
