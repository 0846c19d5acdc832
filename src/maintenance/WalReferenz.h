#pragma once

#include <QString>

// A work order's reference as lists show it: the kind of the order in front, "W-" for
// maintenance and manual entries (origin up to 10), "S-" for faults (11), "I-" for
// information (12) and "A-" for work instructions and any later kind.
QString WalReferenzText(int herkunft, const QString &referenz);
