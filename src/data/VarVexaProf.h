#pragma once

// Document root and the one-shot requests between windows: the requesting window sets
// one just before it shows the target, the target acts on it when activated and resets it.

#include <QString>

extern QString DokPfad;
extern int GotoAgrId;
extern int GotoWatId;
extern int GotoDefModus;
extern int GotoDefId;
extern bool BstGeaendert;
extern bool AgrWatNeuLaden;
