-- Indexes on the columns that trees, lists, statistics, the views and the delete tests
-- filter, join and sort on. No index's columns lead another's on the same table: the longer
-- serves a look-up by its first columns as well, and where a site's index statistics were
-- never computed the optimiser would take the shorter and read past what the longer skips.

-- Equipment register and definitions
-- A tree level is read by its parent in the order of the ids.
create index IDX_AGR_PARENTID_ID on AgrDaten (Agr_ParentId, Agr_Id);
create index IDX_AGR_ATPID on AgrDaten (Agr_AtpId);
create index IDX_AGR_KSTID on AgrDaten (Agr_KstId);
create index IDX_AGR_PRIID on AgrDaten (Agr_PriId);
create index IDX_AGR_ZSTID on AgrDaten (Agr_ZstId);
create index IDX_AGR_ARTID on AgrDaten (Agr_ArtId);
create index IDX_AGR_GRPID on AgrDaten (Agr_GrpId);
create index IDX_AGR_ZTYID on AgrDaten (Agr_ZTyId);
create index IDX_AGR_ZEINHEIT on AgrDaten (Agr_ZEinheit);
create index IDX_AGR_BEZEICHNUNG on AgrDaten (Agr_Bezeichnung);
create index IDX_AGR_BENADR on AgrDaten (Agr_BenAdr);
create index IDX_AGT_AGRID on AgtDaten (Agt_AgrId);
create index IDX_AGT_TEDID on AgtDaten (Agt_TedId);
create index IDX_ATL_ATPID on AtlDaten (Atl_AtpId);
create index IDX_ATL_TEDID on AtlDaten (Atl_TedId);
create index IDX_TED_GRPID on TedDaten (Ted_GrpId);
create index IDX_ADO_AGRID on AdoDaten (Ado_AgrId);
create index IDX_ADO_ARTID on AdoDaten (Ado_ArtId);

-- Counters and reading rounds
create index IDX_ZWN_AGRID on ZwnDaten (Zwn_AgrId);
create index IDX_ZWA_AGRID_DATUM on ZwaDaten (Zwa_AgrId, Zwa_Datum);
create index IDX_ZWA_DATUM on ZwaDaten (Zwa_Datum);
create index IDX_RID_RNDID_POS on RidDaten (Rid_RndId, Rid_Pos);
create index IDX_RID_AGRID on RidDaten (Rid_AgrId);

-- Maintenance tasks and templates
create index IDX_WAT_AGRID on WatDaten (Wat_AgrId);
create index IDX_WAT_NWARTDATUM on WatDaten (Wat_NWartDatum);
create index IDX_WAT_UWATID on WatDaten (Wat_UWatId);
create index IDX_WAT_STSID on WatDaten (Wat_StsId);
create index IDX_WAT_KONID on WatDaten (Wat_KonId);
create index IDX_WAT_HRKID on WatDaten (Wat_HrkId);
create index IDX_WAT_WPRID on WatDaten (Wat_WprId);
create index IDX_WAA_WATID_NUMMER on WaaDaten (Waa_WatId, Waa_Nummer, Waa_Id);
create index IDX_WER_WATID_ID on WerDaten (Wer_WatId, Wer_Id);
create index IDX_WER_ARTID on WerDaten (Wer_ArtId);
create index IDX_SAT_ATPID on SatDaten (Sat_AtpId);
create index IDX_SAT_STSID on SatDaten (Sat_StsId);
create index IDX_SAT_HRKID on SatDaten (Sat_HrkId);
create index IDX_SAA_SATID on SaaDaten (Saa_SatId);
create index IDX_WGA_WGEID on WgaDaten (Wga_WgeId);

-- Work orders
create index IDX_WAL_WATID on WalDaten (Wal_WatId);
-- By status and then due date: the open orders come by due date along it, so that the
-- planner's list of open orders reads the first of them without walking every work order.
create index IDX_WAL_STATUS on WalDaten (Wal_Status, Wal_SollDatum);
-- By due date, then execution date and number: the order the planning list shows, whole, so
-- that its first portion is the first rows along the index even where hundreds of orders are
-- due at one moment, and the rest follows on after the last of them.
create index IDX_WAL_SOLLDATUM_ISTDATUM on WalDaten (Wal_SollDatum, Wal_IstDatum, Wal_Id);
create index IDX_WAL_ISTDATUM on WalDaten (Wal_IstDatum);
create index IDX_WAL_MABID on WalDaten (Wal_MabId);
create index IDX_WAL_HRKID on WalDaten (Wal_HrkId);
create index IDX_WAL_SRKID on WalDaten (Wal_SrkId);
create index IDX_WAL_WPRID on WalDaten (Wal_WprId);
create index IDX_WAL_PLANSTSID on WalDaten (Wal_PlanStsId);
-- References are counted per year by whichever workstation creates the order (counter rows
-- in WrfDaten); the database keeps two orders from sharing one.
create unique index IDX_WAL_REFERENZ on WalDaten (Wal_Referenz);
-- A work order's details are read by the order in their own order: one index serves
-- both, so that the server reads the order's few rows instead of walking the whole key.
create index IDX_WAB_WALID_ID on WabDaten (Wab_WalId, Wab_Id);
create index IDX_WFB_WALID_ID on WfbDaten (Wfb_WalId, Wfb_Id);
create index IDX_WFD_WALID_NUMMER on WfdDaten (Wfd_WalId, Wfd_Nummer, Wfd_Id);
create index IDX_WLA_WALID_NUMMER on WlaDaten (Wla_WalId, Wla_Nummer, Wla_Id);

