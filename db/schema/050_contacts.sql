-- Address register (companies, contact persons, categories, supplier evaluation with
-- its answer lists), staff (departments, staff members, hourly rates, cost centres)
-- and calendar (absences and appointments, their types, holidays).

-- Companies: suppliers, manufacturers, service firms.
create table KonDaten (
  KON_ID        integer not null,
  KON_FIRMA     varchar(120),
  KON_ZUSATZ    varchar(120),
  KON_STRASSE   varchar(120),
  KON_PLZ       varchar(20),
  KON_ORT       varchar(80),
  KON_TEL       varchar(40),
  KON_FAX       varchar(40),
  KON_EMAIL     varchar(255),
  KON_URL       varchar(255),
  KON_KNR       varchar(40),
  KON_INFO      blob sub_type text,
  KON_MODDAT    timestamp,
  KON_MODNAME   varchar(80),
  constraint PK_KONDATEN primary key (KON_ID)
);
create sequence GEN_KON_ID;

-- Contact persons of a company.
create table KopDaten (
  KOP_ID          integer not null,
  KOP_KONID       integer,
  KOP_NAME        varchar(120),
  KOP_ABTEILUNG   varchar(80),
  KOP_TEL         varchar(40),
  KOP_FAX         varchar(40),
  KOP_NATEL       varchar(40),
  KOP_EMAIL       varchar(255),
  constraint PK_KOPDATEN primary key (KOP_ID)
);
create sequence GEN_KOP_ID;

-- Categories of contact persons; id 0 stands for "no category" in the address filter.
create table KatDaten (
  KAT_ID      integer not null,
  KAT_IDOLD   integer,
  KAT_NAME    varchar(80),
  constraint PK_KATDATEN primary key (KAT_ID)
);
create sequence GEN_KAT_ID;

-- Category of a contact person.
create table KasDaten (
  Kas_Id      integer not null,
  Kas_KopId   integer,
  Kas_KatId   integer,
  constraint PK_KASDATEN primary key (Kas_Id)
);
create sequence GEN_KAS_ID;

-- Categories a user has switched off in the address-list filter; no key column.
create table KafDaten (
  Kaf_BenId   integer,
  Kaf_KatId   integer
);

-- Supplier evaluation, one row per company: Lfb_Id = Lfb_KonId = Kon_Id, so the
-- table has no generator. Lfb_Status is a value of LfsDaten; the Lfb_B answers are
-- ids of their answer lists.
create table LfbDaten (
  LFB_ID          integer not null,
  LFB_KONID       integer,
  LFB_STATUS      integer,
  LFB_DATUM       timestamp,
  LFB_NDATUM      timestamp,
  LFB_B11         integer,
  LFB_B12         integer,
  LFB_B13         integer,
  LFB_B14         integer,
  LFB_B15         integer,
  LFB_B21         integer,
  LFB_B22         integer,
  LFB_B23         integer,
  LFB_B24         integer,
  LFB_B25         integer,
  LFB_B31         integer,
  LFB_B32         integer,
  LFB_B33         integer,
  LFB_B34         integer,
  LFB_B35         integer,
  LFB_BEMERKUNG   blob sub_type text,
  constraint PK_LFBDATEN primary key (LFB_ID)
);

-- Answer lists of the evaluation (rows in 060_fixed_rows.sql).
create table LfeDaten (
  Lfe_Id    integer not null,
  Lfe_Text  varchar(80),
  constraint PK_LFEDATEN primary key (Lfe_Id)
);
create sequence GEN_LFE_ID;

create table LfiDaten (
  Lfi_Id    integer not null,
  Lfi_Text  varchar(80),
  constraint PK_LFIDATEN primary key (Lfi_Id)
);
create sequence GEN_LFI_ID;

create table LfkDaten (
  Lfk_Id    integer not null,
  Lfk_Text  varchar(80),
  constraint PK_LFKDATEN primary key (Lfk_Id)
);
create sequence GEN_LFK_ID;

