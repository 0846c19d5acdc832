#pragma once

// The layout of a life-record report and its template file (".Rep" in the profiles folder):
// which kinds and states of work orders it lists, its title, the fonts, and its columns in
// report order with their widths and filter texts. The file's lines, all optional:
//     CBWartungen … CBErledigt   the kind and status boxes that are ticked
//     Titel<report title>
//     Nr=<code>;<width mm>;<filter>;   a shown column (codes 1 to 10)
//     FTitel=<size index>;  FGrid=<size index>;   sizes 6, 7, 8, 9, 10 as 0 to 4
//     TTitelfett  TGridfett       bold column titles, bold cells

#include <QString>
#include <QStringList>

#include <array>

class RepTemplate
{
public:
    static constexpr int CodeCount = 10;
    // Fixed column title of a field code ("Solldatum" … "Kosten").
    static QString titel(int code);
    // Codes 7 to 10 hold numbers, summed in the printout.
    static bool istZahl(int code) { return code >= 7 && code <= 10; }
    static const QList<int> &schriftGroessen();

    struct Spalte
    {
        int code = 0;
        int breite = 30; // millimetres
        QString filter = QStringLiteral("*");
        bool angewaehlt = false;
        bool operator==(const Spalte &) const = default;
    };

    // The kind and status boxes in the order of the file's key lines.
    enum Box { Wartungen, Stoerungen, Anweisungen, Information, Offen, Geplant, Erledigt, BoxCount };
    static const QStringList &boxSchluessel();

    std::array<bool, BoxCount> boxen{};
    QString reportTitel;
    int fTitel = 2; // index into schriftGroessen()
    int fGrid = 2;
    bool tFett = true;
    bool gFett = false;
    // Every code once: the named ones in the file's order, then the others.
    QList<Spalte> spalten;

    // Takes over a template's lines. A column line whose code is no whole number from 1 to
    // 10, whose width is no whole number, or that names a code again is skipped.
    void apply(const QStringList &lines);
    QStringList lines() const;

    // Reads a template file; false with the reason when it is missing or damaged (the
    // layout is then unchanged).
    bool load(const QString &fileName, QString *error = nullptr);
    bool save(const QString &fileName, QString *error = nullptr) const;
};
