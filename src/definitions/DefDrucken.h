#pragma once

#include <array>

class Db;

// The ten definition lists in their numbers 1 to 10: types, priorities, states, maintenance
// origins, fault causes, technical data, commission numbers, storage locations, maintenance
// templates, counter units.
constexpr int DefListCount = 10;
using DefListFlags = std::array<bool, DefListCount>; // [0] is list 1

// The list number that the node code of the definitions tree prints; 0 for none.
int DefDruckNr(int nodeCode);
// The lists the print dialog checks: all, the three of the equipment area (1, 2, 3), the
// three of the maintenance area (4, 5, 9), or the one list Nr.
DefListFlags DefDruckVorwahl(bool Alle, bool AllAggr, bool AllWal, int Nr);

// Prints the chosen lists, each from a new page, in the order types, priorities, states,
// origins, fault causes, technical data, commission numbers, counter units, storage
// locations, templates; every entry with the number of its uses.
void DefinitionenDrucken(Db &db, const DefListFlags &lists);
