#pragma once

// The stored codes of a work order, shared by the lists, printouts and rules that read them.

// The status values of a work order (WstDaten).
enum WalStatusWert { StatusOffen = 1, StatusGeplant = 2, StatusGedruckt = 3, StatusErledigt = 4 };

// Wal_Herkunft of the life record's entries.
enum WalHerkunft { HerkunftManuell = 10, HerkunftStoerung = 11, HerkunftInformation = 12, HerkunftArbeitsanweisung = 13 };

// Wat_IntvTyp: how a task falls due. The types from IntervallZeit on are due by the calendar.
enum WatIntervallTyp { OhneIntervall = 0, IntervallZaehler = 1, IntervallZeit = 2, IntervallBeide = 3 };
// The shortest interval a task due by the calendar runs on.
constexpr int KuerzestesIntervall = 1;
