#pragma once

#include <QVariant>

class Db;

// A right of a user group counts as granted when its value begins with "T" or "Y".
bool rightGranted(const QVariant &value);
// Fills the read and edit rights of every module in MenTab from the group's row; a group
// that does not exist grants nothing.
void loadGroupRights(Db &db, int segId);
