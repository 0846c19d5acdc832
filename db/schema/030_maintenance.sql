-- Maintenance tasks with their instructions and planned spare parts, work orders with
-- their texts, feedback, instructions and documents, maintenance templates, the code
-- tables of the maintenance domain and the log of generation runs.

-- Maintenance tasks of an equipment item. Wat_IntvTyp: 1 operating hours, 2 time, 3 both.
create table WatDaten (
  WAT_ID            integer not null,
  WAT_BEZEICHNUNG   varchar(200),
  WAT_NUMMER        varchar(20),
  WAT_AGRID         integer,
  WAT_STSID         integer,
  WAT_KONID         integer,
  WAT_HRKID         integer,
  WAT_WPRID         integer,
  WAT_INTVSTD       integer,
  WAT_INTVZEIT      integer,
  WAT_INTVTYP       integer,
  WAT_LWARTSTD      integer,
  WAT_LWARTDATUM    timestamp,
  WAT_NWARTSTD      integer,
  WAT_NWARTDATUM    timestamp,
  WAT_INTSTD        double precision,
  WAT_EXTKOSTEN     double precision,
  WAT_VWZSTD        integer,
  WAT_VWZZEIT       integer,
  WAT_UWATID        integer,
  WAT_MODDAT        timestamp,
  WAT_MODNAME       varchar(80),
  WAT_UBWMAX        varchar(5),
  WAT_UBWTAGE       varchar(10),
  constraint PK_WATDATEN primary key (WAT_ID)
);
create sequence GEN_WAT_ID;

-- Instructions of a task.
create table WaaDaten (
  WAA_ID            integer not null,
  WAA_BEZEICHNUNG   varchar(1000),
  WAA_INFODATEI     varchar(500),
  WAA_WATID         integer,
  WAA_NUMMER        integer,
  constraint PK_WAADATEN primary key (WAA_ID)
);
create sequence GEN_WAA_ID;

-- Spare parts planned for a task; Wer_LasIds is the chosen order of storage locations.
create table WerDaten (
  Wer_Id        integer not null,
  Wer_WatId     integer,
  Wer_LasIds    varchar(500),
  Wer_ArtId     integer,
  Wer_Anzahl    double precision,
  constraint PK_WERDATEN primary key (Wer_Id)
);
create sequence GEN_WER_ID;

