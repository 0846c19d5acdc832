-- Rows that exist before the program starts: the code tables the program only reads,
-- the absence and appointment types with their fixed ids, the evaluation answer lists,
-- the category that stands for "no category" and the root of the equipment tree.

-- Work-order status (Wal_Status).
insert into WstDaten (Wst_Id, Wst_Bezeichnung) values (1, 'Offen');
insert into WstDaten (Wst_Id, Wst_Bezeichnung) values (2, 'Geplant');
insert into WstDaten (Wst_Id, Wst_Bezeichnung) values (3, 'Gedruckt');
insert into WstDaten (Wst_Id, Wst_Bezeichnung) values (4, 'Erledigt');

-- Engagement of an external firm; 2 is the status with fitter, date and time.
insert into WesDaten (Wes_Id, Wes_Bezeichnung) values (1, 'Nicht aufgeboten');
insert into WesDaten (Wes_Id, Wes_Bezeichnung) values (2, 'Aufgeboten');
insert into WesDaten (Wes_Id, Wes_Bezeichnung) values (3, 'Arbeiten ausgeführt');
insert into WesDaten (Wes_Id, Wes_Bezeichnung) values (4, 'Abgerechnet');

-- Counter capture methods; 2 is read by hand (reading rounds).
insert into ZerDaten (Zer_Id, Zer_Bezeichnung) values (1, 'Automatisch (Leitsystem)');
insert into ZerDaten (Zer_Id, Zer_Bezeichnung) values (2, 'Handablesung');

-- Reading intervals in days. The equipment window maps ids 0 to 4 to 365, 1, 7, 14 and
-- 30 days; the list is sorted by this text, so the numbers are padded to sort by size.
insert into ZInDaten (ZIn_Id, ZIn_Intervall) values (0, '365');
insert into ZInDaten (ZIn_Id, ZIn_Intervall) values (1, '  1');
insert into ZInDaten (ZIn_Id, ZIn_Intervall) values (2, '  7');
insert into ZInDaten (ZIn_Id, ZIn_Intervall) values (3, ' 14');
insert into ZInDaten (ZIn_Id, ZIn_Intervall) values (4, ' 30');

-- Counter types. A counter read by hand is always given type 1.
insert into ZTyDaten (Zty_Id, Zty_Bezeichnung) values (1, 'Standardzähler');
insert into ZTyDaten (Zty_Id, Zty_Bezeichnung) values (2, 'Betriebsstundenzähler');
insert into ZTyDaten (Zty_Id, Zty_Bezeichnung) values (3, 'Energiezähler');
insert into ZTyDaten (Zty_Id, Zty_Bezeichnung) values (4, 'Mengenzähler');

-- Absence kinds 0 to 5 (5: holiday absences) and appointment kinds 13 to 15.
insert into AbtDaten (Abt_Id, Abt_Name, Abt_Farbe) values (0, 'Ferien', 9498256);
insert into AbtDaten (Abt_Id, Abt_Name, Abt_Farbe) values (1, 'Krankheit', 10526975);
insert into AbtDaten (Abt_Id, Abt_Name, Abt_Farbe) values (2, 'Unfall', 7915775);
insert into AbtDaten (Abt_Id, Abt_Name, Abt_Farbe) values (3, 'Militär / Zivilschutz', 9223870);
insert into AbtDaten (Abt_Id, Abt_Name, Abt_Farbe) values (4, 'Weiterbildung', 16763040);
insert into AbtDaten (Abt_Id, Abt_Name, Abt_Farbe) values (5, 'Feiertag', 14474460);
insert into AbtDaten (Abt_Id, Abt_Name, Abt_Farbe) values (13, 'Arbeitsanweisung', 10551295);
insert into AbtDaten (Abt_Id, Abt_Name, Abt_Farbe) values (14, 'Störung', 8421631);
insert into AbtDaten (Abt_Id, Abt_Name, Abt_Farbe) values (15, 'Wartung', 16763008);

-- Supplier evaluation: status (0 for a new evaluation) and the answer lists.
insert into LfsDaten (Lfs_Id, Lfs_Text) values (0, 'nicht beurteilt');
insert into LfsDaten (Lfs_Id, Lfs_Text) values (1, 'nicht zugelassen');
insert into LfsDaten (Lfs_Id, Lfs_Text) values (2, 'bedingt zugelassen');
insert into LfsDaten (Lfs_Id, Lfs_Text) values (3, 'zugelassen');

insert into LftDaten (Lft_Id, Lft_Text) values (1, 'immer eingehalten');
insert into LftDaten (Lft_Id, Lft_Text) values (2, 'meistens eingehalten');
insert into LftDaten (Lft_Id, Lft_Text) values (3, 'oft nicht eingehalten');

insert into LfkDaten (Lfk_Id, Lfk_Text) values (1, 'eingehalten');
insert into LfkDaten (Lfk_Id, Lfk_Text) values (2, 'leicht überschritten');
insert into LfkDaten (Lfk_Id, Lfk_Text) values (3, 'deutlich überschritten');

insert into LfqDaten (Lfq_Id, Lfq_Text) values (1, 'sehr gut');
insert into LfqDaten (Lfq_Id, Lfq_Text) values (2, 'gut');
insert into LfqDaten (Lfq_Id, Lfq_Text) values (3, 'genügend');
insert into LfqDaten (Lfq_Id, Lfq_Text) values (4, 'ungenügend');