-- Articles, stock and orders
create index IDX_ART_LKAID on ArtDaten (Art_LkaId);
create index IDX_ART_KONID on ArtDaten (Art_KonId);
create index IDX_ART_BEZEICHNUNG on ArtDaten (Art_Bezeichnung);
create index IDX_ARD_ARTID on ArdDaten (Ard_ArtId);
create index IDX_ARD_TEDID on ArdDaten (Ard_TedId);
create index IDX_ARL_AGRID on ArlDaten (Arl_AgrId);
create index IDX_ARL_ARTID on ArlDaten (Arl_ArtId);
create index IDX_ERS_WALID on ErsDaten (Ers_WalId);
-- Booking into stock looks for the open reservations of one article.
create index IDX_ERS_ARTID_RESERVIERT on ErsDaten (Ers_ArtId, Ers_Reserviert);
create index IDX_LKA_PARENTID on LkaDaten (Lka_ParentId);
create index IDX_LAG_ARTID on LagDaten (Lag_ArtId);
create index IDX_LAG_LAOID on LagDaten (Lag_LaoId);
create index IDX_LAS_LAGID on LasDaten (Las_LagId);
create index IDX_LAS_LAOID on LasDaten (Las_LaoId);
create index IDX_LLI_LAGID on LLIDaten (LLI_LagId);
create index IDX_LLI_LASID_WALID_ID on LLIDaten (LLI_LasId, LLI_WalId, LLI_Id);
create index IDX_LLI_WALID on LLIDaten (LLI_WalId);
create index IDX_LLI_DATUM on LLIDaten (LLI_Datum);
create index IDX_BST_KONID on BstDaten (Bst_KonId);
create index IDX_BST_KOPID on BstDaten (Bst_KopId);
create index IDX_BST_BKOID on BstDaten (Bst_BkoId);
create index IDX_BST_STATUS on BstDaten (Bst_Status);
-- Not unique: the user may edit an order's number or leave it empty. Numbers that the
-- program draws are kept apart by the drawing itself (see BnrDaten).
create index IDX_BST_NUMMER on BstDaten (Bst_Nummer);
create index IDX_BST_DATUM on BstDaten (Bst_Datum);
create index IDX_BAT_BSTID_ID on BatDaten (Bat_BstId, Bat_Id);
create index IDX_BAT_ARTID on BatDaten (Bat_ArtId);

-- Contacts, staff and calendar
create index IDX_KON_FIRMA on KonDaten (Kon_Firma);
create index IDX_KOP_KONID on KopDaten (Kop_KonId);
create index IDX_KAS_KOPID on KasDaten (Kas_KopId);
create index IDX_KAS_KATID on KasDaten (Kas_KatId);
create index IDX_KAF_BENID on KafDaten (Kaf_BenId);
create index IDX_KAF_KATID on KafDaten (Kaf_KatId);
create index IDX_LFB_KONID on LfbDaten (Lfb_KonId);
create index IDX_MAB_GRPID on MabDaten (Mab_GrpId);
create index IDX_MAB_STSID on MabDaten (Mab_StsId);
create index IDX_MAB_PERNR on MabDaten (Mab_PerNr);
create index IDX_KST_NUMMER on KstDaten (Kst_Nummer);
create index IDX_ABS_WALID_ID on AbsDaten (Abs_WalId, Abs_Id);
create index IDX_ABS_FETID on AbsDaten (Abs_FetId);
-- No index on the start of all appointments: a list ordered by start would walk every
-- appointment of the site's years through it. The planner's period is found by its end, the
-- open appointments by their own mark (IDX_ABS_WALOFFEN_START).
create index IDX_ABS_ENDE on AbsDaten (Abs_Ende);
-- The stock overview reads the reserved quantities of all articles (ERS_RES) at every load:
-- only the few spare parts still waiting for stock, not the whole table.
create index IDX_ERS_RESERVIERT on ErsDaten (Ers_Reserviert);

-- Whether a staff member has absences of his own (not generated holidays) is found in
-- this index at its first entry, however many holidays the years have left him.
create index IDX_ABS_MABID_FETID on AbsDaten (Abs_MabId, Abs_FetId);

