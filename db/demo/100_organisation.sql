-- Demo site: the organisation of the technical department of the Kreisklinikum Neckartal.
-- Company data for printouts, two user groups with two users, departments, hourly rates,
-- cost centres, staff and the holiday calendar.

-- Company data of the printouts, the name shown without login, and MSR numbers composed
-- along the tree (each level holds its own part; the long numbers are built with the equipment).
update SysDaten set Sys_ParWert = 'Kreisklinikum Neckartal gGmbH' where Sys_Id = 10;
update SysDaten set Sys_ParWert = 'Talbachstrasse 40' where Sys_Id = 11;
update SysDaten set Sys_ParWert = '74072 Heilbronn' where Sys_Id = 12;
update SysDaten set Sys_ParWert = '07131 4890-0' where Sys_Id = 13;
update SysDaten set Sys_ParWert = '07131 4890-199' where Sys_Id = 14;
update SysDaten set Sys_ParWert = 'technik@klinikum-neckartal.example' where Sys_Id = 15;
update SysDaten set Sys_ParWert = 'Kreissparkasse Heilbronn' where Sys_Id = 16;
update SysDaten set Sys_ParWert = 'DE12 6205 0000 0000 4711 00' where Sys_Id = 17;
update SysDaten set Sys_ParWert = 'DE 812 345 678' where Sys_Id = 18;
update SysDaten set Sys_ParWert = 'Michael Becker' where Sys_Id = 19;
update SysDaten set Sys_ParWert = '14' where Sys_Id = 48;
update SysDaten set Sys_ParWert = 'Kreisklinikum Neckartal' where Sys_Id = 80;
update SysDaten set Sys_ParWert = 'Technischer Dienst' where Sys_Id = 81;
update SysDaten set Sys_ParWert = 'Betriebstechnik' where Sys_Id = 82;
update SysDaten set Sys_ParWert = '1' where Sys_Id = 103;

-- Two user groups besides the built-in one. A module right is either read-only or read/write,
-- as the rights grid sets it: the technical service edits the modules of its daily work, the
-- management the users and groups, the organisation and the master lists; both read every
-- other module. The management's right on users and groups is the site's way in when login
-- mode is switched on.
insert into SegDaten (Seg_Id, SEG_IDOLD, Seg_Name) values (2, 0, 'Technischer Dienst');
insert into SegDaten (Seg_Id, SEG_IDOLD, Seg_Name) values (3, 0, 'Leitung und Controlling');

set term ^ ;

execute block
as
  declare procedure rights(seg integer, edit varchar(200))
  as
    declare variable n integer = 1;
    declare variable granted smallint;
  begin
    while (n <= 60) do
    begin
      granted = case when position(',' || n || ',' in edit) > 0 then 1 else 0 end;
      execute statement ('update SegDaten set SEG_MB' || n || ' = :mb, SEG_MR' || n || ' = :mr where Seg_Id = :seg')
        (mb := case when granted = 1 then 'T' else 'F' end, mr := case when granted = 1 then 'F' else 'T' end,
         seg := seg);
      n = n + 1;
    end
  end
begin
  execute procedure rights(2, ',7,9,10,11,12,14,18,19,20,21,22,23,28,29,34,');
  execute procedure rights(3, ',3,5,6,14,24,27,28,30,32,');
end^

set term ; ^

-- The password of both users is "demo", stored as its salted hash.
insert into BenDaten (Ben_Id, BEN_IDOLD, Ben_Name, Ben_Passwort, Ben_SegId, Ben_PerNr) values (2, 0, 'mbecker', '$p5$WkbcpPsrFHpU92kq$CBXGBu/9p4T4Yv3TM8Wp3zVQO0Z24rp4', 2, '1003');
insert into BenDaten (Ben_Id, BEN_IDOLD, Ben_Name, Ben_Passwort, Ben_SegId, Ben_PerNr) values (3, 0, 'akrause', '$p5$8HmBPhQwvR4gwuV1$12oNlHh+YmUFFhMhuJ+S89TmzzkYkKoZ', 3, '1002');