create table LfqDaten (
  Lfq_Id    integer not null,
  Lfq_Text  varchar(80),
  constraint PK_LFQDATEN primary key (Lfq_Id)
);
create sequence GEN_LFQ_ID;

create table LfrDaten (
  Lfr_Id    integer not null,
  Lfr_Text  varchar(80),
  constraint PK_LFRDATEN primary key (Lfr_Id)
);
create sequence GEN_LFR_ID;

create table LfsDaten (
  Lfs_Id    integer not null,
  Lfs_Text  varchar(80),
  constraint PK_LFSDATEN primary key (Lfs_Id)
);
create sequence GEN_LFS_ID;

create table LftDaten (
  Lft_Id    integer not null,
  Lft_Text  varchar(80),
  constraint PK_LFTDATEN primary key (Lft_Id)
);
create sequence GEN_LFT_ID;

create table LfuDaten (
  Lfu_Id    integer not null,
  Lfu_Text  varchar(80),
  constraint PK_LFUDATEN primary key (Lfu_Id)
);
create sequence GEN_LFU_ID;

-- Staff members. Mab_AZeit: degree of employment in percent; Mab_StdErfass 1: with
-- time capture.
create table MabDaten (
  MAB_ID          integer not null,
  MAB_IDOLD       integer,
  MAB_NAME        varchar(120),
  MAB_GRPID       integer,
  MAB_STSID       integer,
  MAB_AZEIT       integer,
  MAB_STDERFASS   integer,
  MAB_PERNR       varchar(20),
  MAB_TEL         varchar(40),
  MAB_FAX         varchar(40),
  MAB_NATEL       varchar(40),
  MAB_EMAIL       varchar(255),
  constraint PK_MABDATEN primary key (MAB_ID)
);
create sequence GEN_MAB_ID;

-- Departments.
create table GrpDaten (
  GRP_ID        integer not null,
  GRP_IDOLD     integer,
  GRP_NAME      varchar(80),
  GRP_LEITER    varchar(120),
  constraint PK_GRPDATEN primary key (GRP_ID)
);
create sequence GEN_GRP_ID;

-- Hourly rates.
create table StsDaten (
  STS_ID        integer not null,
  STS_IDOLD     integer,
  STS_NAME      varchar(80),
  STS_ANSATZ    double precision,
  constraint PK_STSDATEN primary key (STS_ID)
);
create sequence GEN_STS_ID;

-- Cost centres.
create table KstDaten (
  KST_ID        integer not null,
  KST_IDOLD     integer,
  KST_NUMMER    varchar(40),
  KST_NAME      varchar(120),
  KST_LEITER    varchar(120),
  constraint PK_KSTDATEN primary key (KST_ID)
);
create sequence GEN_KST_ID;

-- Absences and planner appointments. Abs_Typ is an AbtDaten id: 0 to 5 absence kinds
-- (5 holiday), 13 work instruction, 14 fault, 15 maintenance; Abs_WalId links an
-- appointment to its work order, Abs_FetId a holiday absence to its holiday.
-- Abs_WalOffen is 1 while the appointment's work order is open (status below 4), else 0.
-- The database keeps it (see the triggers below); what a writer puts there is not used.
create table AbsDaten (
  ABS_ID      integer not null,
  ABS_MABID   integer,
  ABS_TYP     integer,
  ABS_WALID   integer,
  ABS_TEXT    blob sub_type text,
  ABS_START   timestamp,
  ABS_ENDE    timestamp,
  ABS_TITEL   varchar(255),
  ABS_FETID   integer,
  ABS_WALOFFEN smallint,
  constraint PK_ABSDATEN primary key (ABS_ID)
);
create sequence GEN_ABS_ID;

-- Absence and appointment types with fixed ids; names and colours are edited.
-- Abt_Farbe is a Windows colour value (red + 256 * green + 65536 * blue).
create table AbtDaten (
  ABT_ID      integer not null,
  ABT_NAME    varchar(80),
  ABT_FARBE   integer,
  constraint PK_ABTDATEN primary key (ABT_ID)
);
create sequence GEN_ABT_ID;