-- The document overview lists the few task instructions that name an info file; without
-- this index it reads every instruction of every task to find them.
create index IDX_WAA_INFODATEI on WaaDaten (Waa_InfoDatei);

-- The supplier services list names its companies before it sums up a range's orders: each
-- company's first external service in the range is one look-up here, however many orders
-- the site holds.
create index IDX_WAL_KONID_ISTDATUM on WalDaten (Wal_KonId, Wal_IstDatum);

-- The equipment list's first order is by item name without regard to case, umlauts beside
-- their base letters: this index gives its first rows without sorting the register. The
-- expression is the lists' own (NameSortKey), word for word, or the engine cannot use it.
create index IDX_AGR_BEZEICHNUNG_SORT on AgrDaten computed by (Agr_Bezeichnung collate UNICODE_CI_AI);

-- The due-status list shows the tasks most advanced by date first. Within one interval and
-- interval type that order is the order of the due dates, so this index gives the first
-- tasks of each interval, and the intervals themselves one step each, without reading the
-- site's other tasks.
create index IDX_WAT_INTV_FAELLIG on WatDaten (Wat_IntvZeit, Wat_IntvTyp, Wat_NWartDatum);

-- The week list shows the items that come first by MSR number and name (or by name and MSR
-- number), case-blind, before it reads the rest: these keys give them without reading the
-- register. The expressions must stay as the list's statements write them.
create index IDX_AGR_MSR_NAME_CI on AgrDaten computed by
  (lower(coalesce(Agr_BenAdr, '')) || ascii_char(1) || lower(coalesce(Agr_Bezeichnung, '')));
create index IDX_AGR_NAME_MSR_CI on AgrDaten computed by
  (lower(coalesce(Agr_Bezeichnung, '')) || ascii_char(1) || lower(coalesce(Agr_BenAdr, '')));

-- The week list reads the orders of a year of its first items through the items: by item and
-- date only the year's orders of each, not all its years'.
create index IDX_WAL_AGRID_ISTDATUM on WalDaten (Wal_AgrId, Wal_IstDatum);
create index IDX_WAL_AGRID_SOLLDATUM on WalDaten (Wal_AgrId, Wal_SollDatum);

-- By kind, then end: the absences of a range are a few hundred rows beside the appointments of
-- every order, which grow with the site; the absence overview reads them along this index.
create index IDX_ABS_TYP_ENDE on AbsDaten (Abs_Typ, Abs_Ende);

-- The spare-parts overview shows the first articles of its first article type by name before
-- it reads the rest: by type and name they are found without reading the type's others.
create index IDX_ART_ATPID_BEZ on ArtDaten (Art_AtpId, Art_Bezeichnung);

-- The stock overview's first order is by article name without regard to case, umlauts beside
-- their base letters: this index gives its first rows without sorting every stock item. The
-- expression is the lists' own (NameSortKey), word for word, or the engine cannot use it.
create index IDX_ART_BEZEICHNUNG_SORT on ArtDaten computed by (Art_Bezeichnung collate UNICODE_CI_AI);

-- The fault statistics count a year's faults, a small part of its orders: this key holds the
-- execution date of the faults (origin 11) alone, so that they are found without reading the
-- year's other orders. The statistics write the expression word for word, or the engine
-- cannot use it.
create index IDX_WAL_STOERUNG_ISTDATUM on WalDaten computed by (iif(Wal_Herkunft = 11, Wal_IstDatum, null));

-- The dashboard's list of open faults reads them without reading the site's other open
-- orders: nearly all of these are no faults.
create index IDX_WAL_HERKUNFT_STATUS on WalDaten (Wal_Herkunft, Wal_Status);

-- The list of planned tasks shows the appointments of open orders by their start. Their
-- order's state is kept on each appointment (Abs_WalOffen), so this index gives its first
-- rows without passing the appointments of the site's finished orders, which grow with its
-- years, nor sorting the open ones.
create index IDX_ABS_WALOFFEN_START on AbsDaten (Abs_WalOffen, Abs_Start, Abs_Id);

-- The dashboard's watched list reads the open orders that have a latest date without reading
-- the site's other open orders, nearly all of which have none. It shows its first orders by
-- latest date and number before it reads the rest: for each open status this index gives them
-- in that order, so that the first are found without reading the others.
create index IDX_WAL_STATUS_MAXDATUM_ID on WalDaten (Wal_Status, Wal_MaxDatum, Wal_Id);

-- The equipment list by supplier shows a supplier's first items by MSR number before it reads
-- the rest: by supplier and MSR number they are found without walking the MSR numbers of every
-- other supplier's items.
create index IDX_AGR_KONID_BENADR on AgrDaten (Agr_KonId, Agr_BenAdr);
