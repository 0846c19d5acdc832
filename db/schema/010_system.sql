-- System area: parameters, users and groups with module rights, icons, manual tree
-- order, the yes/no list and the per-user list layouts with their field catalogue.

CREATE TABLE SysDaten (
  Sys_Id INTEGER NOT NULL PRIMARY KEY,
  Sys_ParBezeichnung VARCHAR(120),
  Sys_ParWert VARCHAR(255)
);

CREATE TABLE BenDaten (
  Ben_Id INTEGER NOT NULL PRIMARY KEY,
  BEN_IDOLD INTEGER,
  Ben_Name VARCHAR(60),
  Ben_Passwort VARCHAR(60),
  Ben_SegId INTEGER,
  Ben_PerNr VARCHAR(20)
);
CREATE GENERATOR GEN_BEN_ID;

CREATE TABLE SegDaten (
  Seg_Id INTEGER NOT NULL PRIMARY KEY,
  SEG_IDOLD INTEGER,
  SEG_MB1 VARCHAR(5),
  SEG_MB2 VARCHAR(5),
  SEG_MB3 VARCHAR(5),
  SEG_MB4 VARCHAR(5),
  SEG_MB5 VARCHAR(5),
  SEG_MB6 VARCHAR(5),
  SEG_MB7 VARCHAR(5),
  SEG_MB8 VARCHAR(5),
  SEG_MB9 VARCHAR(5),
  SEG_MB10 VARCHAR(5),
  SEG_MB11 VARCHAR(5),
  SEG_MB12 VARCHAR(5),
  SEG_MB13 VARCHAR(5),
  SEG_MB14 VARCHAR(5),
  SEG_MB15 VARCHAR(5),
  SEG_MB16 VARCHAR(5),
  SEG_MB17 VARCHAR(5),
  SEG_MB18 VARCHAR(5),
  SEG_MB19 VARCHAR(5),
  SEG_MB20 VARCHAR(5),
  SEG_MB21 VARCHAR(5),
  SEG_MB22 VARCHAR(5),
  SEG_MB23 VARCHAR(5),
  SEG_MB24 VARCHAR(5),
  SEG_MB25 VARCHAR(5),
  SEG_MB26 VARCHAR(5),
  SEG_MB27 VARCHAR(5),
  SEG_MB28 VARCHAR(5),
  SEG_MB29 VARCHAR(5),
  SEG_MB30 VARCHAR(5),
  SEG_MB31 VARCHAR(5),
  SEG_MB32 VARCHAR(5),
  SEG_MB33 VARCHAR(5),
  SEG_MB34 VARCHAR(5),
  SEG_MB35 VARCHAR(5),
  SEG_MB36 VARCHAR(5),
  SEG_MB37 VARCHAR(5),
  SEG_MB38 VARCHAR(5),
  SEG_MB39 VARCHAR(5),
  SEG_MB40 VARCHAR(5),
  SEG_MB41 VARCHAR(5),
  SEG_MB42 VARCHAR(5),
  SEG_MB43 VARCHAR(5),
  SEG_MB44 VARCHAR(5),
  SEG_MB45 VARCHAR(5),
  SEG_MB46 VARCHAR(5),
  SEG_MB47 VARCHAR(5),
  SEG_MB48 VARCHAR(5),
  SEG_MB49 VARCHAR(5),
  SEG_MB50 VARCHAR(5),
  SEG_MB51 VARCHAR(5),
  SEG_MB52 VARCHAR(5),
  SEG_MB53 VARCHAR(5),
  SEG_MB54 VARCHAR(5),
  SEG_MB55 VARCHAR(5),
  SEG_MB56 VARCHAR(5),
  SEG_MB57 VARCHAR(5),
  SEG_MB58 VARCHAR(5),
  SEG_MB59 VARCHAR(5),
  SEG_MB60 VARCHAR(5),
  SEG_MR1 VARCHAR(5),
  SEG_MR2 VARCHAR(5),
  SEG_MR3 VARCHAR(5),
  SEG_MR4 VARCHAR(5),
  SEG_MR5 VARCHAR(5),
  SEG_MR6 VARCHAR(5),
  SEG_MR7 VARCHAR(5),
  SEG_MR8 VARCHAR(5),
  SEG_MR9 VARCHAR(5),
  SEG_MR10 VARCHAR(5),
  SEG_MR11 VARCHAR(5),
  SEG_MR12 VARCHAR(5),
  SEG_MR13 VARCHAR(5),
  SEG_MR14 VARCHAR(5),
  SEG_MR15 VARCHAR(5),
  SEG_MR16 VARCHAR(5),
  SEG_MR17 VARCHAR(5),
  SEG_MR18 VARCHAR(5),
  SEG_MR19 VARCHAR(5),
  SEG_MR20 VARCHAR(5),
  SEG_MR21 VARCHAR(5),
  SEG_MR22 VARCHAR(5),
  SEG_MR23 VARCHAR(5),
  SEG_MR24 VARCHAR(5),
  SEG_MR25 VARCHAR(5),
  SEG_MR26 VARCHAR(5),
  SEG_MR27 VARCHAR(5),
  SEG_MR28 VARCHAR(5),
  SEG_MR29 VARCHAR(5),
  SEG_MR30 VARCHAR(5),
  SEG_MR31 VARCHAR(5),
  SEG_MR32 VARCHAR(5),
  SEG_MR33 VARCHAR(5),
  SEG_MR34 VARCHAR(5),
  SEG_MR35 VARCHAR(5),
  SEG_MR36 VARCHAR(5),
  SEG_MR37 VARCHAR(5),
  SEG_MR38 VARCHAR(5),
  SEG_MR39 VARCHAR(5),
  SEG_MR40 VARCHAR(5),
  SEG_MR41 VARCHAR(5),
  SEG_MR42 VARCHAR(5),
  SEG_MR43 VARCHAR(5),
  SEG_MR44 VARCHAR(5),
  SEG_MR45 VARCHAR(5),
  SEG_MR46 VARCHAR(5),
  SEG_MR47 VARCHAR(5),
  SEG_MR48 VARCHAR(5),
  SEG_MR49 VARCHAR(5),
  SEG_MR50 VARCHAR(5),
  SEG_MR51 VARCHAR(5),
  SEG_MR52 VARCHAR(5),
  SEG_MR53 VARCHAR(5),
  SEG_MR54 VARCHAR(5),
  SEG_MR55 VARCHAR(5),
  SEG_MR56 VARCHAR(5),
  SEG_MR57 VARCHAR(5),
  SEG_MR58 VARCHAR(5),
  SEG_MR59 VARCHAR(5),
  SEG_MR60 VARCHAR(5),
  Seg_Name VARCHAR(60)
);
CREATE GENERATOR GEN_SEG_ID;

