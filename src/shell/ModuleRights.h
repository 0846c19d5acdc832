#pragma once

#include "GroupRight.h"

class Db;

// Fills the read and edit rights of every module in MenTab from the group's row; a group
// that does not exist grants nothing.
void loadGroupRights(Db &db, int segId);
// Whether the current user may open a module at all: module 0 (no module) always, any
// other with its read or its edit right. The navigation bar and every opening of a module
// window or dialog apply this one rule, so that no second path opens what the bar hides.
bool moduleAllowed(int modul);
