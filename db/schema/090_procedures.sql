-- Stored procedures the program calls by name.
--
-- New-id procedures (<PREFIX>_NEU): Id is the next free key of the table from its
-- generator, Bezeichnung (where the table takes one) a default name that holds the id,
-- so that a new row passes its own name test. Generators hand out each value once,
-- whatever the number of connections. Rows stored with ids of their own (copies, imports)
-- can lie ahead of the generator; such ids are stepped over by moving the generator past
-- the table's highest id.

set term ^ ;

create procedure AGR_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_AGR_ID;
  while (exists(select 1 from AgrDaten where Agr_Id = :Id)) do
  begin
    select max(Agr_Id) from AgrDaten into :m;
    Id = gen_id(GEN_AGR_ID, m - Id + 1);
  end
  Bezeichnung = 'Neues Aggregat ' || Id;
end^

create procedure ART_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_ART_ID;
  while (exists(select 1 from ArtDaten where Art_Id = :Id)) do
  begin
    select max(Art_Id) from ArtDaten into :m;
    Id = gen_id(GEN_ART_ID, m - Id + 1);
  end
  Bezeichnung = 'Neuer Artikel ' || Id;
end^

create procedure ATL_NEU
returns (ID integer)
as
declare variable m integer;
begin
  ID = next value for GEN_ATL_ID;
  while (exists(select 1 from AtlDaten where Atl_Id = :ID)) do
  begin
    select max(Atl_Id) from AtlDaten into :m;
    ID = gen_id(GEN_ATL_ID, m - ID + 1);
  end
end^

create procedure ATP_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_ATP_ID;
  while (exists(select 1 from AtpDaten where Atp_Id = :Id)) do
  begin
    select max(Atp_Id) from AtpDaten into :m;
    Id = gen_id(GEN_ATP_ID, m - Id + 1);
  end
  Bezeichnung = 'Neuer Typ ' || Id;
end^

create procedure BAT_NEU
returns (Id integer)
as
declare variable m integer;
begin
  Id = next value for GEN_BAT_ID;
  while (exists(select 1 from BatDaten where Bat_Id = :Id)) do
  begin
    select max(Bat_Id) from BatDaten into :m;
    Id = gen_id(GEN_BAT_ID, m - Id + 1);
  end
end^

create procedure BEN_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_BEN_ID;
  while (exists(select 1 from BenDaten where Ben_Id = :Id)) do
  begin
    select max(Ben_Id) from BenDaten into :m;
    Id = gen_id(GEN_BEN_ID, m - Id + 1);
  end
  Bezeichnung = 'Benutzer' || Id;
end^

create procedure BKO_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_BKO_ID;
  while (exists(select 1 from BkoDaten where Bko_Id = :Id)) do
  begin
    select max(Bko_Id) from BkoDaten into :m;
    Id = gen_id(GEN_BKO_ID, m - Id + 1);
  end
  Bezeichnung = 'Neue Kommissionsnummer ' || Id;
end^

create procedure BST_NEU
returns (Id integer)
as
declare variable m integer;
begin
  Id = next value for GEN_BST_ID;
  while (exists(select 1 from BstDaten where Bst_Id = :Id)) do
  begin
    select max(Bst_Id) from BstDaten into :m;
    Id = gen_id(GEN_BST_ID, m - Id + 1);
  end
end^

create procedure GRP_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_GRP_ID;
  while (exists(select 1 from GrpDaten where Grp_Id = :Id)) do
  begin
    select max(Grp_Id) from GrpDaten into :m;
    Id = gen_id(GEN_GRP_ID, m - Id + 1);
  end
  Bezeichnung = 'Neue Abteilung ' || Id;
end^

create procedure HRK_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_HRK_ID;
  while (exists(select 1 from HrkDaten where Hrk_Id = :Id)) do
  begin
    select max(Hrk_Id) from HrkDaten into :m;
    Id = gen_id(GEN_HRK_ID, m - Id + 1);
  end
  Bezeichnung = 'Neue Herkunft ' || Id;
end^

create procedure KAT_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_KAT_ID;
  while (exists(select 1 from KatDaten where Kat_Id = :Id)) do
  begin
    select max(Kat_Id) from KatDaten into :m;
    Id = gen_id(GEN_KAT_ID, m - Id + 1);
  end
  Bezeichnung = 'Neue Kategorie ' || Id;
end^

