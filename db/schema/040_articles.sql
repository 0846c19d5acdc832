-- Article register with its category tree, the article lists of equipment, tasks and
-- work orders, stock per storage location with its journal, purchase orders.

-- Articles and spare parts; Art_PreisEinheit is the price used for spare-part costs.
create table ArtDaten (
  ART_ID              integer not null,
  ART_BEZEICHNUNG     varchar(120),
  ART_TECHBEZ         varchar(255),
  ART_BSTNUMMER       varchar(60),
  ART_EINHEIT         varchar(20),
  ART_BEMERKUNG       blob sub_type text,
  ART_LKAID           integer,
  ART_ATPID           integer,
  ART_KONID           integer,
  ART_LZEIT           varchar(40),
  ART_STKEINHEIT      integer,
  ART_PREIS           double precision,
  ART_PREISEINHEIT    double precision,
  constraint PK_ARTDATEN primary key (ART_ID)
);
create sequence GEN_ART_ID;

-- Technical-data values of an article.
create table ArdDaten (
  Ard_Id        integer not null,
  Ard_ArtId     integer,
  Ard_TechDat   varchar(80),
  Ard_TedId     integer,
  constraint PK_ARDDATEN primary key (Ard_Id)
);
create sequence GEN_ARD_ID;

-- Parts list of an equipment item.
create table ArlDaten (
  Arl_Id        integer not null,
  Arl_AgrId     integer,
  Arl_ArtId     integer,
  Arl_Anzahl    double precision,
  constraint PK_ARLDATEN primary key (Arl_Id)
);
create sequence GEN_ARL_ID;

-- Spare parts of a work order: needed, taken from stock, still reserved.
create table ErsDaten (
  Ers_Id          integer not null,
  Ers_WalId       integer,
  Ers_ArtId       integer,
  Ers_Anzahl      double precision,
  Ers_Status      integer,
  Ers_Preis       double precision,
  Ers_Lager       double precision,
  Ers_Reserviert  double precision,
  Ers_LasIds      varchar(500),
  constraint PK_ERSDATEN primary key (Ers_Id)
);
create sequence GEN_ERS_ID;

-- Article categories, a tree (top level: parent -1).
create table LkaDaten (
  LKA_ID            integer not null,
  LKA_BEZEICHNUNG   varchar(120),
  LKA_PARENTID      integer,
  constraint PK_LKADATEN primary key (LKA_ID)
);
create sequence GEN_LKA_ID;

-- Stock items, one per stocked article; Lag_Bestand is the sum over its locations.
create table LagDaten (
  LAG_ID          integer not null,
  LAG_ARTID       integer,
  LAG_AUTOBEST    integer,
  LAG_LAOID       integer,
  LAG_BESTAND     double precision,
  LAG_MBESTAND    double precision,
  constraint PK_LAGDATEN primary key (LAG_ID)
);
create sequence GEN_LAG_ID;

-- Stock of a stock item at one storage location.
create table LasDaten (
  Las_Id        integer not null,
  Las_LagId     integer,
  Las_LaoId     integer,
  Las_Bestand   double precision,
  constraint PK_LASDATEN primary key (Las_Id)
);
create sequence GEN_LAS_ID;

-- Storage locations.
create table LaoDaten (
  LAO_ID            integer not null,
  LAO_BEZEICHNUNG   varchar(80),
  constraint PK_LAODATEN primary key (LAO_ID)
);
create sequence GEN_LAO_ID;

-- Stock journal: one row per booking, or per location and work order for withdrawals.
create table LLIDaten (
  LLI_Id          integer not null,
  LLI_LagId       integer,
  LLI_WalId       integer,
  LLI_LasId       integer,
  LLI_AnzEin      double precision,
  LLI_AnzAus      double precision,
  LLI_Datum       timestamp,
  LLi_Lagerort    varchar(80),
  LLi_Text        varchar(255),
  constraint PK_LLIDATEN primary key (LLI_Id)
);
create sequence GEN_LLI_ID;

-- Purchase orders. Bst_Status: 0 open, 1 ordered, 2 partly delivered, 3 delivered.
create table BstDaten (
  BST_BEARBEITER        varchar(80),
  BST_BESTELLWERT       double precision,
  BST_BKOID             integer,
  BST_DATUM             timestamp,
  BST_FIABTEILUNG       varchar(80),
  BST_FIEMAIL           varchar(255),
  BST_FIFAX             varchar(40),
  BST_FINAME            varchar(120),
  BST_FITEL             varchar(40),
  BST_ID                integer not null,
  BST_INFO              blob sub_type text,
  BST_KNR               varchar(40),
  BST_KONID             integer,
  BST_KOPID             integer,
  BST_KSTNUMMER         varchar(170),
  BST_LBESTELLNUMMER    varchar(60),
  BST_LIEFERTERMIN      varchar(60),
  BST_MITPREIS          integer,
  BST_NUMMER            varchar(30),
  BST_STATUS            integer,
  BST_VORLAGE           varchar(500),
  constraint PK_BSTDATEN primary key (BST_ID)
);
create sequence GEN_BST_ID;

-- Order lines with the article's data at ordering time (Bat_ArtId -1: manual line).
create table BatDaten (
  BAT_ID                integer not null,
  BAT_BSTID             integer,
  BAT_ANZAHL            double precision,
  BAT_GELIEFERT         double precision,
  BAT_LDATUM            timestamp,
  BAT_ARTID             integer,
  BAT_ARTBEZEICHNUNG    varchar(400),
  BAT_ARTBSTNUMMER      varchar(60),
  BAT_STKEINHEIT        integer,
  BAT_ARTEINHEIT        varchar(20),
  BAT_ARTLIEFERZEIT     varchar(40),
  BAT_ARTPREIS          double precision,
  constraint PK_BATDATEN primary key (BAT_ID)
);
create sequence GEN_BAT_ID;

-- Order commission numbers.
create table BkoDaten (
  BKO_ID            integer not null,
  BKO_BEZEICHNUNG   varchar(80),
  constraint PK_BKODATEN primary key (BKO_ID)
);
create sequence GEN_BKO_ID;

-- The windows delete only an order or a stock item itself; its lines, location rows
-- and journal go with it, so that no reader meets rows without their parent.
set term ^ ;

create trigger BstDaten_AD for BstDaten
active after delete position 0
as
begin
  delete from BatDaten where Bat_BstId = old.Bst_Id;
end^

create trigger LagDaten_AD for LagDaten
active after delete position 0
as
begin
  delete from LasDaten where Las_LagId = old.Lag_Id;
  delete from LLIDaten where LLI_LagId = old.Lag_Id;
end^

set term ; ^