insert into GrpDaten (Grp_Id, GRP_IDOLD, Grp_Name, Grp_Leiter) values (1, 0, 'Elektrotechnik', 'Jürgen Schulz');
insert into GrpDaten (Grp_Id, GRP_IDOLD, Grp_Name, Grp_Leiter) values (2, 0, 'Heizung, Lüftung, Sanitär', 'Michael Becker');
insert into GrpDaten (Grp_Id, GRP_IDOLD, Grp_Name, Grp_Leiter) values (3, 0, 'Brandschutz und Sicherheit', 'Frank Lehmann');
insert into GrpDaten (Grp_Id, GRP_IDOLD, Grp_Name, Grp_Leiter) values (4, 0, 'Technische Leitung', 'Markus Schneider');
insert into StsDaten (Sts_Id, STS_IDOLD, Sts_Name, Sts_Ansatz) values (1, 0, 'Techniker', 68);
insert into StsDaten (Sts_Id, STS_IDOLD, Sts_Name, Sts_Ansatz) values (2, 0, 'Elektriker', 64);
insert into StsDaten (Sts_Id, STS_IDOLD, Sts_Name, Sts_Ansatz) values (3, 0, 'Meister', 82);
insert into StsDaten (Sts_Id, STS_IDOLD, Sts_Name, Sts_Ansatz) values (4, 0, 'Hilfskraft', 45);
insert into StsDaten (Sts_Id, STS_IDOLD, Sts_Name, Sts_Ansatz) values (5, 0, 'Ingenieur', 95);
insert into KstDaten (Kst_Id, KST_IDOLD, Kst_Nummer, Kst_Name, Kst_Leiter) values (1, 0, '7100', 'Technik allgemein', 'Markus Schneider');
insert into KstDaten (Kst_Id, KST_IDOLD, Kst_Nummer, Kst_Name, Kst_Leiter) values (2, 0, '7110', 'Haus A Bettenhaus', 'Michael Becker');
insert into KstDaten (Kst_Id, KST_IDOLD, Kst_Nummer, Kst_Name, Kst_Leiter) values (3, 0, '7120', 'Haus B OP-Zentrum und Intensivstation', 'Michael Becker');
insert into KstDaten (Kst_Id, KST_IDOLD, Kst_Nummer, Kst_Name, Kst_Leiter) values (4, 0, '7130', 'Haus C Verwaltung, Labor und Küche', 'Jürgen Schulz');
insert into KstDaten (Kst_Id, KST_IDOLD, Kst_Nummer, Kst_Name, Kst_Leiter) values (5, 0, '7140', 'Energiezentrale', 'Jürgen Schulz');
insert into KstDaten (Kst_Id, KST_IDOLD, Kst_Nummer, Kst_Name, Kst_Leiter) values (6, 0, '7150', 'Aussenanlagen und Parkhaus', 'Frank Lehmann');
insert into MabDaten (Mab_Id, MAB_IDOLD, Mab_Name, Mab_GrpId, Mab_StsId, Mab_AZeit, Mab_StdErfass, Mab_PerNr, Mab_Tel, Mab_Fax, Mab_Natel, Mab_EMail) values (1, 0, 'Markus Schneider', 4, 5, 100, 0, '1001', '07131 4890-200', '07131 4890-299', '0171 5502310', 'm.schneider@klinikum-neckartal.example');
insert into MabDaten (Mab_Id, MAB_IDOLD, Mab_Name, Mab_GrpId, Mab_StsId, Mab_AZeit, Mab_StdErfass, Mab_PerNr, Mab_Tel, Mab_Fax, Mab_EMail) values (2, 0, 'Andrea Krause', 4, 4, 80, 0, '1002', '07131 4890-201', '07131 4890-299', 'a.krause@klinikum-neckartal.example');
insert into MabDaten (Mab_Id, MAB_IDOLD, Mab_Name, Mab_GrpId, Mab_StsId, Mab_AZeit, Mab_StdErfass, Mab_PerNr, Mab_Tel, Mab_Fax, Mab_Natel, Mab_EMail) values (3, 0, 'Michael Becker', 2, 3, 100, 1, '1003', '07131 4890-210', '07131 4890-299', '0171 5502311', 'm.becker@klinikum-neckartal.example');
insert into MabDaten (Mab_Id, MAB_IDOLD, Mab_Name, Mab_GrpId, Mab_StsId, Mab_AZeit, Mab_StdErfass, Mab_PerNr, Mab_Tel, Mab_Fax, Mab_Natel, Mab_EMail) values (4, 0, 'Stefan Hofmann', 2, 1, 100, 1, '1004', '07131 4890-211', '07131 4890-299', '0171 5502312', 's.hofmann@klinikum-neckartal.example');
insert into MabDaten (Mab_Id, MAB_IDOLD, Mab_Name, Mab_GrpId, Mab_StsId, Mab_AZeit, Mab_StdErfass, Mab_PerNr, Mab_Tel, Mab_Fax, Mab_Natel, Mab_EMail) values (5, 0, 'Daniel Richter', 2, 1, 100, 1, '1005', '07131 4890-212', '07131 4890-299', '0171 5502313', 'd.richter@klinikum-neckartal.example');
insert into MabDaten (Mab_Id, MAB_IDOLD, Mab_Name, Mab_GrpId, Mab_StsId, Mab_AZeit, Mab_StdErfass, Mab_PerNr, Mab_Tel, Mab_Fax, Mab_Natel, Mab_EMail) values (6, 0, 'Sabine Wolf', 2, 1, 80, 1, '1006', '07131 4890-213', '07131 4890-299', '0171 5502314', 's.wolf@klinikum-neckartal.example');
insert into MabDaten (Mab_Id, MAB_IDOLD, Mab_Name, Mab_GrpId, Mab_StsId, Mab_AZeit, Mab_StdErfass, Mab_PerNr, Mab_Tel, Mab_Fax, Mab_Natel, Mab_EMail) values (7, 0, 'Jürgen Schulz', 1, 3, 100, 1, '1007', '07131 4890-220', '07131 4890-299', '0171 5502320', 'j.schulz@klinikum-neckartal.example');
insert into MabDaten (Mab_Id, MAB_IDOLD, Mab_Name, Mab_GrpId, Mab_StsId, Mab_AZeit, Mab_StdErfass, Mab_PerNr, Mab_Tel, Mab_Fax, Mab_Natel, Mab_EMail) values (8, 0, 'Peter Zimmermann', 1, 2, 100, 1, '1008', '07131 4890-221', '07131 4890-299', '0171 5502321', 'p.zimmermann@klinikum-neckartal.example');
insert into MabDaten (Mab_Id, MAB_IDOLD, Mab_Name, Mab_GrpId, Mab_StsId, Mab_AZeit, Mab_StdErfass, Mab_PerNr, Mab_Tel, Mab_Fax, Mab_Natel, Mab_EMail) values (9, 0, 'Jan Koch', 1, 2, 100, 1, '1009', '07131 4890-222', '07131 4890-299', '0171 5502322', 'j.koch@klinikum-neckartal.example');
insert into MabDaten (Mab_Id, MAB_IDOLD, Mab_Name, Mab_GrpId, Mab_StsId, Mab_AZeit, Mab_StdErfass, Mab_PerNr, Mab_Tel, Mab_Fax, Mab_EMail) values (10, 0, 'Kevin Bauer', 1, 4, 100, 1, '1010', '07131 4890-223', '07131 4890-299', 'k.bauer@klinikum-neckartal.example');
insert into MabDaten (Mab_Id, MAB_IDOLD, Mab_Name, Mab_GrpId, Mab_StsId, Mab_AZeit, Mab_StdErfass, Mab_PerNr, Mab_Tel, Mab_Fax, Mab_Natel, Mab_EMail) values (11, 0, 'Frank Lehmann', 3, 3, 100, 1, '1011', '07131 4890-230', '07131 4890-299', '0171 5502330', 'f.lehmann@klinikum-neckartal.example');
insert into MabDaten (Mab_Id, MAB_IDOLD, Mab_Name, Mab_GrpId, Mab_StsId, Mab_AZeit, Mab_StdErfass, Mab_PerNr, Mab_Tel, Mab_Fax, Mab_Natel, Mab_EMail) values (12, 0, 'Oliver Schmitt', 3, 1, 100, 1, '1012', '07131 4890-231', '07131 4890-299', '0171 5502331', 'o.schmitt@klinikum-neckartal.example');
insert into MabDaten (Mab_Id, MAB_IDOLD, Mab_Name, Mab_GrpId, Mab_StsId, Mab_AZeit, Mab_StdErfass, Mab_PerNr, Mab_Tel, Mab_Fax, Mab_EMail) values (13, 0, 'Monika Hartmann', 2, 4, 50, 1, '1013', '07131 4890-214', '07131 4890-299', 'm.hartmann@klinikum-neckartal.example');

