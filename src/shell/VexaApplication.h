#pragma once

#include <QApplication>

// The program's application object. An error that escapes a window's slot or event
// handler (a refused save, a lost connection) is shown in the system's message box and
// the program carries on: no database error ends it.
class VexaApplication : public QApplication
{
    Q_OBJECT
public:
    VexaApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
