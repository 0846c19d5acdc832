#pragma once

// The stored codes of a work order, shared by the lists, printouts and rules that read them.

// The status values of a work order (WstDaten).
enum WalStatusWert { StatusOffen = 1, StatusGeplant = 2, StatusGedruckt = 3, StatusErledigt = 4 };

// Wal_Herkunft of the life record's entries.
enum WalHerkunft { HerkunftManuell = 10, HerkunftStoerung = 11, HerkunftInformation = 12, HerkunftArbeitsanweisung = 13 };
