-- Equipment register, type and technical-data definitions, priorities and states,
-- document links, counters and reading rounds.
--
-- References between tables are kept by the program and guarded by the delete tests
-- (090_procedures.sql); they may be empty or 0, so there are no foreign keys.

-- Equipment items, one tree; the single root has a negative parent.
create table AgrDaten (
  AGR_ID            integer not null,
  AGR_PARENTID      integer,
  AGR_BEZEICHNUNG   varchar(120),
  AGR_BENADR        varchar(80),
  AGR_MASCHNR       varchar(60),
  AGR_KSTID         integer,
  AGR_KONID         integer,
  AGR_ATPID         integer,
  AGR_PRIID         integer,
  AGR_ZSTID         integer,
  AGR_ARTID         integer,
  AGR_ZTYID         integer,
  AGR_BSTNUMMER     varchar(60),
  AGR_ZSPSNAME      varchar(120),
  AGR_ZFAKTOR       double precision,
  AGR_ZEINHEIT      integer,
  AGR_ZINTERVALL    integer,
  AGR_ZERFASSUNG    integer,
  AGR_IBSDATUM      timestamp,
  AGR_LDAUER        double precision,
  AGR_ERSDATUM      timestamp,
  AGR_MASCHNUMMER   varchar(60),
  AGR_INFO          blob sub_type text,
  AGR_PREIS         double precision,
  AGR_GRPID         integer,
  constraint PK_AGRDATEN primary key (AGR_ID)
);
create sequence GEN_AGR_ID;

-- Technical-data values of an equipment item. The program reads the declared length
-- of Agt_TechDat as the input limit of the value cells.
create table AgtDaten (
  Agt_Id        integer not null,
  Agt_AgrId     integer,
  Agt_TechDat   varchar(80),
  Agt_TedId     integer,
  constraint PK_AGTDATEN primary key (Agt_Id)
);
create sequence GEN_AGT_ID;

-- Equipment and article types; Atp_Ebene 1 marks a type for structure levels.
create table AtpDaten (
  ATP_ID            integer not null,
  ATP_BEZEICHNUNG   varchar(120),
  ATP_ICON          integer,
  ATP_EBENE         integer,
  constraint PK_ATPDATEN primary key (ATP_ID)
);
create sequence GEN_ATP_ID;

-- Technical-data items assigned to a type, in list order.
create table AtlDaten (
  Atl_Id      integer not null,
  Atl_AtpId   integer,
  Atl_TedId   integer,
  Atl_GPos    integer,
  constraint PK_ATLDATEN primary key (Atl_Id)
);
create sequence GEN_ATL_ID;

-- Technical-data items and their groups (Ted_Grp true); Ted_Einheit 'TITEL' marks a heading.
create table TedDaten (
  TED_ID            integer not null,
  TED_BEZEICHNUNG   varchar(120),
  TED_EINHEIT       varchar(40),
  TED_GRPID         integer,
  TED_GRP           boolean,
  constraint PK_TEDDATEN primary key (TED_ID)
);
create sequence GEN_TED_ID;

-- Equipment priorities.
create table PriDaten (
  PRI_ID            integer not null,
  PRI_KZEICHEN      varchar(10),
  PRI_BEZEICHNUNG   varchar(80),
  constraint PK_PRIDATEN primary key (PRI_ID)
);
create sequence GEN_PRI_ID;

-- Equipment states.
create table ZstDaten (
  ZST_ID            integer not null,
  ZST_KZEICHEN      varchar(10),
  ZST_BEZEICHNUNG   varchar(80),
  constraint PK_ZSTDATEN primary key (ZST_ID)
);
create sequence GEN_ZST_ID;

-- Long MSR number of every equipment item; the key is the item's own Agr_Id,
-- so the table has no generator.
create table LbnDaten (
  Lbn_Id            integer not null,
  Lbn_Bezeichnung   varchar(80),
  constraint PK_LBNDATEN primary key (Lbn_Id)
);

-- Document links of an equipment item or of an article.
create table AdoDaten (
  Ado_Id            integer not null,
  Ado_AgrId         integer,
  Ado_ArtId         integer,
  Ado_Bezeichnung   varchar(80),
  Ado_Referenz      varchar(255),
  Ado_LinkDatei     varchar(500),
  Ado_Pos           integer,
  constraint PK_ADODATEN primary key (Ado_Id)
);
create sequence GEN_ADO_ID;

-- Latest counter reading per equipment item (also written by the outside collector).
create table ZwnDaten (
  ZWN_ID        integer not null,
  ZWN_AGRID     integer,
  ZWN_ZAEHLER   double precision,
  ZWN_DELTA     double precision,
  ZWN_DATUM     timestamp,
  ZWN_STATUS    integer,
  constraint PK_ZWNDATEN primary key (ZWN_ID)
);
create sequence GEN_ZWN_ID;

-- Earlier counter readings.
create table ZwaDaten (
  ZWA_ID        integer not null,
  ZWA_AGRID     integer,
  ZWA_ZAEHLER   double precision,
  ZWA_DELTA     double precision,
  ZWA_DATUM     timestamp,
  ZWA_STATUS    integer,
  constraint PK_ZWADATEN primary key (ZWA_ID)
);
create sequence GEN_ZWA_ID;

-- Counter-reading rounds; the interval is a number of days.
create table RndDaten (
  RND_ID            integer not null,
  RND_BEZEICHNUNG   varchar(120),
  RND_INTERVALL     integer,
  constraint PK_RNDDATEN primary key (RND_ID)
);
create sequence GEN_RND_ID;

-- Stops of a round.
create table RidDaten (
  RID_ID      integer not null,
  RID_RNDID   integer,
  RID_AGRID   integer,
  RID_POS     integer,
  constraint PK_RIDDATEN primary key (RID_ID)
);
create sequence GEN_RID_ID;

-- Counter units.
create table ZeiDaten (
  ZEI_ID            integer not null,
  ZEI_BEZEICHNUNG   varchar(40),
  constraint PK_ZEIDATEN primary key (ZEI_ID)
);
create sequence GEN_ZEI_ID;

-- Fixed code tables (rows in 060_fixed_rows.sql).

-- Capture methods; 2 is read by hand.
create table ZerDaten (
  Zer_Id            integer not null,
  Zer_Bezeichnung   varchar(80),
  constraint PK_ZERDATEN primary key (Zer_Id)
);
create sequence GEN_ZER_ID;

-- Reading intervals; the text is the number of days shown before the label "Tage".
create table ZInDaten (
  ZIn_Id          integer not null,
  ZIn_Intervall   varchar(40),
  constraint PK_ZINDATEN primary key (ZIn_Id)
);
create sequence GEN_ZIN_ID;

-- Counter types; an item has a counter when its type is above 0.
create table ZTyDaten (
  Zty_Id            integer not null,
  Zty_Bezeichnung   varchar(80),
  constraint PK_ZTYDATEN primary key (Zty_Id)
);
create sequence GEN_ZTY_ID;