-- Holidays on the same date every year.
insert into FetDaten (Fet_Bezeichnung, Fet_Id, Fet_Jahr, Fet_Monat, Fet_Tag, Fet_Typ) values ('Neujahr', 1, 0, 1, 1, 0);
insert into FetDaten (Fet_Bezeichnung, Fet_Id, Fet_Jahr, Fet_Monat, Fet_Tag, Fet_Typ) values ('Heilige Drei Könige', 2, 0, 1, 6, 1);
insert into FetDaten (Fet_Bezeichnung, Fet_Id, Fet_Jahr, Fet_Monat, Fet_Tag, Fet_Typ) values ('Tag der Arbeit', 3, 0, 5, 1, 0);
insert into FetDaten (Fet_Bezeichnung, Fet_Id, Fet_Jahr, Fet_Monat, Fet_Tag, Fet_Typ) values ('Tag der Deutschen Einheit', 4, 0, 10, 3, 0);
insert into FetDaten (Fet_Bezeichnung, Fet_Id, Fet_Jahr, Fet_Monat, Fet_Tag, Fet_Typ) values ('Allerheiligen', 5, 0, 11, 1, 1);
insert into FetDaten (Fet_Bezeichnung, Fet_Id, Fet_Jahr, Fet_Monat, Fet_Tag, Fet_Typ) values ('Heiligabend', 6, 0, 12, 24, 2);
insert into FetDaten (Fet_Bezeichnung, Fet_Id, Fet_Jahr, Fet_Monat, Fet_Tag, Fet_Typ) values ('1. Weihnachtstag', 7, 0, 12, 25, 0);
insert into FetDaten (Fet_Bezeichnung, Fet_Id, Fet_Jahr, Fet_Monat, Fet_Tag, Fet_Typ) values ('2. Weihnachtstag', 8, 0, 12, 26, 0);
insert into FetDaten (Fet_Bezeichnung, Fet_Id, Fet_Jahr, Fet_Monat, Fet_Tag, Fet_Typ) values ('Silvester', 9, 0, 12, 31, 2);

