#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

// Which list shows the light: each has its own images and its own reference day.
enum class AmpelArt {
    // The life record of an item: images 12 to 17, measured from the execution date or today.
    Lebenslauf,
    // The work-order overview: images 29 to 34, measured from the execution date or now.
    Uebersicht,
    // The planning window and the task overview: images 7 and 30 to 34, always from now.
    Planung,
};

// The deadline light of a work order: where the reference day lies in the window from the
// due date `soll` to the latest date `max`, by quarters. Without a latest date the list's
// own image; before the due day "early"; after the latest day "overdue". The reference day
// on the due day (no part of the window elapsed yet) and a window that ends on its due day
// (nothing to divide by) both show "overdue", in every list alike.
int Terminampel(AmpelArt art, const QDateTime &soll, const QDateTime &max, const QDateTime &ist,
                const QDateTime &jetzt);

// What the images of the work-order lists stand for, the words an export writes in their
// place: an order's kind by its origin, its status by Wal_Status, and each deadline light of
// the list `art` by image (the image without a latest date only where it is the light's own).
QString WalArtName(int herkunft);
QString WalStatusName(int status);
QHash<int, QString> TerminampelNamen(AmpelArt art);
// The images 0 to 8 of the planning list and the life record: the kinds 0 maintenance,
// 1 fault, 2 manual entry, 3 information, 4 work instruction, and the states 5 to 8.
QHash<int, QString> WalListenBildNamen();
