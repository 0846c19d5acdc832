#pragma once

#include <QDialog>
#include <QList>

class Db;
class ListGrid;

// The counter list export: the counters of the counter window with their settings, written
// with their header row to an Excel workbook.
class TZwlExpDlg : public QDialog
{
    Q_OBJECT
public:
    TZwlExpDlg(Db &db, const QList<int> &agrIds, int anzTyp, QWidget *parent = nullptr);

    enum Column { ColVater, ColName, ColMsr, ColTyp, ColSps, ColFaktor, ColEinheit, ColErfassung, ColIntervall };

    ListGrid *Sg1;
    // The display mode of the counter window (1 to 4).
    int AnzTyp;

    // "Excelexport": asks for the file; returns the file written, empty when none was.
    QString ExcelExport();
};