CREATE TABLE IcoDaten (
  Ico_Id INTEGER NOT NULL PRIMARY KEY,
  Ico_FilId INTEGER,
  Ico_Name VARCHAR(80),
  Ico_Bild BLOB SUB_TYPE BINARY
);
CREATE GENERATOR GEN_ICO_ID;

CREATE TABLE IdxDaten (
  Idx_Id INTEGER NOT NULL PRIMARY KEY,
  Idx_Pos INTEGER,
  Idx_AgrId INTEGER
);
CREATE GENERATOR GEN_IDX_ID;
CREATE INDEX IDX_IDX_AGRID ON IdxDaten (Idx_AgrId);

CREATE TABLE NNJDATEN (
  NNJ_ID INTEGER NOT NULL PRIMARY KEY,
  NNJ_TEXT VARCHAR(20)
);

CREATE TABLE TabDaten (
  Tab_BenId INTEGER,
  Tab_Bereich VARCHAR(10),
  Tab_Typ INTEGER,
  Tab_FeldPos INTEGER,
  Tab_TaiFeldNr INTEGER,
  Tab_FeldBreite INTEGER
);
CREATE INDEX IDX_TAB_BENUTZER ON TabDaten (Tab_BenId, Tab_Bereich, Tab_Typ);

CREATE TABLE TaiDaten (
  Tai_Bereich VARCHAR(10) NOT NULL,
  Tai_FeldNr INTEGER NOT NULL,
  Tai_FeldId VARCHAR(60),
  Tai_Text VARCHAR(80),
  Tai_FBreite INTEGER,
  PRIMARY KEY (Tai_Bereich, Tai_FeldNr)
);

CREATE TABLE PLZDATEN (
  PLZ_NR VARCHAR(10),
  PLZ_ORT VARCHAR(60)
);
CREATE INDEX IDX_PLZ_NR ON PLZDATEN (PLZ_NR);

-- Every parameter the settings dialog edits exists from the start: the program edits
-- rows and never inserts them.

INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (1, 'Dokumenteverzeichnis', '');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (2, 'Updatepfad Vexa Programm', '');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (10, 'Firma', '');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (11, 'Strasse', '');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (12, 'Plz/Ort', '');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (13, 'Telefon', '');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (14, 'Fax', '');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (15, 'EMail', '');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (16, 'Hausbank', '');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (17, 'Konto', '');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (18, 'MwSt-Nr', '');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (19, 'Bearbeiter', '');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (40, 'Wartung nach Zeitintervall', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (41, 'Prov. Mitarbeiterzuordnung', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (42, 'Sollstunden Wartungsarbeiten', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (43, 'Automatisch sichern', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (44, 'Mitarbeiterzu. letzte Wartung', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (45, 'Systemlogin verwenden', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (46, 'Wartungen werden nachgeholt', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (47, 'Ausführungsdatum Wartungen', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (48, 'Vorgabe Ausführungsüberw.', '');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (50, 'Sichtfenster Couvert', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (51, 'Absendername', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (52, 'Telefon-Nr. Bearbeiter', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (53, 'Drucken mit Fusszeile', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (56, 'Arbeitstag Beginn', '6');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (57, 'Arbeitstag Ende', '18');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (58, 'Start Lagerbearbeitung', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (60, 'Bestellformular', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (80, 'Firmenname', '');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (81, 'Bereichsname', '');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (82, 'Abteilung', '');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (90, 'Firmenlogo Datei', '');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (91, 'Firmenlogo Position', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (100, 'Artikelbezeichnung eindeutig', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (101, 'Artikelnummer/Typ eindeutig', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (102, 'MSR-Bezeichnung eindeutig', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (103, '', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (104, 'MSR-Trennzeichen', '');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (105, 'Baumsortierung', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (106, 'Remotzugriff', '0');
INSERT INTO SysDaten (Sys_Id, Sys_ParBezeichnung, Sys_ParWert) VALUES (200, 'Anmelden mit Login', '0');

-- The built-in user and group (id 1) are hidden from lists; the group holds every right.
INSERT INTO BenDaten (Ben_Id, BEN_IDOLD, Ben_Name, Ben_Passwort, Ben_SegId, Ben_PerNr) VALUES (1, 0, 'Sysadmin', '', 1, '999');
INSERT INTO SegDaten (Seg_Id, SEG_IDOLD, SEG_MB1, SEG_MB2, SEG_MB3, SEG_MB4, SEG_MB5, SEG_MB6, SEG_MB7, SEG_MB8, SEG_MB9, SEG_MB10, SEG_MB11, SEG_MB12, SEG_MB13, SEG_MB14, SEG_MB15, SEG_MB16, SEG_MB17, SEG_MB18, SEG_MB19, SEG_MB20, SEG_MB21, SEG_MB22, SEG_MB23, SEG_MB24, SEG_MB25, SEG_MB26, SEG_MB27, SEG_MB28, SEG_MB29, SEG_MB30, SEG_MB31, SEG_MB32, SEG_MB33, SEG_MB34, SEG_MB35, SEG_MB36, SEG_MB37, SEG_MB38, SEG_MB39, SEG_MB40, SEG_MB41, SEG_MB42, SEG_MB43, SEG_MB44, SEG_MB45, SEG_MB46, SEG_MB47, SEG_MB48, SEG_MB49, SEG_MB50, SEG_MB51, SEG_MB52, SEG_MB53, SEG_MB54, SEG_MB55, SEG_MB56, SEG_MB57, SEG_MB58, SEG_MB59, SEG_MB60, SEG_MR1, SEG_MR2, SEG_MR3, SEG_MR4, SEG_MR5, SEG_MR6, SEG_MR7, SEG_MR8, SEG_MR9, SEG_MR10, SEG_MR11, SEG_MR12, SEG_MR13, SEG_MR14, SEG_MR15, SEG_MR16, SEG_MR17, SEG_MR18, SEG_MR19, SEG_MR20, SEG_MR21, SEG_MR22, SEG_MR23, SEG_MR24, SEG_MR25, SEG_MR26, SEG_MR27, SEG_MR28, SEG_MR29, SEG_MR30, SEG_MR31, SEG_MR32, SEG_MR33, SEG_MR34, SEG_MR35, SEG_MR36, SEG_MR37, SEG_MR38, SEG_MR39, SEG_MR40, SEG_MR41, SEG_MR42, SEG_MR43, SEG_MR44, SEG_MR45, SEG_MR46, SEG_MR47, SEG_MR48, SEG_MR49, SEG_MR50, SEG_MR51, SEG_MR52, SEG_MR53, SEG_MR54, SEG_MR55, SEG_MR56, SEG_MR57, SEG_MR58, SEG_MR59, SEG_MR60, Seg_Name)
  VALUES (1, 0, 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'T', 'Administratoren');
SET GENERATOR GEN_BEN_ID TO 1;
SET GENERATOR GEN_SEG_ID TO 1;

INSERT INTO NNJDATEN (NNJ_ID, NNJ_TEXT) VALUES (0, 'Nein');
INSERT INTO NNJDATEN (NNJ_ID, NNJ_TEXT) VALUES (1, 'Ja');

