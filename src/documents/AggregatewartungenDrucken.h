#pragma once

class Db;
class ScratchTree;

// The maintenance tasks of every item below the first node of the scratch tree, as one
// ruled landscape table: MSR number, item, task, and its interval data by operating hours
// and by time. Structured, every child of the first node opens a group with its own title
// and table; otherwise one list runs over all items.
void AggregatewartungenDrucken(Db &db, const ScratchTree &TK1, bool Strukturiert);
