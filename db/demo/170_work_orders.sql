-- Demo site: the work orders of the last two years.
--
-- The maintenance tasks' orders: each task's due points run from two years back to the horizon
-- of the last generation run, three weeks ahead. Older orders are done, recent ones open,
-- planned, printed or done, and a few old ones were forgotten. The tasks' last and next due
-- values follow their newest order, as the generation leaves them.
--
-- Then faults, manual life-record entries, information entries and work instructions: recent
-- faults are still open or planned, older ones are done with hours, costs and spare parts.
-- Planned and done orders have their planner appointment, spare parts taken from stock have
-- their journal rows; the references are numbered per year afterwards.

set term ^ ;

execute block
as
  declare variable wat integer;
  declare variable typ integer;
  declare variable days integer;
  declare variable hours integer;
  declare variable agr integer;
  declare variable grp integer;
  declare variable has_counter integer;
  declare variable sts integer;
  declare variable phase integer;
  declare variable k integer;
  declare variable salt integer;
  declare variable p timestamp;
  declare variable last_p date;
  declare variable horizon date;
  declare variable l integer;
  declare variable c double precision;
  declare variable due date;
  declare variable status integer;
  declare variable ist timestamp;
  declare variable mab integer;
  declare variable wal integer;
  declare variable art integer;
  declare variable anz double precision;
  declare variable las_ids varchar(500);

  -- Moves a date off the weekend: forward for planned work, back for work already done.
  declare function next_workday(d date) returns date
  as
  begin
    while (extract(weekday from d) in (0, 6)) do
      d = dateadd(1 day to d);
    return d;
  end
  declare function past_workday(d date) returns date
  as
  begin
    while (extract(weekday from d) in (0, 6)) do
      d = dateadd(-1 day to d);
    return d;
  end

  -- One of the department's staff with time capture, chosen by salt.
  declare function staff(grp integer, salt integer) returns integer
  as
    declare variable n integer;
    declare variable m integer;
  begin
    select count(*) from MabDaten where Mab_GrpId = :grp and Mab_StdErfass = 1 into :n;
    select Mab_Id from MabDaten where Mab_GrpId = :grp and Mab_StdErfass = 1
     order by Mab_Id
      rows (mod(:salt, :n) + 1) to (mod(:salt, :n) + 1)
      into :m;
    return m;
  end

  -- The counter value of an item on a day: the newest reading up to that day.
  declare function reading(agr integer, d date) returns double precision
  as
    declare variable v double precision;
  begin
    select first 1 z from (
        select Zwa_Zaehler as z, Zwa_Datum as dt from ZwaDaten where Zwa_AgrId = :agr
        union all
        select Zwn_Zaehler, Zwn_Datum from ZwnDaten where Zwn_AgrId = :agr) r
     where r.dt <= :d
     order by r.dt desc
      into :v;
    return v;
  end

  -- The state of a generated order by the days since it fell due.
  declare function order_status(age integer, salt integer) returns integer
  as
    declare variable hs integer;
  begin
    hs = mod(salt, 20);
    if (age >= 21) then
      return case when mod(salt, 61) = 0 and age < 150 then 1 + mod(salt, 2) else 4 end;
    if (age >= 7) then
      return case when hs < 12 then 4 when hs < 15 then 3 when hs < 18 then 2 else 1 end;
    if (age >= 0) then
      return case when hs < 6 then 4 when hs < 10 then 3 when hs < 15 then 2 else 1 end;
    if (age >= -7) then
      return case when hs < 4 then 3 when hs < 10 then 2 else 1 end;
    return case when hs < 5 then 2 else 1 end;
  end

  -- The day of a planned, printed or done order due on d.
  declare function work_day(d date, status integer, salt integer) returns date
  as
    declare variable w date;
  begin
    if (status = 4) then
    begin
      w = dateadd(mod(salt, 12) - 3 day to d);
      if (w >= current_date) then
        w = dateadd(-1 - mod(salt, 3) day to current_date);
      while (extract(weekday from w) in (0, 6)) do
        w = dateadd(-1 day to w);
      return w;
    end
    if (current_date - d >= 7) then
      w = dateadd(1 day to d);
    else
      w = dateadd(mod(salt, 4) day to maxvalue(d, dateadd(status - 2 day to current_date)));
    while (extract(weekday from w) in (0, 6)) do
      w = dateadd(1 day to w);
    return w;
  end

  -- A generated order with its feedback row and the task's instructions.
  declare procedure make_order(wat integer, p timestamp, counter double precision, status integer,
                               ist timestamp, mab integer, salt integer)
    returns (wal integer)
  as
    declare variable agr integer;
    declare variable typ integer;
    declare variable bez varchar(255);
    declare variable sts integer;
    declare variable rate double precision;
    declare variable intstd double precision;
    declare variable ext double precision;
    declare variable kon integer;
    declare variable hrk integer;
    declare variable wpr integer;
    declare variable ubw varchar(5);
    declare variable ubw_days varchar(10);
    declare variable age integer;
    declare variable ers double precision;
    declare variable internal double precision;
    declare variable fb_std double precision;
    declare variable fb_ext double precision;
    declare variable fb_son double precision;
    declare variable ext_status integer;
    declare variable fitter varchar(80);
  begin
    select w.Wat_AgrId, w.Wat_IntvTyp, '[' || w.Wat_Nummer || '] ' || w.Wat_Bezeichnung, w.Wat_StsId,
           s.Sts_Ansatz, w.Wat_IntStd, w.Wat_ExtKosten, w.Wat_KonId, w.Wat_HrkId, w.Wat_WprId, w.Wat_UbwMax,
           w.Wat_UbwTage
      from WatDaten w left join StsDaten s on s.Sts_Id = w.Wat_StsId
     where w.Wat_Id = :wat
      into :agr, :typ, :bez, :sts, :rate, :intstd, :ext, :kon, :hrk, :wpr, :ubw, :ubw_days;
    age = current_date - cast(p as date);
    select sum(r.Wer_Anzahl * coalesce(t.Art_PreisEinheit, 0))
      from WerDaten r join ArtDaten t on t.Art_Id = r.Wer_ArtId
     where r.Wer_WatId = :wat and r.Wer_ArtId > 0
      into :ers;
    ers = nullif(ers, 0);
    internal = nullif(round(coalesce(intstd, 0) * coalesce(rate, 0), 2), 0);
    if (kon is not null) then
      ext_status = case status when 4 then case when age > 60 then 4 else 3 end when 1 then 1 else 2 end;
    if (ext_status = 2) then
      select first 1 Kop_Name from KopDaten where Kop_KonId = :kon order by Kop_Id into :fitter;
    if (status = 4) then
    begin
      fb_std = maxvalue(0.25, round(coalesce(intstd, 1) * (80 + mod(salt * 3, 50)) / 100.0, 2));
      fb_ext = case when ext > 0 then round(ext * (95 + mod(salt, 20)) / 100.0, 2) end;
      fb_son = case when mod(salt, 9) = 0 then 35.0 end;
    end

    wal = next value for GEN_WAL_ID;
    insert into WalDaten (Wal_Id, Wal_WatId, Wal_AgrId, Wal_SollDatum, Wal_IstDatum, Wal_MabId, Wal_Status,
                          Wal_StatExtMa, Wal_ZaehlerStand, Wal_FBIntStd, Wal_FBIntKosten, Wal_FBErsKosten,
                          Wal_FBExtKosten, Wal_FBSonKosten, Wal_FBTotKosten, Wal_Herkunft, Wal_HrkId, Wal_KonId,
                          Wal_WprId, Wal_LName, Wal_LDatum, Wal_LZeit, Wal_PlanStd, Wal_PlanStsId,
                          Wal_Bezeichnung, Wal_PlanIntKosten, Wal_PlanExtKosten, Wal_PlanErsKosten,
                          Wal_PlanTotKosten, Wal_MaxDatum, Wal_SollZaehler)
    values (:wal, :wat, :agr, :p, :ist, :mab, :status, :ext_status, :counter, :fb_std,
            round(:fb_std * :rate, 2), :ers, :fb_ext, :fb_son,
            case when :status = 4
                 then round(:fb_std * coalesce(:rate, 0), 2) + coalesce(:ers, 0) + coalesce(:fb_ext, 0)
                      + coalesce(:fb_son, 0)
                 else :ers end,
            1, :hrk, :kon, :wpr, :fitter,
            case when :ext_status = 2 then cast(:ist as date) end, case when :ext_status = 2 then '08:00' end,
            :intstd, :sts, :bez, :internal, :ext, :ers,
            nullif(coalesce(:internal, 0) + coalesce(:ext, 0) + coalesce(:ers, 0), 0),
            case when :ubw = '1'
                 then dateadd(coalesce(cast(nullif(trim(:ubw_days), '') as integer), 28) day to :p) end,
            case when :typ in (1, 3) then trunc(:counter) end);
    insert into WfbDaten (Wfb_Id, Wfb_WalId, Wfb_Bezeichnung)
    values (next value for GEN_WFB_ID, :wal,
            case when :status = 4 then case mod(:salt, 8) when 0 then 'Arbeiten gemäss Checkliste ausgeführt, ohne Befund.' when 1 then 'Ohne Befund.' when 2 then 'Leichte Verschmutzung festgestellt und beseitigt.' when 3 then 'Verschleissteile ersetzt, Anlage läuft einwandfrei.' when 4 then 'Kleiner Mangel festgestellt, Behebung bei der nächsten Wartung vorgesehen.' when 5 then 'Messwerte im Sollbereich, Protokoll abgelegt.' when 6 then 'Anlage gereinigt, Funktion geprüft.' when 7 then 'Arbeiten ausgeführt, Betreiber informiert.' end end);
    insert into WlaDaten (Wla_Id, Wla_Bezeichnung, Wla_InfoDatei, Wla_WalId, Wla_Erledigt, Wla_Nummer)
    select next value for GEN_WLA_ID, Waa_Bezeichnung, Waa_InfoDatei, :wal,
           case when :status = 4 then 1 end, Waa_Nummer
      from WaaDaten where Waa_WatId = :wat
     order by Waa_Nummer;
  end

  -- A work order that is not generated from a task: a fault (11), a manual maintenance entry (10),
  -- an information (12) or a work instruction (13), with its description and feedback.
  declare procedure entry(agr integer, herkunft integer, status integer, soll timestamp, ist timestamp,
                          mab integer, bez varchar(255), text varchar(1000), cause integer, wpr integer,
                          hours double precision, feedback varchar(1000), kon integer, ext double precision)
    returns (wal integer)
  as
    declare variable sts integer;
    declare variable rate double precision;
    declare variable internal double precision;
  begin
    select m.Mab_StsId, s.Sts_Ansatz from MabDaten m left join StsDaten s on s.Sts_Id = m.Mab_StsId
     where m.Mab_Id = :mab
      into :sts, :rate;
    internal = round(hours * rate, 2);
    wal = next value for GEN_WAL_ID;
    insert into WalDaten (Wal_Id, Wal_AgrId, Wal_SollDatum, Wal_IstDatum, Wal_MabId, Wal_Status, Wal_StatErsteile,
                          Wal_FBIntStd, Wal_FBIntKosten, Wal_FBExtKosten, Wal_FBTotKosten, Wal_Herkunft,
                          Wal_SrkId, Wal_KonId, Wal_StatExtMa, Wal_WprId, Wal_PlanStd, Wal_PlanStsId,
                          Wal_Bezeichnung, Wal_PlanIntKosten, Wal_PlanExtKosten, Wal_PlanTotKosten)
    values (:wal, :agr, :soll, :ist, :mab, :status, case when :herkunft = 12 then 0 end,
            case when :status = 4 then :hours end, case when :status = 4 then :internal end,
            case when :status = 4 then :ext end,
            case when :status = 4 then nullif(coalesce(:internal, 0) + coalesce(:ext, 0), 0) end,
            :herkunft, :cause, :kon, case when :kon is not null then case when :status = 4 then 4 else 1 end end,
            :wpr, :hours, :sts, :bez, :internal, :ext, nullif(coalesce(:internal, 0) + coalesce(:ext, 0), 0));
    insert into WabDaten (Wab_Id, Wab_WalId, Wab_Bezeichnung) values (next value for GEN_WAB_ID, :wal, :text);
    insert into WfbDaten (Wfb_Id, Wfb_WalId, Wfb_Bezeichnung) values (next value for GEN_WFB_ID, :wal, :feedback);
  end

  -- A spare part of an order: taken from stock for orders that are planned or done, reserved when
  -- the stock cannot cover it. Every withdrawal has its journal row; its text follows with the
  -- order's reference. The part's cost goes into the order's costs.
  declare procedure spare_part(wal integer, status integer, art integer, anz double precision,
                               las_ids varchar(500), taken timestamp)
  as
    declare variable lag integer;
    declare variable stock double precision;
    declare variable price double precision;
    declare variable lager double precision = 0;
    declare variable res double precision = 0;
    declare variable las integer;
    declare variable lao varchar(80);
  begin
    select coalesce(Art_PreisEinheit, 0) from ArtDaten where Art_Id = :art into :price;
    select Lag_Id, Lag_Bestand from LagDaten where Lag_ArtId = :art into :lag, :stock;
    if (lag is not null and status > 1) then
    begin
      if (status = 4 or stock >= anz) then
        lager = anz;
      else
        res = anz;
    end
    insert into ErsDaten (Ers_Id, Ers_WalId, Ers_ArtId, Ers_Anzahl, Ers_Status, Ers_Preis, Ers_Lager,
                          Ers_Reserviert, Ers_LasIds)
    values (next value for GEN_ERS_ID, :wal, :art, :anz, 0, :price, :lager, :res, :las_ids);
    if (lager > 0) then
    begin
      select first 1 s.Las_Id, o.Lao_Bezeichnung
        from LasDaten s join LaoDaten o on o.Lao_Id = s.Las_LaoId
       where s.Las_LagId = :lag
       order by s.Las_Bestand desc, s.Las_Id
        into :las, :lao;
      insert into LLIDaten (LLI_Id, LLI_LagId, LLI_WalId, LLI_LasId, LLI_AnzEin, LLI_AnzAus, LLI_Datum,
                            LLi_Lagerort, LLi_Text)
      values (next value for GEN_LLI_ID, :lag, :wal, :las, 0, :lager, :taken, :lao, '');
    end
    update WalDaten
       set Wal_PlanErsKosten = coalesce(Wal_PlanErsKosten, 0) + :anz * :price,
           Wal_FBErsKosten = coalesce(Wal_FBErsKosten, 0) + :anz * :price,
           Wal_PlanTotKosten = coalesce(Wal_PlanTotKosten, 0) + :anz * :price,
           Wal_FBTotKosten = coalesce(Wal_FBTotKosten, 0) + :anz * :price
     where Wal_Id = :wal and Wal_WatId is null;
  end

  -- The planner's appointment of an order that is planned, printed or done.
  declare procedure appointment(wal integer)
  as
  begin
    insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_WalId, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel)
    select next value for GEN_ABS_ID, w.Wal_MabId, t.Abt_Id, w.Wal_Id, w.Wal_Bezeichnung, w.Wal_IstDatum,
           dateadd(coalesce(trunc(w.Wal_PlanStd * 60), 60) minute to w.Wal_IstDatum),
           upper(t.Abt_Name) || ' ' || a.Agr_Bezeichnung || ' [' || a.Agr_BenAdr || ']'
      from WalDaten w
      join AgrDaten a on a.Agr_Id = w.Wal_AgrId
      join AbtDaten t on t.Abt_Id = case when w.Wal_Herkunft <= 10 then 15 when w.Wal_Herkunft = 11 then 14
                                         else 13 end
     where w.Wal_Id = :wal and w.Wal_Status > 1 and w.Wal_MabId is not null and w.Wal_IstDatum is not null;
  end