-- Holidays. Fet_Jahr 0: the same day every year. Fet_Typ: 0 national, 1 regional,
-- 2 other.
create table FetDaten (
  FET_BEZEICHNUNG   varchar(80),
  FET_ID            integer not null,
  FET_JAHR          integer,
  FET_MONAT         integer,
  FET_TAG           integer,
  FET_TYP           integer,
  constraint PK_FETDATEN primary key (FET_ID)
);
create sequence GEN_FET_ID;

set term ^ ;

-- A company is deleted with its contact persons ("inkl. der Sachbearbeiter") and its
-- evaluation; a contact person with its category assignments.
create trigger KonDaten_AD for KonDaten
active after delete position 0
as
begin
  delete from KopDaten where Kop_KonId = old.Kon_Id;
  delete from LfbDaten where Lfb_KonId = old.Kon_Id;
end^

create trigger KopDaten_AD for KopDaten
active after delete position 0
as
begin
  delete from KasDaten where Kas_KopId = old.Kop_Id;
end^

create trigger KatDaten_AD for KatDaten
active after delete position 0
as
begin
  delete from KasDaten where Kas_KatId = old.Kat_Id;
  delete from KafDaten where Kaf_KatId = old.Kat_Id;
end^

-- Holiday absences are generated from the holiday calendar for staff with time
-- capture. They follow their holiday and their staff member: a deleted or moved
-- holiday takes its absences along (the planner creates them anew at the new date),
-- and so does a staff member who is deleted or loses time capture. A renamed holiday
-- keeps its past absences as they were; the planner renames the coming ones.
create trigger FetDaten_AUD for FetDaten
active after update or delete position 0
as
begin
  if (deleting
      or new.Fet_Id is distinct from old.Fet_Id
      or new.Fet_Jahr is distinct from old.Fet_Jahr
      or new.Fet_Monat is distinct from old.Fet_Monat
      or new.Fet_Tag is distinct from old.Fet_Tag) then
    delete from AbsDaten where Abs_FetId = old.Fet_Id;
end^

create trigger MabDaten_AUD for MabDaten
active after update or delete position 0
as
begin
  if (deleting) then
    delete from AbsDaten where Abs_MabId = old.Mab_Id and Abs_FetId > 0;
  else if (new.Mab_Id is distinct from old.Mab_Id
           or (old.Mab_StdErfass = 1 and new.Mab_StdErfass is distinct from 1)) then
    delete from AbsDaten where Abs_MabId = old.Mab_Id and Abs_FetId > 0;
end^

-- The open appointments are listed by their start along an index of their own, which needs
-- their order's state on the appointment itself. The database keeps that mark whoever
-- writes: an appointment takes it from its order when it is written, and an order passes a
-- change of its state (or of its id, or its deletion) on to its appointments. Status null
-- counts as not open, as in the list of open appointments.
create trigger AbsDaten_BIU for AbsDaten
active before insert or update position 0
as
begin
  new.Abs_WalOffen = iif(exists(select 1 from WalDaten where Wal_Id = new.Abs_WalId and Wal_Status < 4), 1, 0);
end^

create trigger WalDaten_AIUD for WalDaten
active after insert or update or delete position 0
as
  declare variable offenVorher smallint = 0;
  declare variable offenNachher smallint = 0;
begin
  if (not inserting and old.Wal_Status < 4) then
    offenVorher = 1;
  if (not deleting and new.Wal_Status < 4) then
    offenNachher = 1;
  -- The update of an appointment takes its mark from the order again (AbsDaten_BIU).
  if (offenVorher = 1 and (deleting or offenNachher = 0 or new.Wal_Id <> old.Wal_Id)) then
    update AbsDaten set Abs_WalOffen = 0 where Abs_WalId = old.Wal_Id;
  if (offenNachher = 1 and (inserting or offenVorher = 0 or new.Wal_Id <> old.Wal_Id)) then
    update AbsDaten set Abs_WalOffen = 1 where Abs_WalId = new.Wal_Id;
end^

set term ; ^