-- The holidays that move with Easter, for last year, this year and next year, as the
-- planner keeps holiday absences for these three years.
set term ^ ;

execute block
as
  declare variable y integer;
  declare variable e date;
  declare function easter(y integer) returns date
  as
    declare variable a integer;
    declare variable b integer;
    declare variable c integer;
    declare variable d integer;
    declare variable f integer;
    declare variable g integer;
    declare variable hh integer;
    declare variable i integer;
    declare variable k integer;
    declare variable l integer;
    declare variable m integer;
  begin
    a = mod(y, 19);
    b = y / 100;
    c = mod(y, 100);
    d = b / 4;
    f = (b + 8) / 25;
    g = (b - f + 1) / 3;
    hh = mod(19 * a + b - d - g + 15, 30);
    i = c / 4;
    k = mod(c, 4);
    l = mod(32 + 2 * mod(b, 4) + 2 * i - hh - k, 7);
    m = (a + 11 * hh + 22 * l) / 451;
    return cast(y || '-' || ((hh + l - 7 * m + 114) / 31) || '-' || (mod(hh + l - 7 * m + 114, 31) + 1) as date);
  end
  declare procedure holiday(name varchar(80), d date, typ integer)
  as
    declare variable nid integer;
  begin
    select coalesce(max(Fet_Id), 0) + 1 from FetDaten into :nid;
    insert into FetDaten (Fet_Bezeichnung, Fet_Id, Fet_Jahr, Fet_Monat, Fet_Tag, Fet_Typ)
    values (:name, :nid, extract(year from :d), extract(month from :d), extract(day from :d), :typ);
  end
begin
  y = extract(year from current_date) - 1;
  while (y <= extract(year from current_date) + 1) do
  begin
    e = easter(y);
    execute procedure holiday('Karfreitag', dateadd(-2 day to e), 0);
    execute procedure holiday('Ostermontag', dateadd(1 day to e), 0);
    execute procedure holiday('Christi Himmelfahrt', dateadd(39 day to e), 0);
    execute procedure holiday('Pfingstmontag', dateadd(50 day to e), 0);
    execute procedure holiday('Fronleichnam', dateadd(60 day to e), 1);
    y = y + 1;
  end
end^

set term ; ^
