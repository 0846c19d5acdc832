#pragma once

class Db;

// The documentation sheet of one work order on portrait pages: equipment, the maintenance or
// fault with its dates, state, readings, previous execution and instructions, the person in
// charge and the feedback, the external supplier, the spare parts with their amounts and the
// planned and booked effort and costs. With NeuerAuftrag it is a print job of its own
// ("Wartungsdokumentation drucken"); without, it draws from its page header onward on the
// current page of a job that the caller began and ends.
void WartungsdokumentDrucken(Db &db, int WalId, bool NeuerAuftrag);