create procedure KON_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_KON_ID;
  while (exists(select 1 from KonDaten where Kon_Id = :Id)) do
  begin
    select max(Kon_Id) from KonDaten into :m;
    Id = gen_id(GEN_KON_ID, m - Id + 1);
  end
  Bezeichnung = 'Neue Firma ' || Id;
end^

create procedure KOP_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_KOP_ID;
  while (exists(select 1 from KopDaten where Kop_Id = :Id)) do
  begin
    select max(Kop_Id) from KopDaten into :m;
    Id = gen_id(GEN_KOP_ID, m - Id + 1);
  end
  Bezeichnung = 'Neuer Sachbearbeiter ' || Id;
end^

create procedure KST_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_KST_ID;
  while (exists(select 1 from KstDaten where Kst_Id = :Id)) do
  begin
    select max(Kst_Id) from KstDaten into :m;
    Id = gen_id(GEN_KST_ID, m - Id + 1);
  end
  Bezeichnung = 'Neue Kostenstelle ' || Id;
end^

create procedure LAG_NEU
returns (Id integer)
as
declare variable m integer;
begin
  Id = next value for GEN_LAG_ID;
  while (exists(select 1 from LagDaten where Lag_Id = :Id)) do
  begin
    select max(Lag_Id) from LagDaten into :m;
    Id = gen_id(GEN_LAG_ID, m - Id + 1);
  end
end^

create procedure LAO_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_LAO_ID;
  while (exists(select 1 from LaoDaten where Lao_Id = :Id)) do
  begin
    select max(Lao_Id) from LaoDaten into :m;
    Id = gen_id(GEN_LAO_ID, m - Id + 1);
  end
  Bezeichnung = 'Neuer Lagerort ' || Id;
end^

create procedure LKA_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_LKA_ID;
  while (exists(select 1 from LkaDaten where Lka_Id = :Id)) do
  begin
    select max(Lka_Id) from LkaDaten into :m;
    Id = gen_id(GEN_LKA_ID, m - Id + 1);
  end
  Bezeichnung = 'Neue Artikelkategorie ' || Id;
end^

create procedure MAB_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_MAB_ID;
  while (exists(select 1 from MabDaten where Mab_Id = :Id)) do
  begin
    select max(Mab_Id) from MabDaten into :m;
    Id = gen_id(GEN_MAB_ID, m - Id + 1);
  end
  Bezeichnung = 'Neuer Mitarbeiter ' || Id;
end^

create procedure PRI_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_PRI_ID;
  while (exists(select 1 from PriDaten where Pri_Id = :Id)) do
  begin
    select max(Pri_Id) from PriDaten into :m;
    Id = gen_id(GEN_PRI_ID, m - Id + 1);
  end
  Bezeichnung = 'Neue Priorität ' || Id;
end^

create procedure SAA_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_SAA_ID;
  while (exists(select 1 from SaaDaten where Saa_Id = :Id)) do
  begin
    select max(Saa_Id) from SaaDaten into :m;
    Id = gen_id(GEN_SAA_ID, m - Id + 1);
  end
  Bezeichnung = 'Neue Anweisung ' || Id;
end^

create procedure SAT_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_SAT_ID;
  while (exists(select 1 from SatDaten where Sat_Id = :Id)) do
  begin
    select max(Sat_Id) from SatDaten into :m;
    Id = gen_id(GEN_SAT_ID, m - Id + 1);
  end
  Bezeichnung = 'Neue Wartungsvorlage ' || Id;
end^

create procedure SEG_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_SEG_ID;
  while (exists(select 1 from SegDaten where Seg_Id = :Id)) do
  begin
    select max(Seg_Id) from SegDaten into :m;
    Id = gen_id(GEN_SEG_ID, m - Id + 1);
  end
  Bezeichnung = 'Neue Benutzergruppe ' || Id;
end^

create procedure SRK_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_SRK_ID;
  while (exists(select 1 from SrkDaten where Srk_Id = :Id)) do
  begin
    select max(Srk_Id) from SrkDaten into :m;
    Id = gen_id(GEN_SRK_ID, m - Id + 1);
  end
  Bezeichnung = 'Neue Störungsursache ' || Id;
end^

create procedure STS_NEU
returns (Id integer)
as
declare variable m integer;
begin
  Id = next value for GEN_STS_ID;
  while (exists(select 1 from StsDaten where Sts_Id = :Id)) do
  begin
    select max(Sts_Id) from StsDaten into :m;
    Id = gen_id(GEN_STS_ID, m - Id + 1);
  end