-- Work orders and life-record entries. Wal_Status: 1 Offen, 2 Geplant, 3 Gedruckt,
-- 4 Erledigt. Wal_Herkunft: 1 from a task, 10 manual, 11 fault, 12 information,
-- 13 work instruction. Wal_SollZaehler: the counter value for which the order was created
-- from its task (what the task's last counter value became for it), so that a completion
-- before that reading still moves the task.
create table WalDaten (
  WAL_ID              integer not null,
  WAL_WATID           integer,
  WAL_AGRID           integer,
  WAL_SOLLDATUM       timestamp,
  WAL_ISTDATUM        timestamp,
  WAL_MABID           integer,
  WAL_STATUS          integer,
  WAL_STATEXTMA       integer,
  WAL_STATERSTEILE    integer,
  WAL_ZAEHLERSTAND    double precision,
  WAL_FBINTSTD        double precision,
  WAL_FBINTKOSTEN     double precision,
  WAL_FBERSKOSTEN     double precision,
  WAL_FBEXTKOSTEN     double precision,
  WAL_FBSONKOSTEN     double precision,
  WAL_FBTOTKOSTEN     double precision,
  WAL_HERKUNFT        integer,
  WAL_HRKID           integer,
  WAL_SRKID           integer,
  WAL_ERSETZT         integer,
  WAL_KONID           integer,
  WAL_REFERENZ        varchar(20),
  WAL_WPRID           integer,
  WAL_LNAME           varchar(80),
  WAL_LDATUM          timestamp,
  WAL_LZEIT           varchar(20),
  WAL_PLANSTD         double precision,
  WAL_PLANSTSID       integer,
  WAL_BEZEICHNUNG     varchar(255),
  WAL_PLANINTKOSTEN   double precision,
  WAL_PLANEXTKOSTEN   double precision,
  WAL_PLANERSKOSTEN   double precision,
  WAL_PLANTOTKOSTEN   double precision,
  WAL_MODDAT          timestamp,
  WAL_MODNAME         varchar(80),
  WAL_MAXDATUM        timestamp,
  WAL_SOLLZAEHLER     integer,
  constraint PK_WALDATEN primary key (WAL_ID)
);
create sequence GEN_WAL_ID;

-- Description text of a work order, one row per order.
create table WabDaten (
  WAB_ID            integer not null,
  WAB_WALID         integer,
  WAB_BEZEICHNUNG   blob sub_type text,
  constraint PK_WABDATEN primary key (WAB_ID)
);
create sequence GEN_WAB_ID;

-- Feedback text of a work order, one row per order. A text blob, so the feedback
-- field has no length limit.
create table WfbDaten (
  WFB_ID            integer not null,
  WFB_WALID         integer,
  WFB_BEZEICHNUNG   blob sub_type text,
  constraint PK_WFBDATEN primary key (WFB_ID)
);
create sequence GEN_WFB_ID;

-- Feedback documents of a work order.
create table WfdDaten (
  WFD_ID            integer not null,
  WFD_BEZEICHNUNG   varchar(1000),
  WFD_INFODATEI     varchar(500),
  WFD_WALID         integer,
  WFD_ERLEDIGT      integer,
  WFD_NUMMER        integer,
  constraint PK_WFDDATEN primary key (WFD_ID)
);
create sequence GEN_WFD_ID;

-- Instructions of a work order, copied from the task's instructions.
create table WlaDaten (
  WLA_ID            integer not null,
  WLA_BEZEICHNUNG   varchar(1000),
  WLA_INFODATEI     varchar(500),
  WLA_WALID         integer,
  WLA_ERLEDIGT      integer,
  WLA_NUMMER        integer,
  constraint PK_WLADATEN primary key (WLA_ID)
);
create sequence GEN_WLA_ID;

-- Maintenance task templates per equipment type (Sat_AtpId null: template without type).
create table SatDaten (
  SAT_ID            integer not null,
  SAT_BEZEICHNUNG   varchar(200),
  SAT_ATPID         integer,
  SAT_ATPNAME       varchar(120),
  SAT_STSID         integer,
  SAT_HRKID         integer,
  SAT_WPRID         integer,
  SAT_INTVSTD       integer,
  SAT_INTVZEIT      integer,
  SAT_INTVTYP       integer,
  SAT_VWZSTD        integer,
  SAT_VWZZEIT       integer,
  constraint PK_SATDATEN primary key (SAT_ID)
);
create sequence GEN_SAT_ID;

-- Instructions of a template.
create table SaaDaten (
  SAA_ID            integer not null,
  SAA_BEZEICHNUNG   varchar(1000),
  SAA_INFODATEI     varchar(500),
  SAA_SATID         integer,
  SAA_NUMMER        integer,
  constraint PK_SAADATEN primary key (SAA_ID)
);
create sequence GEN_SAA_ID;

-- Maintenance priorities.
create table WprDaten (
  WPR_ID            integer not null,
  WPR_BEZEICHNUNG   varchar(80),
  constraint PK_WPRDATEN primary key (WPR_ID)
);
create sequence GEN_WPR_ID;

-- Maintenance origins.
create table HrkDaten (
  HRK_ID            integer not null,
  HRK_BEZEICHNUNG   varchar(80),
  constraint PK_HRKDATEN primary key (HRK_ID)
);
create sequence GEN_HRK_ID;

-- Fault causes.
create table SrkDaten (
  SRK_ID            integer not null,
  SRK_BEZEICHNUNG   varchar(80),
  constraint PK_SRKDATEN primary key (SRK_ID)
);
create sequence GEN_SRK_ID;

-- Work-order generation runs.
create table WgeDaten (
  Wge_Id            integer not null,
  Wge_BisDatum      timestamp,
  Wge_IstDatum      timestamp,
  Wge_Nachholen     boolean,
  Wge_LMab          boolean,
  Wge_AnzP          integer,
  Wge_AnzW          integer,
  Wge_Bearbeiter    varchar(80),
  constraint PK_WGEDATEN primary key (Wge_Id)
);
create sequence GEN_WGE_ID;

-- Departments of a generation run (0 for equipment without a department).
create table WgaDaten (
  Wga_Id            integer not null,
  Wga_BisDatum      timestamp,
  Wga_IstDatum      timestamp,
  Wga_WgeId         integer,
  Wga_GrpId         integer,
  Wga_Bearbeiter    varchar(80),
  constraint PK_WGADATEN primary key (Wga_Id)
);
create sequence GEN_WGA_ID;

-- Fixed code tables (rows in 060_fixed_rows.sql).

-- Work-order status texts, keyed by Wal_Status.
create table WstDaten (
  Wst_Id            integer not null,
  Wst_Bezeichnung   varchar(40),
  constraint PK_WSTDATEN primary key (Wst_Id)
);
create sequence GEN_WST_ID;

-- Status of an external firm's engagement; in status 2 fitter, call-out date and
-- time are entered.
create table WesDaten (
  Wes_Id            integer not null,
  Wes_Bezeichnung   varchar(40),
  constraint PK_WESDATEN primary key (Wes_Id)
);
create sequence GEN_WES_ID;