begin
  horizon = dateadd(21 day to current_date);
  for select w.Wat_Id, w.Wat_IntvTyp, w.Wat_IntvZeit, w.Wat_IntvStd, w.Wat_AgrId, a.Agr_GrpId, a.Agr_ZTyId,
             w.Wat_StsId, coalesce(w.Wat_UWatId, w.Wat_Id)
        from WatDaten w join AgrDaten a on a.Agr_Id = w.Wat_AgrId
       order by w.Wat_Id
        into :wat, :typ, :days, :hours, :agr, :grp, :has_counter, :sts, :phase do
  begin
    k = 0;
    last_p = null;
    if (typ = 1) then
      l = trunc(reading(agr, dateadd(-700 day to current_date))) - mod(wat * 997, hours);
    due = dateadd(-730 + mod(phase * 37, minvalue(days, 730)) day to current_date);
    while (1 = 1) do
    begin
      -- The next due point: by time, or the day the counter reaches the next due value.
      c = null;
      if (typ = 1) then
      begin
        due = null;
        select first 1 r.dt, r.z from (
            select Zwa_Zaehler as z, Zwa_Datum as dt from ZwaDaten where Zwa_AgrId = :agr
            union all
            select Zwn_Zaehler, Zwn_Datum from ZwnDaten where Zwn_AgrId = :agr) r
         where r.z >= :l + :hours
         order by r.dt
          into :due, :c;
        if (due is null) then
          leave;
        p = dateadd(630 minute to cast(due as timestamp));
      end
      else
      begin
        if (due > horizon) then
          leave;
        p = due;
        if (has_counter > 0) then
          c = reading(agr, due);
      end

      salt = wat * 31 + k;
      status = order_status(current_date - due, salt);
      ist = null;
      mab = null;
      if (status > 1) then
      begin
        ist = dateadd(420 + mod(salt, 5) * 90 minute to cast(work_day(due, status, salt) as timestamp));
        mab = staff(grp, salt);
      end
      else if (sts is not null) then
        -- An open order carries the staff member that the generation proposes for its rate.
        select first 1 Mab_Id from MabDaten where Mab_StdErfass = 1 and Mab_StsId = :sts order by Mab_Name
          into :mab;
      execute procedure make_order(wat, p, c, status, ist, mab, salt) returning_values :wal;
      for select Wer_ArtId, Wer_Anzahl, Wer_LasIds from WerDaten where Wer_WatId = :wat and Wer_ArtId > 0
          order by Wer_Id
          into :art, :anz, :las_ids do
        execute procedure spare_part(wal, status, art, anz, las_ids, dateadd(-60 minute to coalesce(ist, p)));
      execute procedure appointment(wal);

      last_p = due;
      k = k + 1;
      if (typ = 1) then
        l = trunc(c);
      else
        due = dateadd(days day to due);
    end
    if (typ = 1) then
      update WatDaten set Wat_LWartStd = :l, Wat_NWartStd = :l + :hours, Wat_LWartDatum = :last_p
       where Wat_Id = :wat;
    else
      update WatDaten
         set Wat_LWartDatum = :last_p,
             Wat_NWartDatum = dateadd(:days day to :last_p),
             Wat_LWartStd = case when :typ = 3 then trunc(reading(:agr, :last_p)) end,
             Wat_NWartStd = case when :typ = 3 then trunc(reading(:agr, :last_p)) + :hours end
       where Wat_Id = :wat;
  end

  -- HA-LU-01-AV Abluftventilator
  execute procedure entry(6, 11, 1, dateadd(737 minute to cast(dateadd(0 day to current_date) as timestamp)), null, staff(2, 1), 'Ventilator läuft nicht an', 'Anlage meldet Störung Keilriemenüberwachung.', 1, 1, 1.5, null, null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 1, 7, 2, null, dateadd(737 minute to cast(dateadd(0 day to current_date) as timestamp)));
  -- HA-SA-01-ZP Zirkulationspumpe
  execute procedure entry(26, 11, 2, dateadd(634 minute to cast(dateadd(-1 day to current_date) as timestamp)), dateadd(600 minute to cast(next_workday(current_date) as timestamp)), staff(2, 2), 'Pumpe undicht', 'Wasser unter der Pumpe.', 1, 2, 2.5, null, null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 2, 20, 1, null, dateadd(600 minute to cast(next_workday(current_date) as timestamp)));
  execute procedure appointment(wal);
  -- HB-BR-01-M1 Meldergruppen OP-Bereich
  execute procedure entry(94, 11, 3, dateadd(1011 minute to cast(dateadd(-2 day to current_date) as timestamp)), dateadd(660 minute to cast(next_workday(current_date) as timestamp)), staff(3, 3), 'Täuschungsalarm Brandmelder', 'Feuerwehr ausgerückt, kein Brand.', 3, 1, 1, null, null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 3, 26, 1, null, dateadd(660 minute to cast(next_workday(current_date) as timestamp)));
  execute procedure appointment(wal);
  -- HC-BR-01 Brandmeldeanlage Verwaltung und Labor
  execute procedure entry(125, 11, 4, dateadd(848 minute to cast(dateadd(-4 day to current_date) as timestamp)), dateadd(30 minute to dateadd(848 minute to cast(dateadd(-4 day to current_date) as timestamp))), staff(3, 4), 'Störung Übertragungseinrichtung', 'Verbindung zur Leitstelle unterbrochen.', 4, 1, 2, 'Wählgerät neu gestartet, Probealarm erfolgreich.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HB-LU-02-ZV Zuluftventilator
  execute procedure entry(63, 11, 4, dateadd(1045 minute to cast(dateadd(-723 day to current_date) as timestamp)), dateadd(60 minute to dateadd(1045 minute to cast(dateadd(-723 day to current_date) as timestamp))), staff(2, 5), 'Starke Laufgeräusche am Ventilator', 'Geräusche im Patientenzimmer hörbar.', 1, 2, 2, 'Lager nachgeschmiert, Geräusch beseitigt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 32, 1, null, dateadd(60 minute to dateadd(1045 minute to cast(dateadd(-723 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- HA-BR-01-M2 Meldergruppen 3. bis 5. OG
  execute procedure entry(38, 11, 4, dateadd(462 minute to cast(dateadd(-13 day to current_date) as timestamp)), dateadd(540 minute to cast(past_workday(dateadd(-13 day to current_date)) as timestamp)), staff(3, 6), 'Täuschungsalarm Brandmelder', 'Feuerwehr ausgerückt, kein Brand.', 3, 1, 1, 'Melder verschmutzt (Baustaub), ersetzt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 26, 1, null, dateadd(540 minute to cast(past_workday(dateadd(-13 day to current_date)) as timestamp)));
  execute procedure appointment(wal);
  -- EZ-KA-02-KP Kaltwasserpumpe
  execute procedure entry(152, 11, 4, dateadd(1079 minute to cast(dateadd(-87 day to current_date) as timestamp)), dateadd(120 minute to dateadd(1079 minute to cast(dateadd(-87 day to current_date) as timestamp))), staff(2, 7), 'Pumpe schaltet auf Störung', 'Motorschutz ausgelöst.', 4, 1, 1.5, 'Motorschutz zurückgesetzt, Wicklung gemessen, in Ordnung.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HC-LU-02-ZV Zuluftventilator
  execute procedure entry(110, 11, 4, dateadd(676 minute to cast(dateadd(-329 day to current_date) as timestamp)), dateadd(30 minute to dateadd(676 minute to cast(dateadd(-329 day to current_date) as timestamp))), staff(2, 8), 'Starke Laufgeräusche am Ventilator', 'Geräusche im Patientenzimmer hörbar.', 1, 2, 2, 'Lager nachgeschmiert, Geräusch beseitigt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 32, 1, null, dateadd(30 minute to dateadd(676 minute to cast(dateadd(-329 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- HA-HE-02-P1 Umwälzpumpe Nacherhitzer
  execute procedure entry(22, 11, 4, dateadd(633 minute to cast(dateadd(-394 day to current_date) as timestamp)), dateadd(480 minute to cast(past_workday(dateadd(-394 day to current_date)) as timestamp)), staff(2, 9), 'Pumpe undicht', 'Wasser unter der Pumpe.', 1, 2, 2.5, 'Gleitringdichtung erneuert.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 20, 1, null, dateadd(480 minute to cast(past_workday(dateadd(-394 day to current_date)) as timestamp)));
  execute procedure appointment(wal);
  -- EZ-EL-02 Niederspannungshauptverteilung
  execute procedure entry(159, 11, 4, dateadd(1010 minute to cast(dateadd(-72 day to current_date) as timestamp)), dateadd(90 minute to dateadd(1010 minute to cast(dateadd(-72 day to current_date) as timestamp))), staff(1, 10), 'Leitungsschutzschalter löst aus', 'Stromkreis Stationsküche ohne Spannung.', 4, 2, 1.5, 'Defektes Gerät ermittelt, Leitungsschutzschalter ersetzt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 15, 1, null, dateadd(90 minute to dateadd(1010 minute to cast(dateadd(-72 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- HB-LU-01-BF Dampfbefeuchter
  execute procedure entry(61, 11, 4, dateadd(907 minute to cast(dateadd(-351 day to current_date) as timestamp)), dateadd(120 minute to dateadd(907 minute to cast(dateadd(-351 day to current_date) as timestamp))), staff(2, 11), 'Befeuchter erreicht Sollfeuchte nicht', 'Raumfeuchte OP 2 unter 30 %.', 1, 2, 1.5, 'Dampfzylinder verkalkt, gewechselt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 9, 1, null, dateadd(120 minute to dateadd(907 minute to cast(dateadd(-351 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- HB-AU-01 Bettenaufzug OP
  execute procedure entry(99, 11, 4, dateadd(564 minute to cast(dateadd(-97 day to current_date) as timestamp)), dateadd(420 minute to cast(past_workday(dateadd(-97 day to current_date)) as timestamp)), staff(1, 12), 'Aufzugstür schliesst nicht', 'Lichtgitter verschmutzt.', 3, 2, 0.75, 'Lichtgitter gereinigt.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HC-EL-01 Unterverteilung Verwaltung
  execute procedure entry(121, 11, 4, dateadd(941 minute to cast(dateadd(-27 day to current_date) as timestamp)), dateadd(60 minute to dateadd(941 minute to cast(dateadd(-27 day to current_date) as timestamp))), staff(1, 13), 'Leitungsschutzschalter löst aus', 'Stromkreis Stationsküche ohne Spannung.', 4, 2, 1.5, 'Defektes Gerät ermittelt, Leitungsschutzschalter ersetzt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 15, 1, null, dateadd(60 minute to dateadd(941 minute to cast(dateadd(-27 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- HA-HE-02-P1 Umwälzpumpe Nacherhitzer
  execute procedure entry(22, 11, 4, dateadd(838 minute to cast(dateadd(-501 day to current_date) as timestamp)), dateadd(90 minute to dateadd(838 minute to cast(dateadd(-501 day to current_date) as timestamp))), staff(2, 14), 'Pumpe schaltet auf Störung', 'Motorschutz ausgelöst.', 4, 1, 1.5, 'Motorschutz zurückgesetzt, Wicklung gemessen, in Ordnung.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HA-AU-02 Bettenaufzug 2
  execute procedure entry(48, 11, 4, dateadd(615 minute to cast(dateadd(-136 day to current_date) as timestamp)), dateadd(600 minute to cast(past_workday(dateadd(-136 day to current_date)) as timestamp)), staff(1, 15), 'Aufzug steckengeblieben', 'Personenbefreiung durch Hausdienst.', 4, 1, 1, 'Türkontakt justiert, Aufzugsdienst hat Anlage freigegeben.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- EZ-EL-02 Niederspannungshauptverteilung
  execute procedure entry(159, 11, 4, dateadd(512 minute to cast(dateadd(-330 day to current_date) as timestamp)), dateadd(30 minute to dateadd(512 minute to cast(dateadd(-330 day to current_date) as timestamp))), staff(1, 16), 'Leitungsschutzschalter löst aus', 'Stromkreis Stationsküche ohne Spannung.', 4, 2, 1.5, 'Defektes Gerät ermittelt, Leitungsschutzschalter ersetzt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 15, 1, null, dateadd(30 minute to dateadd(512 minute to cast(dateadd(-330 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- EZ-KA-01 Kältemaschine 1
  execute procedure entry(147, 11, 4, dateadd(889 minute to cast(dateadd(-388 day to current_date) as timestamp)), dateadd(60 minute to dateadd(889 minute to cast(dateadd(-388 day to current_date) as timestamp))), staff(2, 17), 'Kältemaschine Hochdruckstörung', 'Störmeldung über GLT.', 3, 1, 3, 'Verflüssiger gereinigt, Anlage läuft.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HB-MG-01-K1 Kompressor 1
  execute procedure entry(79, 11, 4, dateadd(726 minute to cast(dateadd(-718 day to current_date) as timestamp)), dateadd(540 minute to cast(past_workday(dateadd(-718 day to current_date)) as timestamp)), staff(2, 18), 'Kompressor Übertemperatur', 'Druckluftversorgung auf Reserve umgeschaltet.', 3, 1, 2, 'Kühler gereinigt, Ansaugfilter gewechselt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 37, 1, null, dateadd(540 minute to cast(past_workday(dateadd(-718 day to current_date)) as timestamp)));
  execute procedure appointment(wal);
  -- HB-MG-02-P1 Vakuumpumpe 1
  execute procedure entry(83, 11, 4, dateadd(803 minute to cast(dateadd(-237 day to current_date) as timestamp)), dateadd(120 minute to dateadd(803 minute to cast(dateadd(-237 day to current_date) as timestamp))), staff(2, 19), 'Pumpe schaltet auf Störung', 'Motorschutz ausgelöst.', 4, 1, 1.5, 'Motorschutz zurückgesetzt, Wicklung gemessen, in Ordnung.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HA-AU-02 Bettenaufzug 2
  execute procedure entry(48, 11, 4, dateadd(700 minute to cast(dateadd(-643 day to current_date) as timestamp)), dateadd(30 minute to dateadd(700 minute to cast(dateadd(-643 day to current_date) as timestamp))), staff(1, 20), 'Aufzugstür schliesst nicht', 'Lichtgitter verschmutzt.', 3, 2, 0.75, 'Lichtgitter gereinigt.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- EZ-HE-01-KP Kesselkreispumpe 1
  execute procedure entry(138, 11, 4, dateadd(777 minute to cast(dateadd(-542 day to current_date) as timestamp)), dateadd(480 minute to cast(past_workday(dateadd(-542 day to current_date)) as timestamp)), staff(2, 21), 'Pumpe undicht', 'Wasser unter der Pumpe.', 1, 2, 2.5, 'Gleitringdichtung erneuert.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 20, 1, null, dateadd(480 minute to cast(past_workday(dateadd(-542 day to current_date)) as timestamp)));
  execute procedure appointment(wal);
  -- HB-LU-02-FI Filterstufe F7/F9
  execute procedure entry(65, 11, 4, dateadd(614 minute to cast(dateadd(-436 day to current_date) as timestamp)), dateadd(90 minute to dateadd(614 minute to cast(dateadd(-436 day to current_date) as timestamp))), staff(2, 22), 'Filterüberwachung meldet hohen Differenzdruck', 'Alarm über GLT.', 3, 2, 1, 'Filter vorzeitig gewechselt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 1, 4, null, dateadd(90 minute to dateadd(614 minute to cast(dateadd(-436 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- HA-LU-01-AV Abluftventilator
  execute procedure entry(6, 11, 4, dateadd(991 minute to cast(dateadd(-298 day to current_date) as timestamp)), dateadd(120 minute to dateadd(991 minute to cast(dateadd(-298 day to current_date) as timestamp))), staff(2, 23), 'Ventilator läuft nicht an', 'Anlage meldet Störung Keilriemenüberwachung.', 1, 1, 1.5, 'Keilriemen gerissen, ersetzt und gespannt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 7, 2, null, dateadd(120 minute to dateadd(991 minute to cast(dateadd(-298 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- HA-BR-02-K2 Brandschutzklappen 3. bis 5. OG
  execute procedure entry(41, 11, 4, dateadd(408 minute to cast(dateadd(-184 day to current_date) as timestamp)), dateadd(420 minute to cast(past_workday(dateadd(-184 day to current_date)) as timestamp)), staff(3, 24), 'Brandschutzklappe meldet Störung', 'Endlage nicht erreicht.', 1, 2, 1.5, 'Stellmotor getauscht.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 29, 1, null, dateadd(420 minute to cast(past_workday(dateadd(-184 day to current_date)) as timestamp)));
  execute procedure appointment(wal);
  -- HA-EL-01 Unterverteilung Stationen 1 bis 3
  execute procedure entry(31, 11, 4, dateadd(1025 minute to cast(dateadd(-597 day to current_date) as timestamp)), dateadd(60 minute to dateadd(1025 minute to cast(dateadd(-597 day to current_date) as timestamp))), staff(1, 25), 'Leitungsschutzschalter löst aus', 'Stromkreis Stationsküche ohne Spannung.', 4, 2, 1.5, 'Defektes Gerät ermittelt, Leitungsschutzschalter ersetzt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 15, 1, null, dateadd(60 minute to dateadd(1025 minute to cast(dateadd(-597 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- HB-LU-01-FI Filterstufe F7/F9
  execute procedure entry(58, 11, 4, dateadd(682 minute to cast(dateadd(-91 day to current_date) as timestamp)), dateadd(90 minute to dateadd(682 minute to cast(dateadd(-91 day to current_date) as timestamp))), staff(2, 26), 'Filterüberwachung meldet hohen Differenzdruck', 'Alarm über GLT.', 3, 2, 1, 'Filter vorzeitig gewechselt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 1, 4, null, dateadd(90 minute to dateadd(682 minute to cast(dateadd(-91 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- HA-LU-01-FI Filterstufe F7/F9
  execute procedure entry(7, 11, 4, dateadd(1059 minute to cast(dateadd(-513 day to current_date) as timestamp)), dateadd(600 minute to cast(past_workday(dateadd(-513 day to current_date)) as timestamp)), staff(2, 27), 'Filterüberwachung meldet hohen Differenzdruck', 'Alarm über GLT.', 3, 2, 1, 'Filter vorzeitig gewechselt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 1, 4, null, dateadd(600 minute to cast(past_workday(dateadd(-513 day to current_date)) as timestamp)));
  execute procedure appointment(wal);
  -- HB-EL-02-IS Isolationsüberwachung
  execute procedure entry(90, 11, 4, dateadd(956 minute to cast(dateadd(-623 day to current_date) as timestamp)), dateadd(30 minute to dateadd(956 minute to cast(dateadd(-623 day to current_date) as timestamp))), staff(1, 28), 'Leitungsschutzschalter löst aus', 'Stromkreis Stationsküche ohne Spannung.', 4, 2, 1.5, 'Defektes Gerät ermittelt, Leitungsschutzschalter ersetzt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 15, 1, null, dateadd(30 minute to dateadd(956 minute to cast(dateadd(-623 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- HC-LU-01-FI Filterstufe F7/F9
  execute procedure entry(107, 11, 4, dateadd(373 minute to cast(dateadd(-192 day to current_date) as timestamp)), dateadd(60 minute to dateadd(373 minute to cast(dateadd(-192 day to current_date) as timestamp))), staff(2, 29), 'Filterüberwachung meldet hohen Differenzdruck', 'Alarm über GLT.', 3, 2, 1, 'Filter vorzeitig gewechselt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 1, 4, null, dateadd(60 minute to dateadd(373 minute to cast(dateadd(-192 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- HB-BR-01-M2 Meldergruppen Intensivstation
  execute procedure entry(95, 11, 4, dateadd(990 minute to cast(dateadd(-322 day to current_date) as timestamp)), dateadd(540 minute to cast(past_workday(dateadd(-322 day to current_date)) as timestamp)), staff(3, 30), 'Täuschungsalarm Brandmelder', 'Feuerwehr ausgerückt, kein Brand.', 3, 1, 1, 'Melder verschmutzt (Baustaub), ersetzt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 26, 1, null, dateadd(540 minute to cast(past_workday(dateadd(-322 day to current_date)) as timestamp)));
  execute procedure appointment(wal);
  -- HC-AU-01 Lastenaufzug Küche
  execute procedure entry(132, 11, 4, dateadd(827 minute to cast(dateadd(-493 day to current_date) as timestamp)), dateadd(120 minute to dateadd(827 minute to cast(dateadd(-493 day to current_date) as timestamp))), staff(1, 31), 'Aufzugstür schliesst nicht', 'Lichtgitter verschmutzt.', 3, 2, 0.75, 'Lichtgitter gereinigt.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- EZ-KA-02 Kältemaschine 2
  execute procedure entry(150, 11, 4, dateadd(424 minute to cast(dateadd(-211 day to current_date) as timestamp)), dateadd(30 minute to dateadd(424 minute to cast(dateadd(-211 day to current_date) as timestamp))), staff(2, 32), 'Kältemaschine Hochdruckstörung', 'Störmeldung über GLT.', 3, 1, 3, 'Verflüssiger gereinigt, Anlage läuft.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HA-HE-01-P1 Umwälzpumpe Heizkreis
  execute procedure entry(19, 11, 4, dateadd(801 minute to cast(dateadd(-73 day to current_date) as timestamp)), dateadd(480 minute to cast(past_workday(dateadd(-73 day to current_date)) as timestamp)), staff(2, 33), 'Pumpe schaltet auf Störung', 'Motorschutz ausgelöst.', 4, 1, 1.5, 'Motorschutz zurückgesetzt, Wicklung gemessen, in Ordnung.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HB-KA-01 Kaltwassersatz OP
  execute procedure entry(72, 11, 4, dateadd(938 minute to cast(dateadd(-7 day to current_date) as timestamp)), dateadd(90 minute to dateadd(938 minute to cast(dateadd(-7 day to current_date) as timestamp))), staff(2, 34), 'Kältemaschine Hochdruckstörung', 'Störmeldung über GLT.', 3, 1, 3, 'Verflüssiger gereinigt, Anlage läuft.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HB-LU-03-AV Abluftventilator
  execute procedure entry(69, 11, 4, dateadd(775 minute to cast(dateadd(-534 day to current_date) as timestamp)), dateadd(120 minute to dateadd(775 minute to cast(dateadd(-534 day to current_date) as timestamp))), staff(2, 35), 'Ventilator läuft nicht an', 'Anlage meldet Störung Keilriemenüberwachung.', 1, 1, 1.5, 'Keilriemen gerissen, ersetzt und gespannt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 7, 2, null, dateadd(120 minute to dateadd(775 minute to cast(dateadd(-534 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- HA-LU-01-ZV Zuluftventilator
  execute procedure entry(5, 11, 4, dateadd(852 minute to cast(dateadd(-92 day to current_date) as timestamp)), dateadd(420 minute to cast(past_workday(dateadd(-92 day to current_date)) as timestamp)), staff(2, 36), 'Ventilator läuft nicht an', 'Anlage meldet Störung Keilriemenüberwachung.', 1, 1, 1.5, 'Keilriemen gerissen, ersetzt und gespannt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 7, 2, null, dateadd(420 minute to cast(past_workday(dateadd(-92 day to current_date)) as timestamp)));
  execute procedure appointment(wal);
  -- EZ-BR-01 Brandmeldeanlage Energiezentrale
  execute procedure entry(171, 11, 4, dateadd(989 minute to cast(dateadd(-66 day to current_date) as timestamp)), dateadd(60 minute to dateadd(989 minute to cast(dateadd(-66 day to current_date) as timestamp))), staff(3, 37), 'Störung Übertragungseinrichtung', 'Verbindung zur Leitstelle unterbrochen.', 4, 1, 2, 'Wählgerät neu gestartet, Probealarm erfolgreich.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HB-MG-02-P1 Vakuumpumpe 1
  execute procedure entry(83, 11, 4, dateadd(886 minute to cast(dateadd(-464 day to current_date) as timestamp)), dateadd(90 minute to dateadd(886 minute to cast(dateadd(-464 day to current_date) as timestamp))), staff(2, 38), 'Pumpe undicht', 'Wasser unter der Pumpe.', 1, 2, 2.5, 'Gleitringdichtung erneuert.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 20, 1, null, dateadd(90 minute to dateadd(886 minute to cast(dateadd(-464 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- HB-BR-02 Brandschutzklappen OP-Zentrum
  execute procedure entry(96, 11, 4, dateadd(423 minute to cast(dateadd(-111 day to current_date) as timestamp)), dateadd(600 minute to cast(past_workday(dateadd(-111 day to current_date)) as timestamp)), staff(3, 39), 'Brandschutzklappe meldet Störung', 'Endlage nicht erreicht.', 1, 2, 1.5, 'Stellmotor getauscht.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 29, 1, null, dateadd(600 minute to cast(past_workday(dateadd(-111 day to current_date)) as timestamp)));
  execute procedure appointment(wal);
  -- HA-SA-01 Trinkwassererwärmung Bettenhaus
  execute procedure entry(24, 11, 4, dateadd(1040 minute to cast(dateadd(-721 day to current_date) as timestamp)), dateadd(30 minute to dateadd(1040 minute to cast(dateadd(-721 day to current_date) as timestamp))), staff(2, 40), 'Warmwassertemperatur zu niedrig', 'Beschwerde Station 3.', 4, 2, 1, 'Fühler defekt, Provisorium eingebaut.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- EZ-HE-02 Heizkessel 2 (Gas)
  execute procedure entry(139, 11, 4, dateadd(877 minute to cast(dateadd(-532 day to current_date) as timestamp)), dateadd(60 minute to dateadd(877 minute to cast(dateadd(-532 day to current_date) as timestamp))), staff(2, 41), 'Kessel auf Störung', 'Brenner verriegelt.', 7, 1, 1, 'Störung quittiert, Ionisationsstrom geprüft.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HA-HE-02 Heizkreis RLT-Nacherhitzer
  execute procedure entry(21, 11, 4, dateadd(1014 minute to cast(dateadd(-110 day to current_date) as timestamp)), dateadd(540 minute to cast(past_workday(dateadd(-110 day to current_date)) as timestamp)), staff(2, 42), 'Pumpe undicht', 'Wasser unter der Pumpe.', 1, 2, 2.5, 'Gleitringdichtung erneuert.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 20, 1, null, dateadd(540 minute to cast(past_workday(dateadd(-110 day to current_date)) as timestamp)));
  execute procedure appointment(wal);
  -- HB-EL-02-IS Isolationsüberwachung
  execute procedure entry(90, 11, 4, dateadd(851 minute to cast(dateadd(-424 day to current_date) as timestamp)), dateadd(120 minute to dateadd(851 minute to cast(dateadd(-424 day to current_date) as timestamp))), staff(1, 43), 'Leitungsschutzschalter löst aus', 'Stromkreis Stationsküche ohne Spannung.', 4, 2, 1.5, 'Defektes Gerät ermittelt, Leitungsschutzschalter ersetzt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 15, 1, null, dateadd(120 minute to dateadd(851 minute to cast(dateadd(-424 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- EZ-HE-02-KP Kesselkreispumpe 2
  execute procedure entry(141, 11, 4, dateadd(988 minute to cast(dateadd(-346 day to current_date) as timestamp)), dateadd(30 minute to dateadd(988 minute to cast(dateadd(-346 day to current_date) as timestamp))), staff(2, 44), 'Pumpe undicht', 'Wasser unter der Pumpe.', 1, 2, 2.5, 'Gleitringdichtung erneuert.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 20, 1, null, dateadd(30 minute to dateadd(988 minute to cast(dateadd(-346 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- EZ-KA-01 Kältemaschine 1
  execute procedure entry(147, 11, 4, dateadd(945 minute to cast(dateadd(-267 day to current_date) as timestamp)), dateadd(480 minute to cast(past_workday(dateadd(-267 day to current_date)) as timestamp)), staff(2, 45), 'Kältemaschine Hochdruckstörung', 'Störmeldung über GLT.', 3, 1, 3, 'Verflüssiger gereinigt, Anlage läuft.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HB-BR-01 Brandmeldeanlage OP-Zentrum
  execute procedure entry(93, 11, 4, dateadd(542 minute to cast(dateadd(-533 day to current_date) as timestamp)), dateadd(90 minute to dateadd(542 minute to cast(dateadd(-533 day to current_date) as timestamp))), staff(3, 46), 'Störung Übertragungseinrichtung', 'Verbindung zur Leitstelle unterbrochen.', 4, 1, 2, 'Wählgerät neu gestartet, Probealarm erfolgreich.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HC-BR-01 Brandmeldeanlage Verwaltung und Labor
  execute procedure entry(125, 11, 4, dateadd(919 minute to cast(dateadd(-479 day to current_date) as timestamp)), dateadd(120 minute to dateadd(919 minute to cast(dateadd(-479 day to current_date) as timestamp))), staff(3, 47), 'Störung Übertragungseinrichtung', 'Verbindung zur Leitstelle unterbrochen.', 4, 1, 2, 'Wählgerät neu gestartet, Probealarm erfolgreich.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HB-LU-02-FI Filterstufe F7/F9
  execute procedure entry(65, 11, 4, dateadd(1056 minute to cast(dateadd(-257 day to current_date) as timestamp)), dateadd(420 minute to cast(past_workday(dateadd(-257 day to current_date)) as timestamp)), staff(2, 48), 'Filterüberwachung meldet hohen Differenzdruck', 'Alarm über GLT.', 3, 2, 1, 'Filter vorzeitig gewechselt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 1, 4, null, dateadd(420 minute to cast(past_workday(dateadd(-257 day to current_date)) as timestamp)));
  execute procedure appointment(wal);
  -- EZ-EL-03-TA Tankanlage 5000 l
  execute procedure entry(163, 11, 4, dateadd(533 minute to cast(dateadd(-242 day to current_date) as timestamp)), dateadd(60 minute to dateadd(533 minute to cast(dateadd(-242 day to current_date) as timestamp))), staff(1, 49), 'Warmwassertemperatur zu niedrig', 'Beschwerde Station 3.', 4, 2, 1, 'Fühler defekt, Provisorium eingebaut.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HC-LU-01-FI Filterstufe F7/F9
  execute procedure entry(107, 11, 4, dateadd(370 minute to cast(dateadd(-304 day to current_date) as timestamp)), dateadd(90 minute to dateadd(370 minute to cast(dateadd(-304 day to current_date) as timestamp))), staff(2, 50), 'Filterüberwachung meldet hohen Differenzdruck', 'Alarm über GLT.', 3, 2, 1, 'Filter vorzeitig gewechselt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 1, 4, null, dateadd(90 minute to dateadd(370 minute to cast(dateadd(-304 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- HC-HE-01 Heizkreis Verwaltung
  execute procedure entry(115, 11, 4, dateadd(687 minute to cast(dateadd(-499 day to current_date) as timestamp)), dateadd(600 minute to cast(past_workday(dateadd(-499 day to current_date)) as timestamp)), staff(2, 51), 'Pumpe schaltet auf Störung', 'Motorschutz ausgelöst.', 4, 1, 1.5, 'Motorschutz zurückgesetzt, Wicklung gemessen, in Ordnung.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HB-LU-01-AV Abluftventilator
  execute procedure entry(57, 11, 4, dateadd(584 minute to cast(dateadd(-189 day to current_date) as timestamp)), dateadd(30 minute to dateadd(584 minute to cast(dateadd(-189 day to current_date) as timestamp))), staff(2, 52), 'Starke Laufgeräusche am Ventilator', 'Geräusche im Patientenzimmer hörbar.', 1, 2, 2, 'Lager nachgeschmiert, Geräusch beseitigt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 32, 1, null, dateadd(30 minute to dateadd(584 minute to cast(dateadd(-189 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- HC-HE-01-P1 Umwälzpumpe Heizkreis
  execute procedure entry(116, 11, 4, dateadd(661 minute to cast(dateadd(-535 day to current_date) as timestamp)), dateadd(60 minute to dateadd(661 minute to cast(dateadd(-535 day to current_date) as timestamp))), staff(2, 53), 'Pumpe schaltet auf Störung', 'Motorschutz ausgelöst.', 4, 1, 1.5, 'Motorschutz zurückgesetzt, Wicklung gemessen, in Ordnung.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HC-BR-01 Brandmeldeanlage Verwaltung und Labor
  execute procedure entry(125, 11, 4, dateadd(1038 minute to cast(dateadd(-345 day to current_date) as timestamp)), dateadd(540 minute to cast(past_workday(dateadd(-345 day to current_date)) as timestamp)), staff(3, 54), 'Störung Übertragungseinrichtung', 'Verbindung zur Leitstelle unterbrochen.', 4, 1, 2, 'Wählgerät neu gestartet, Probealarm erfolgreich.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HB-BR-02 Brandschutzklappen OP-Zentrum
  execute procedure entry(96, 11, 4, dateadd(875 minute to cast(dateadd(-12 day to current_date) as timestamp)), dateadd(120 minute to dateadd(875 minute to cast(dateadd(-12 day to current_date) as timestamp))), staff(3, 55), 'Brandschutzklappe meldet Störung', 'Endlage nicht erreicht.', 1, 2, 1.5, 'Stellmotor getauscht.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 29, 1, null, dateadd(120 minute to dateadd(875 minute to cast(dateadd(-12 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- HB-BR-01-M2 Meldergruppen Intensivstation
  execute procedure entry(95, 11, 4, dateadd(1012 minute to cast(dateadd(-630 day to current_date) as timestamp)), dateadd(30 minute to dateadd(1012 minute to cast(dateadd(-630 day to current_date) as timestamp))), staff(3, 56), 'Täuschungsalarm Brandmelder', 'Feuerwehr ausgerückt, kein Brand.', 3, 1, 1, 'Melder verschmutzt (Baustaub), ersetzt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 26, 1, null, dateadd(30 minute to dateadd(1012 minute to cast(dateadd(-630 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- HA-SA-02-P2 Pumpe 2
  execute procedure entry(29, 11, 4, dateadd(369 minute to cast(dateadd(-576 day to current_date) as timestamp)), dateadd(480 minute to cast(past_workday(dateadd(-576 day to current_date)) as timestamp)), staff(2, 57), 'Pumpe undicht', 'Wasser unter der Pumpe.', 1, 2, 2.5, 'Gleitringdichtung erneuert.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 20, 1, null, dateadd(480 minute to cast(past_workday(dateadd(-576 day to current_date)) as timestamp)));
  execute procedure appointment(wal);
  -- HB-KA-01-KP Kaltwasserpumpe
  execute procedure entry(75, 11, 4, dateadd(746 minute to cast(dateadd(-482 day to current_date) as timestamp)), dateadd(90 minute to dateadd(746 minute to cast(dateadd(-482 day to current_date) as timestamp))), staff(2, 58), 'Pumpe undicht', 'Wasser unter der Pumpe.', 1, 2, 2.5, 'Gleitringdichtung erneuert.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 20, 1, null, dateadd(90 minute to dateadd(746 minute to cast(dateadd(-482 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- HA-AU-02 Bettenaufzug 2
  execute procedure entry(48, 11, 4, dateadd(1063 minute to cast(dateadd(-145 day to current_date) as timestamp)), dateadd(120 minute to dateadd(1063 minute to cast(dateadd(-145 day to current_date) as timestamp))), staff(1, 59), 'Aufzugstür schliesst nicht', 'Lichtgitter verschmutzt.', 3, 2, 0.75, 'Lichtgitter gereinigt.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HA-BR-01 Brandmeldeanlage Bettenhaus
  execute procedure entry(36, 11, 4, dateadd(660 minute to cast(dateadd(-511 day to current_date) as timestamp)), dateadd(420 minute to cast(past_workday(dateadd(-511 day to current_date)) as timestamp)), staff(3, 60), 'Störung Übertragungseinrichtung', 'Verbindung zur Leitstelle unterbrochen.', 4, 1, 2, 'Wählgerät neu gestartet, Probealarm erfolgreich.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HB-LU-01-BF Dampfbefeuchter
  execute procedure entry(61, 11, 4, dateadd(737 minute to cast(dateadd(-162 day to current_date) as timestamp)), dateadd(60 minute to dateadd(737 minute to cast(dateadd(-162 day to current_date) as timestamp))), staff(2, 61), 'Befeuchter erreicht Sollfeuchte nicht', 'Raumfeuchte OP 2 unter 30 %.', 1, 2, 1.5, 'Dampfzylinder verkalkt, gewechselt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 9, 1, null, dateadd(60 minute to dateadd(737 minute to cast(dateadd(-162 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- EZ-BR-01 Brandmeldeanlage Energiezentrale
  execute procedure entry(171, 11, 4, dateadd(394 minute to cast(dateadd(-336 day to current_date) as timestamp)), dateadd(90 minute to dateadd(394 minute to cast(dateadd(-336 day to current_date) as timestamp))), staff(3, 62), 'Störung Übertragungseinrichtung', 'Verbindung zur Leitstelle unterbrochen.', 4, 1, 2, 'Wählgerät neu gestartet, Probealarm erfolgreich.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HA-AU-01 Bettenaufzug 1
  execute procedure entry(45, 11, 4, dateadd(1011 minute to cast(dateadd(-502 day to current_date) as timestamp)), dateadd(600 minute to cast(past_workday(dateadd(-502 day to current_date)) as timestamp)), staff(1, 63), 'Aufzug steckengeblieben', 'Personenbefreiung durch Hausdienst.', 4, 1, 1, 'Türkontakt justiert, Aufzugsdienst hat Anlage freigegeben.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HB-MG-02-P1 Vakuumpumpe 1
  execute procedure entry(83, 11, 4, dateadd(608 minute to cast(dateadd(-108 day to current_date) as timestamp)), dateadd(30 minute to dateadd(608 minute to cast(dateadd(-108 day to current_date) as timestamp))), staff(2, 64), 'Pumpe undicht', 'Wasser unter der Pumpe.', 1, 2, 2.5, 'Gleitringdichtung erneuert.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 20, 1, null, dateadd(30 minute to dateadd(608 minute to cast(dateadd(-108 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- HC-BR-03-SP Sprinklerpumpe
  execute procedure entry(130, 11, 4, dateadd(805 minute to cast(dateadd(-713 day to current_date) as timestamp)), dateadd(60 minute to dateadd(805 minute to cast(dateadd(-713 day to current_date) as timestamp))), staff(3, 65), 'Pumpe schaltet auf Störung', 'Motorschutz ausgelöst.', 4, 1, 1.5, 'Motorschutz zurückgesetzt, Wicklung gemessen, in Ordnung.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HB-EL-03 Sicherheitsbeleuchtung OP-Zentrum
  execute procedure entry(91, 11, 4, dateadd(702 minute to cast(dateadd(-39 day to current_date) as timestamp)), dateadd(540 minute to cast(past_workday(dateadd(-39 day to current_date)) as timestamp)), staff(1, 66), 'Sicherheitsleuchte defekt', 'Leuchte im Flur leuchtet nicht.', 6, 3, 0.5, 'Akku der Leuchte ersetzt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 13, 1, null, dateadd(540 minute to cast(past_workday(dateadd(-39 day to current_date)) as timestamp)));
  execute procedure appointment(wal);
  -- HB-BR-01 Brandmeldeanlage OP-Zentrum
  execute procedure entry(93, 11, 4, dateadd(599 minute to cast(dateadd(-573 day to current_date) as timestamp)), dateadd(120 minute to dateadd(599 minute to cast(dateadd(-573 day to current_date) as timestamp))), staff(3, 67), 'Störung Übertragungseinrichtung', 'Verbindung zur Leitstelle unterbrochen.', 4, 1, 2, 'Wählgerät neu gestartet, Probealarm erfolgreich.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HB-MG-01-K1 Kompressor 1
  execute procedure entry(79, 11, 4, dateadd(916 minute to cast(dateadd(-131 day to current_date) as timestamp)), dateadd(30 minute to dateadd(916 minute to cast(dateadd(-131 day to current_date) as timestamp))), staff(2, 68), 'Kompressor Übertemperatur', 'Druckluftversorgung auf Reserve umgeschaltet.', 3, 1, 2, 'Kühler gereinigt, Ansaugfilter gewechselt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 37, 1, null, dateadd(30 minute to dateadd(916 minute to cast(dateadd(-131 day to current_date) as timestamp))));
  execute procedure appointment(wal);
  -- HA-LU-01-FI Filterstufe F7/F9
  execute procedure entry(7, 11, 4, dateadd(393 minute to cast(dateadd(-500 day to current_date) as timestamp)), dateadd(480 minute to cast(past_workday(dateadd(-500 day to current_date)) as timestamp)), staff(2, 69), 'Filterüberwachung meldet hohen Differenzdruck', 'Alarm über GLT.', 3, 2, 1, 'Filter vorzeitig gewechselt.', null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 1, 4, null, dateadd(480 minute to cast(past_workday(dateadd(-500 day to current_date)) as timestamp)));
  execute procedure appointment(wal);
  -- HC-AU-01 Lastenaufzug Küche
  execute procedure entry(132, 11, 4, dateadd(1010 minute to cast(dateadd(-206 day to current_date) as timestamp)), dateadd(90 minute to dateadd(1010 minute to cast(dateadd(-206 day to current_date) as timestamp))), staff(1, 70), 'Aufzug steckengeblieben', 'Personenbefreiung durch Hausdienst.', 4, 1, 1, 'Türkontakt justiert, Aufzugsdienst hat Anlage freigegeben.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HA-LU-01-FU Frequenzumformer Zuluft
  execute procedure entry(9, 10, 4, dateadd(580 minute to cast(dateadd(-260 day to current_date) as timestamp)), dateadd(420 minute to cast(past_workday(dateadd(-258 day to current_date)) as timestamp)), staff(2, 200), 'Austausch Frequenzumformer nach Überspannungsschaden', 'Überspannung nach Gewitter, Umformer defekt.', null, 2, 4, 'Neuer Umformer eingebaut und parametriert.', 4, 180)
    returning_values :wal;
  execute procedure spare_part(wal, 4, 19, 1, null, dateadd(420 minute to cast(past_workday(dateadd(-258 day to current_date)) as timestamp)));
  execute procedure appointment(wal);
  -- HB-LU-01-SF Schwebstofffilter H13
  execute procedure entry(60, 10, 2, dateadd(597 minute to cast(dateadd(-1 day to current_date) as timestamp)), dateadd(540 minute to cast(next_workday(current_date) as timestamp)), staff(2, 201), 'Austausch Schwebstofffilter OP-Saal 3 nach Partikelmessung', 'Partikelmessung ausserhalb der Grenzwerte.', null, 2, 3, null, null, null)
    returning_values :wal;
  execute procedure spare_part(wal, 2, 3, 2, null, dateadd(540 minute to cast(next_workday(current_date) as timestamp)));
  execute procedure appointment(wal);
  -- EZ-HE-02 Heizkessel 2 (Gas)
  execute procedure entry(139, 10, 4, dateadd(554 minute to cast(dateadd(-95 day to current_date) as timestamp)), dateadd(540 minute to cast(past_workday(dateadd(-94 day to current_date)) as timestamp)), staff(2, 202), 'Kessel 2 nach Sommerpause wieder in Betrieb genommen', 'Inbetriebnahme vor der Heizperiode.', null, 2, 2, 'Anlage läuft, Abgaswerte in Ordnung.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HA-AU-02 Bettenaufzug 2
  execute procedure entry(48, 10, 4, dateadd(571 minute to cast(dateadd(-410 day to current_date) as timestamp)), dateadd(600 minute to cast(past_workday(dateadd(-408 day to current_date)) as timestamp)), staff(1, 203), 'Modernisierung Steuerung Bettenaufzug 2', 'Umbau durch den Aufzugsdienst.', null, 2, 8, 'Abnahme durch Sachverständigen erfolgt.', 3, 24800)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HB-MG-01 Druckluftstation medizinisch
  execute procedure entry(78, 12, 4, dateadd(588 minute to cast(dateadd(-150 day to current_date) as timestamp)), dateadd(420 minute to cast(past_workday(dateadd(-150 day to current_date)) as timestamp)), null, 'Umschaltautomatik auf neue Softwareversion aktualisiert', 'Information des Herstellers umgesetzt.', null, 3, null, null, null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- EZ-GL-01 GLT-Leitzentrale
  execute procedure entry(174, 12, 4, dateadd(545 minute to cast(dateadd(-60 day to current_date) as timestamp)), dateadd(480 minute to cast(past_workday(dateadd(-59 day to current_date)) as timestamp)), null, 'GLT-Server auf neue Hardware umgezogen', 'Alle Datenpunkte geprüft.', null, 3, null, null, null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HA-SA-01-SP Warmwasserspeicher 2000 l
  execute procedure entry(25, 12, 4, dateadd(562 minute to cast(dateadd(-300 day to current_date) as timestamp)), dateadd(540 minute to cast(past_workday(dateadd(-298 day to current_date)) as timestamp)), null, 'Legionellenbefund unauffällig, Prüfintervall bleibt jährlich', 'Befund des Labors liegt vor.', null, 3, null, null, null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HB-LU-01 RLT-Anlage OP-Säle 1 bis 4
  execute procedure entry(55, 13, 1, dateadd(579 minute to cast(dateadd(0 day to current_date) as timestamp)), null, staff(2, 207), 'Arbeitsanweisung: Filterwechsel OP nur ausserhalb des OP-Betriebs', 'Filterwechsel mit der OP-Koordination abstimmen, Schutzkleidung tragen.', null, 3, 1, null, null, null)
    returning_values :wal;
  -- EZ-EL-03 Netzersatzanlage
  execute procedure entry(161, 13, 3, dateadd(596 minute to cast(dateadd(-2 day to current_date) as timestamp)), dateadd(480 minute to cast(next_workday(current_date) as timestamp)), staff(1, 208), 'Arbeitsanweisung: Tankfüllstand vor dem Wochenende prüfen', 'Füllstand unter 60 % der Leitstelle melden.', null, 3, 0.5, null, null, null)
    returning_values :wal;
  execute procedure appointment(wal);
  -- HC-LU-02 RLT-Anlage Küche
  execute procedure entry(109, 13, 4, dateadd(553 minute to cast(dateadd(-40 day to current_date) as timestamp)), dateadd(480 minute to cast(past_workday(dateadd(-38 day to current_date)) as timestamp)), staff(2, 209), 'Arbeitsanweisung: Fettfilter Küche wöchentlich spülen', 'Mit der Küchenleitung abgestimmt.', null, 3, 0.5, 'Anweisung an das Küchenpersonal übergeben.', null, null)
    returning_values :wal;
  execute procedure appointment(wal);
end^

set term ; ^