end^

create procedure TED_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_TED_ID;
  while (exists(select 1 from TedDaten where Ted_Id = :Id)) do
  begin
    select max(Ted_Id) from TedDaten into :m;
    Id = gen_id(GEN_TED_ID, m - Id + 1);
  end
  Bezeichnung = 'Neue technische Angabe ' || Id;
end^

create procedure WAA_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_WAA_ID;
  while (exists(select 1 from WaaDaten where Waa_Id = :Id)) do
  begin
    select max(Waa_Id) from WaaDaten into :m;
    Id = gen_id(GEN_WAA_ID, m - Id + 1);
  end
  Bezeichnung = 'Neue Anweisung ' || Id;
end^

create procedure WAT_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_WAT_ID;
  while (exists(select 1 from WatDaten where Wat_Id = :Id)) do
  begin
    select max(Wat_Id) from WatDaten into :m;
    Id = gen_id(GEN_WAT_ID, m - Id + 1);
  end
  Bezeichnung = 'Neue Wartungsaufgabe ' || Id;
end^

create procedure WFD_NEU
returns (ID integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  ID = next value for GEN_WFD_ID;
  while (exists(select 1 from WfdDaten where Wfd_Id = :ID)) do
  begin
    select max(Wfd_Id) from WfdDaten into :m;
    ID = gen_id(GEN_WFD_ID, m - ID + 1);
  end
  Bezeichnung = 'Neues Dokument ' || ID;
end^

create procedure WLA_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_WLA_ID;
  while (exists(select 1 from WlaDaten where Wla_Id = :Id)) do
  begin
    select max(Wla_Id) from WlaDaten into :m;
    Id = gen_id(GEN_WLA_ID, m - Id + 1);
  end
  Bezeichnung = 'Neue Anweisung ' || Id;
end^

create procedure WPR_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_WPR_ID;
  while (exists(select 1 from WprDaten where Wpr_Id = :Id)) do
  begin
    select max(Wpr_Id) from WprDaten into :m;
    Id = gen_id(GEN_WPR_ID, m - Id + 1);
  end
  Bezeichnung = 'Neue Priorität ' || Id;
end^

create procedure ZEI_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_ZEI_ID;
  while (exists(select 1 from ZeiDaten where Zei_Id = :Id)) do
  begin
    select max(Zei_Id) from ZeiDaten into :m;
    Id = gen_id(GEN_ZEI_ID, m - Id + 1);
  end
  Bezeichnung = 'Neue Einheit ' || Id;
end^

create procedure ZST_NEU
returns (Id integer, Bezeichnung varchar(120))
as
declare variable m integer;
begin
  Id = next value for GEN_ZST_ID;
  while (exists(select 1 from ZstDaten where Zst_Id = :Id)) do
  begin
    select max(Zst_Id) from ZstDaten into :m;
    Id = gen_id(GEN_ZST_ID, m - Id + 1);
  end
  Bezeichnung = 'Neuer Zustand ' || Id;
end^

-- Delete tests: OK = 1 when no other row refers to the row, 0 when it is in use.
-- Each reference is looked up in the order of its index, so that the engine walks the index
-- and stops at the first entry it finds; looked up plainly, it first gathers every row that
-- refers (a staff member's hundred thousand work orders) before it answers.

-- A type's technical-data lines belong to it and are deleted with it.
create procedure ATP_DEL_TST (ID integer)
returns (OK integer)
as
begin
  OK = 1;
  if (exists(select 1 from AgrDaten where Agr_AtpId = :ID order by Agr_AtpId)
      or exists(select 1 from ArtDaten where Art_AtpId = :ID order by Art_AtpId)
      or exists(select 1 from SatDaten where Sat_AtpId = :ID order by Sat_AtpId)) then
    OK = 0;
end^

create procedure BKO_DEL_TST (ID integer)
returns (OK integer)
as
begin
  OK = 1;
  if (exists(select 1 from BstDaten where Bst_BkoId = :ID order by Bst_BkoId)) then
    OK = 0;
end^

-- A department is in use while staff members belong to it or equipment items name it
-- (work orders are generated per department of the item). Generation runs keep the
-- departments they covered as history only.
create procedure GRP_DEL_TST (ID integer)
returns (OK integer)
as
begin
  OK = 1;
  if (exists(select 1 from MabDaten where Mab_GrpId = :ID order by Mab_GrpId)
      or exists(select 1 from AgrDaten where Agr_GrpId = :ID order by Agr_GrpId)) then
    OK = 0;
end^

create procedure HRK_DEL_TST (ID integer)
returns (OK integer)
as
begin
  OK = 1;
  if (exists(select 1 from WatDaten where Wat_HrkId = :ID order by Wat_HrkId)
      or exists(select 1 from WalDaten where Wal_HrkId = :ID order by Wal_HrkId)
      or exists(select 1 from SatDaten where Sat_HrkId = :ID order by Sat_HrkId)) then
    OK = 0;
end^

-- A company is in use while any row refers to it, its contact persons and its evaluation
-- included. The address register's delete takes persons and evaluation with the company
-- after its question names the persons; this test answers whether nothing refers to it.
create procedure KON_DEL_TST (ID integer)
returns (OK integer)
as
begin
  OK = 1;
  if (exists(select 1 from AgrDaten where Agr_KonId = :ID order by Agr_KonId)
      or exists(select 1 from ArtDaten where Art_KonId = :ID order by Art_KonId)
      or exists(select 1 from BstDaten where Bst_KonId = :ID order by Bst_KonId)
      or exists(select 1 from WatDaten where Wat_KonId = :ID order by Wat_KonId)
      or exists(select 1 from WalDaten where Wal_KonId = :ID order by Wal_KonId)
      or exists(select 1 from KopDaten where Kop_KonId = :ID order by Kop_KonId)
      or exists(select 1 from LfbDaten where Lfb_KonId = :ID order by Lfb_KonId)) then
    OK = 0;
end^

-- A contact person is in use while an order names him or a category is assigned to him.
create procedure KOP_DEL_TST (ID integer)
returns (OK integer)
as
begin
  OK = 1;
  if (exists(select 1 from BstDaten where Bst_KopId = :ID order by Bst_KopId)
      or exists(select 1 from KasDaten where Kas_KopId = :ID order by Kas_KopId)) then
    OK = 0;
end^

create procedure KST_DEL_TST (ID integer)
returns (OK integer)
as
begin
  OK = 1;
  if (exists(select 1 from AgrDaten where Agr_KstId = :ID order by Agr_KstId)) then
    OK = 0;
end^

create procedure LAO_DEL_TST (ID integer)
returns (OK integer)
as
begin
  OK = 1;
  if (exists(select 1 from LasDaten where Las_LaoId = :ID order by Las_LaoId)
      or exists(select 1 from LagDaten where Lag_LaoId = :ID order by Lag_LaoId)) then
    OK = 0;
end^

-- Holiday absences are generated for every staff member with time capture and go with
-- the staff member; they would otherwise make every such staff member undeletable.
create procedure MAB_DEL_TST (ID integer)
returns (OK integer)
as
begin
  OK = 1;
  if (exists(select 1 from WalDaten where Wal_MabId = :ID order by Wal_MabId)
      or exists(select 1 from AbsDaten where Abs_MabId = :ID and Abs_FetId is null
                 order by Abs_MabId, Abs_FetId)
      or exists(select 1 from AbsDaten where Abs_MabId = :ID and Abs_FetId <= 0
                 order by Abs_MabId, Abs_FetId)) then
    OK = 0;
end^

create procedure PRI_DEL_TST (ID integer)
returns (OK integer)
as
begin
  OK = 1;
  if (exists(select 1 from AgrDaten where Agr_PriId = :ID order by Agr_PriId)) then
    OK = 0;
end^

create procedure SRK_DEL_TST (ID integer)
returns (OK integer)
as
begin
  OK = 1;
  if (exists(select 1 from WalDaten where Wal_SrkId = :ID order by Wal_SrkId)) then
    OK = 0;
end^

create procedure STS_DEL_TST (ID integer)
returns (OK integer)
as
begin
  OK = 1;
  if (exists(select 1 from WatDaten where Wat_StsId = :ID order by Wat_StsId)
      or exists(select 1 from WalDaten where Wal_PlanStsId = :ID order by Wal_PlanStsId)
      or exists(select 1 from SatDaten where Sat_StsId = :ID order by Sat_StsId)
      or exists(select 1 from MabDaten where Mab_StsId = :ID order by Mab_StsId)) then
    OK = 0;
end^

-- An item is in use when a type lists it or a value is stored for it; a group is in use
-- while it holds items.
create procedure TED_DEL_TST (ID integer)
returns (OK integer)
as
begin
  OK = 1;
  if (exists(select 1 from AtlDaten where Atl_TedId = :ID order by Atl_TedId)
      or exists(select 1 from AgtDaten where Agt_TedId = :ID order by Agt_TedId)
      or exists(select 1 from ArdDaten where Ard_TedId = :ID order by Ard_TedId)
      or exists(select 1 from TedDaten where Ted_GrpId = :ID and Ted_Id <> :ID
                 order by Ted_GrpId)) then
    OK = 0;
end^

create procedure ZST_DEL_TST (ID integer)
returns (OK integer)
as
begin
  OK = 1;
  if (exists(select 1 from AgrDaten where Agr_ZstId = :ID order by Agr_ZstId)) then
    OK = 0;
end^

-- Name tests: Err = 0 when no other row has the name, 1 when it is taken. Names are
-- compared without regard to case and to leading or trailing blanks; the row's own id
-- is left out.

create procedure BEN_NAM_TST (Id integer, Name varchar(255))
returns (Err integer)
as
begin
  Err = 0;
  if (exists(select 1 from BenDaten
              where upper(trim(Ben_Name)) = upper(trim(:Name))
                and Ben_Id is distinct from :Id)) then
    Err = 1;
end^

create procedure GRP_NAM_TST (Id integer, Name varchar(255))
returns (Err integer)
as
begin
  Err = 0;
  if (exists(select 1 from GrpDaten
              where upper(trim(Grp_Name)) = upper(trim(:Name))
                and Grp_Id is distinct from :Id)) then
    Err = 1;
end^

-- An empty category name is invalid (Err 2): the category dialog relies on this test
-- alone.
create procedure KAT_NAM_TST (Id integer, Name varchar(255))
returns (Err integer)
as
begin
  Err = 0;
  if (trim(coalesce(Name, '')) = '') then
    Err = 2;
  else if (exists(select 1 from KatDaten
                   where upper(trim(Kat_Name)) = upper(trim(:Name))
                     and Kat_Id is distinct from :Id)) then
    Err = 1;
end^

create procedure SEG_NAM_TST (Id integer, Name varchar(255))
returns (Err integer)
as
begin
  Err = 0;
  if (exists(select 1 from SegDaten
              where upper(trim(Seg_Name)) = upper(trim(:Name))
                and Seg_Id is distinct from :Id)) then
    Err = 1;
end^

-- Staff name and personnel number: Err 1 name taken, 2 personnel number invalid or
-- taken, 3 both. The personnel number names the user's own settings files, so it must
-- not be empty, longer than the column, or hold a character that a file name cannot.
create procedure MAB_DAT_TST (Id integer, Name varchar(255), PerNr varchar(255))
returns (Err integer)
as
declare variable p varchar(255);
begin
  Err = 0;
  if (exists(select 1 from MabDaten
              where upper(trim(Mab_Name)) = upper(trim(:Name))
                and Mab_Id is distinct from :Id)) then
    Err = 1;
  p = trim(coalesce(PerNr, ''));
  if (p = ''
      or char_length(p) > 20
      or position('\' in p) > 0 or position('/' in p) > 0 or position(':' in p) > 0
      or position('*' in p) > 0 or position('?' in p) > 0 or position('"' in p) > 0
      or position('<' in p) > 0 or position('>' in p) > 0 or position('|' in p) > 0
      or exists(select 1 from MabDaten
                 where upper(trim(Mab_PerNr)) = upper(:p)
                   and Mab_Id is distinct from :Id)) then
    Err = Err + 2;
end^

-- Column layouts of the list windows.

create procedure TAB_INS (BENID integer, BEREICH varchar(10), TYP integer,
                          FELDPOS integer, FELDNR integer, FELDBREITE integer)
as
begin
  insert into TabDaten (Tab_BenId, Tab_Bereich, Tab_Typ, Tab_FeldPos, Tab_TaiFeldNr,
                        Tab_FeldBreite)
  values (:BENID, :BEREICH, :TYP, :FELDPOS, :FELDNR, :FELDBREITE);
end^

create procedure TAB_UPD (BENID integer, BEREICH varchar(10), TYP integer,
                          FELDNR integer, FELDBREITE integer)
as
begin
  update TabDaten
     set Tab_FeldBreite = :FELDBREITE
   where Tab_BenId = :BENID
     and Tab_Bereich = :BEREICH
     and Tab_Typ = :TYP
     and Tab_TaiFeldNr = :FELDNR;
end^

set term ; ^
