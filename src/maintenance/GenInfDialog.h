#pragma once

#include <QDialog>
#include <QList>
#include <QPair>

class Db;
class ListGrid;

// The log of the newest generation runs as label and value rows.
QList<QPair<QString, QString>> generierungsdaten(Db &db);

// "Generierungsdaten": the log of the newest generation runs.
class TGenInfDlg : public QDialog
{
    Q_OBJECT
public:
    explicit TGenInfDlg(Db &db, QWidget *parent = nullptr);

    ListGrid *Sg;

private:
    void LadeGenerierungsdaten(Db &db);
    // The labels 200 wide or as wide as the longest, the values the rest of the width.
    void columnWidths();
};