insert into LfiDaten (Lfi_Id, Lfi_Text) values (1, 'vorhanden');
insert into LfiDaten (Lfi_Id, Lfi_Text) values (2, 'in Vorbereitung');
insert into LfiDaten (Lfi_Id, Lfi_Text) values (3, 'nicht vorhanden');

insert into LfuDaten (Lfu_Id, Lfu_Text) values (1, 'vorbildlich');
insert into LfuDaten (Lfu_Id, Lfu_Text) values (2, 'gut');
insert into LfuDaten (Lfu_Id, Lfu_Text) values (3, 'genügend');
insert into LfuDaten (Lfu_Id, Lfu_Text) values (4, 'ungenügend');

insert into LfeDaten (Lfe_Id, Lfe_Text) values (1, 'sparsam');
insert into LfeDaten (Lfe_Id, Lfe_Text) values (2, 'durchschnittlich');
insert into LfeDaten (Lfe_Id, Lfe_Text) values (3, 'hoch');

insert into LfrDaten (Lfr_Id, Lfr_Text) values (1, 'erneuerbar / wiederverwertbar');
insert into LfrDaten (Lfr_Id, Lfr_Text) values (2, 'teilweise wiederverwertbar');
insert into LfrDaten (Lfr_Id, Lfr_Text) values (3, 'nicht wiederverwertbar');

-- Contact persons without a category carry category number 0 in the address list;
-- this row lets the category filter show or hide them. It is never offered for
-- assignment.
insert into KatDaten (Kat_Id, Kat_Name) values (0, 'Ohne Kategorie');

-- The single root of the equipment tree.
insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung) values (1, -1, 'Gesamtanlage');

-- Generators start above the fixed rows. Raised, never lowered, so that running this
-- on a database with data does no harm; works the same whatever RESTART semantics the
-- server version has.
set term ^ ;

execute block
as
declare variable m integer;
declare variable c bigint;
begin
  select coalesce(max(Agr_Id), 0) from AgrDaten into :m;
  c = gen_id(GEN_AGR_ID, 0); if (m > c) then c = gen_id(GEN_AGR_ID, m - c);
  select coalesce(max(Kat_Id), 0) from KatDaten into :m;
  c = gen_id(GEN_KAT_ID, 0); if (m > c) then c = gen_id(GEN_KAT_ID, m - c);
  select coalesce(max(Wst_Id), 0) from WstDaten into :m;
  c = gen_id(GEN_WST_ID, 0); if (m > c) then c = gen_id(GEN_WST_ID, m - c);
  select coalesce(max(Wes_Id), 0) from WesDaten into :m;
  c = gen_id(GEN_WES_ID, 0); if (m > c) then c = gen_id(GEN_WES_ID, m - c);
  select coalesce(max(Zer_Id), 0) from ZerDaten into :m;
  c = gen_id(GEN_ZER_ID, 0); if (m > c) then c = gen_id(GEN_ZER_ID, m - c);
  select coalesce(max(ZIn_Id), 0) from ZInDaten into :m;
  c = gen_id(GEN_ZIN_ID, 0); if (m > c) then c = gen_id(GEN_ZIN_ID, m - c);
  select coalesce(max(Zty_Id), 0) from ZTyDaten into :m;
  c = gen_id(GEN_ZTY_ID, 0); if (m > c) then c = gen_id(GEN_ZTY_ID, m - c);
  select coalesce(max(Abt_Id), 0) from AbtDaten into :m;
  c = gen_id(GEN_ABT_ID, 0); if (m > c) then c = gen_id(GEN_ABT_ID, m - c);
  select coalesce(max(Lfe_Id), 0) from LfeDaten into :m;
  c = gen_id(GEN_LFE_ID, 0); if (m > c) then c = gen_id(GEN_LFE_ID, m - c);
  select coalesce(max(Lfi_Id), 0) from LfiDaten into :m;
  c = gen_id(GEN_LFI_ID, 0); if (m > c) then c = gen_id(GEN_LFI_ID, m - c);
  select coalesce(max(Lfk_Id), 0) from LfkDaten into :m;
  c = gen_id(GEN_LFK_ID, 0); if (m > c) then c = gen_id(GEN_LFK_ID, m - c);
  select coalesce(max(Lfq_Id), 0) from LfqDaten into :m;
  c = gen_id(GEN_LFQ_ID, 0); if (m > c) then c = gen_id(GEN_LFQ_ID, m - c);
  select coalesce(max(Lfr_Id), 0) from LfrDaten into :m;
  c = gen_id(GEN_LFR_ID, 0); if (m > c) then c = gen_id(GEN_LFR_ID, m - c);
  select coalesce(max(Lfs_Id), 0) from LfsDaten into :m;
  c = gen_id(GEN_LFS_ID, 0); if (m > c) then c = gen_id(GEN_LFS_ID, m - c);
  select coalesce(max(Lft_Id), 0) from LftDaten into :m;
  c = gen_id(GEN_LFT_ID, 0); if (m > c) then c = gen_id(GEN_LFT_ID, m - c);
  select coalesce(max(Lfu_Id), 0) from LfuDaten into :m;
  c = gen_id(GEN_LFU_ID, 0); if (m > c) then c = gen_id(GEN_LFU_ID, m - c);
end^

set term ; ^
