#pragma once

class Db;

// Prints the organisation, portrait, each list on pages of its own: the staff by
// department (Mitarbeiter; a page per department with SeiteProAbteilung; only staff with
// time capture with OhneDeaktivierte), the hourly rates and the cost centres. Into the
// preview's pages or, in direct print, to the printer.
void MabDrucken(Db &db, bool Mitarbeiter, bool Stundensaetze, bool Kostenstellen, bool SeiteProAbteilung,
                bool OhneDeaktivierte);
