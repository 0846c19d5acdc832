-- Demo site: absences of the staff in the last year and the months ahead, and the holiday
-- absences that the planner keeps for last year, this year and next year.

insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 3, 0, 'Vertretung: Stefan Hofmann', cast(dateadd(-330 day to current_date) || ' 07:00' as timestamp), cast(dateadd(-321 day to current_date) || ' 16:30' as timestamp), 'Sommerurlaub');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 4, 0, 'Vertretung: Daniel Richter', cast(dateadd(-300 day to current_date) || ' 07:00' as timestamp), cast(dateadd(-286 day to current_date) || ' 16:30' as timestamp), 'Sommerurlaub');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 5, 0, null, cast(dateadd(-270 day to current_date) || ' 07:00' as timestamp), cast(dateadd(-259 day to current_date) || ' 16:30' as timestamp), 'Urlaub');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 6, 1, null, cast(dateadd(-250 day to current_date) || ' 07:00' as timestamp), cast(dateadd(-247 day to current_date) || ' 16:30' as timestamp), 'Krank');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 7, 0, 'Vertretung: Peter Zimmermann', cast(dateadd(-320 day to current_date) || ' 07:00' as timestamp), cast(dateadd(-307 day to current_date) || ' 16:30' as timestamp), 'Sommerurlaub');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 8, 4, 'Schulungszentrum Stuttgart', cast(dateadd(-210 day to current_date) || ' 07:00' as timestamp), cast(dateadd(-208 day to current_date) || ' 16:30' as timestamp), 'Lehrgang Elektrofachkraft für medizinische Räume');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 9, 0, null, cast(dateadd(-190 day to current_date) || ' 07:00' as timestamp), cast(dateadd(-181 day to current_date) || ' 16:30' as timestamp), 'Herbsturlaub');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 11, 4, 'Pflichtfortbildung', cast(dateadd(-160 day to current_date) || ' 07:00' as timestamp), cast(dateadd(-159 day to current_date) || ' 16:30' as timestamp), 'Fortbildung Brandschutzbeauftragter');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 12, 2, null, cast(dateadd(-140 day to current_date) || ' 07:00' as timestamp), cast(dateadd(-135 day to current_date) || ' 16:30' as timestamp), 'Unfall (Arbeitsweg)');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 10, 4, null, cast(dateadd(-120 day to current_date) || ' 07:00' as timestamp), cast(dateadd(-116 day to current_date) || ' 16:30' as timestamp), 'Berufsschule Blockunterricht');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 13, 0, null, cast(dateadd(-100 day to current_date) || ' 07:00' as timestamp), cast(dateadd(-96 day to current_date) || ' 16:30' as timestamp), 'Urlaub');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 4, 1, null, cast(dateadd(-60 day to current_date) || ' 07:00' as timestamp), cast(dateadd(-58 day to current_date) || ' 16:30' as timestamp), 'Krank');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 3, 4, 'Beim Systemlieferanten', cast(dateadd(-45 day to current_date) || ' 07:00' as timestamp), cast(dateadd(-45 day to current_date) || ' 16:30' as timestamp), 'Schulung Gebäudeleittechnik');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 8, 0, null, cast(dateadd(-20 day to current_date) || ' 07:00' as timestamp), cast(dateadd(-16 day to current_date) || ' 16:30' as timestamp), 'Urlaub');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 12, 3, null, cast(dateadd(-15 day to current_date) || ' 07:00' as timestamp), cast(dateadd(-11 day to current_date) || ' 16:30' as timestamp), 'Reserveübung');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 5, 1, null, cast(dateadd(-2 day to current_date) || ' 07:00' as timestamp), cast(current_date || ' 16:30' as timestamp), 'Krank');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 6, 0, 'Vertretung: Monika Hartmann', cast(dateadd(3 day to current_date) || ' 07:00' as timestamp), cast(dateadd(7 day to current_date) || ' 16:30' as timestamp), 'Urlaub');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 9, 4, null, cast(dateadd(10 day to current_date) || ' 07:00' as timestamp), cast(dateadd(11 day to current_date) || ' 16:30' as timestamp), 'Seminar Prüfung ortsveränderlicher Geräte');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 7, 0, 'Vertretung: Jan Koch', cast(dateadd(20 day to current_date) || ' 07:00' as timestamp), cast(dateadd(29 day to current_date) || ' 16:30' as timestamp), 'Winterurlaub');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 11, 0, null, cast(dateadd(35 day to current_date) || ' 07:00' as timestamp), cast(dateadd(44 day to current_date) || ' 16:30' as timestamp), 'Urlaub');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 10, 4, null, cast(dateadd(50 day to current_date) || ' 07:00' as timestamp), cast(dateadd(54 day to current_date) || ' 16:30' as timestamp), 'Berufsschule Blockunterricht');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 3, 0, 'Vertretung: Sabine Wolf', cast(dateadd(60 day to current_date) || ' 07:00' as timestamp), cast(dateadd(73 day to current_date) || ' 16:30' as timestamp), 'Urlaub');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 1, 0, null, cast(dateadd(-80 day to current_date) || ' 07:00' as timestamp), cast(dateadd(-71 day to current_date) || ' 16:30' as timestamp), 'Urlaub');
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel) values (next value for GEN_ABS_ID, 2, 0, null, cast(dateadd(15 day to current_date) || ' 07:00' as timestamp), cast(dateadd(19 day to current_date) || ' 16:30' as timestamp), 'Urlaub');

-- Holiday absences as the planner makes them: staff with time capture, 06:00 to 18:00 of the day.
insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel, Abs_FetId)
select next value for GEN_ABS_ID, m.Mab_Id, 5, '',
       cast(y.y || '-' || f.Fet_Monat || '-' || f.Fet_Tag as date) + time '06:00',
       cast(y.y || '-' || f.Fet_Monat || '-' || f.Fet_Tag as date) + time '18:00',
       f.Fet_Bezeichnung, f.Fet_Id
  from FetDaten f
  cross join MabDaten m
  join (select extract(year from current_date) - 1 as y from rdb$database
        union all select extract(year from current_date) from rdb$database
        union all select extract(year from current_date) + 1 from rdb$database) y
    on y.y = f.Fet_Jahr or f.Fet_Jahr = 0
 where m.Mab_StdErfass = 1
 order by f.Fet_Id, y.y, m.Mab_Id;
