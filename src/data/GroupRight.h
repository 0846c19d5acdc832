#pragma once

#include <QVariant>

// A right of a user group counts as granted when its value begins with "T" or "Y".
bool rightGranted(const QVariant &value);
