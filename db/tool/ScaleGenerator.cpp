/*
 * Fills a demo site with a large body of data: equipment, tasks, ten years of work orders,
 * readings, articles, their use and a stock. The rows are made by SQL blocks inside the engine;
 * the C++ side hands in only counts, day spans and first generated ids. Values come from mod() on
 * ids instead of chance, so equal starting ids give equal picks. run() fixes the order, because
 * later blocks find earlier rows by the first ids kept in members. Each step works in transactions
 * of its own and then reports how many rows its tables gained.
 */
#include "ScaleGenerator.h"

#include "Db.h"

#include <algorithm>

namespace {

// Per factor 1: 50 buildings of 8 trades with 6 installations of 3 components each.
constexpr int BuildingsPerFactor = 50;
// ArticlesSql spreads them over 20 main groups of 10 groups, so factor 1 puts 50,000 / 200 = 250
// articles into each group.
constexpr int ArticlesPerFactor = 50000;
// A target for the whole site, not an addition: stock() takes off the items already there. It has
// to stay below ArticlesPerFactor, because each new stock item needs a generated article that has
// none yet.
constexpr int StockItemsPerFactor = 20000;
// The ten years of work orders, up to three weeks ahead, made a year per transaction.
constexpr int FirstDay = -3650;
// This day still belongs to the span. WorkOrdersSql has its own literal 21 for the age from which
// an order is done and for spreading the overdue ones, so changing this constant does not move
// those limits.
constexpr int LastDay = 21;
// From -3650 to 21 this makes eleven blocks: ten of 365 days and one of 22, from day 0 to day 21.
// The length sets only the size of a transaction. The numbering carries on across blocks, as each
// starts with y = 0 and so reads the year's highest number from the table again.
constexpr int DaysPerChunk = 365;

// The tree below the root. Types, departments, cost centres and companies are taken in turn
// from those the demo site uses; every tenth component carries an operating-hours counter.
const char *EquipmentSql = R"(
execute block (buildings integer = ?)
as
  declare variable b integer = 0;
  declare variable t integer;
  declare variable i integer;
  declare variable c integer;
  declare variable bid integer;
  declare variable tid integer;
  declare variable iid integer;
  declare variable cid integer;
  declare variable bmsr varchar(80);
  declare variable tmsr varchar(80);
  declare variable imsr varchar(80);
  declare variable building_type integer;
  declare variable trade_type integer;
  declare variable types integer;
  declare variable typ integer;
  declare variable type_name varchar(120);
  declare variable grps integer;
  declare variable grp integer;
  declare variable ksts integer;
  declare variable kst integer;
  declare variable kons integer;
  declare variable kon integer;
  declare variable unit integer;
  declare variable trade varchar(40);
  declare variable code varchar(4);
begin
  select first 1 Agr_AtpId from AgrDaten where Agr_ParentId = 1 order by Agr_Id into :building_type;
  select first 1 a.Agr_AtpId from AgrDaten a join AgrDaten p on p.Agr_Id = a.Agr_ParentId
   where p.Agr_ParentId = 1 order by a.Agr_Id into :trade_type;
  select count(*) from AtpDaten t
   where t.Atp_Ebene = 0 and exists (select 1 from AgrDaten a where a.Agr_AtpId = t.Atp_Id) into :types;
  select count(*) from GrpDaten g
   where exists (select 1 from MabDaten m where m.Mab_GrpId = g.Grp_Id and m.Mab_StdErfass = 1) into :grps;
  select count(*) from KstDaten into :ksts;
  select count(*) from KonDaten into :kons;
  select min(Zei_Id) from ZeiDaten into :unit;
  while (b < buildings) do
  begin
    b = b + 1;
    bid = next value for GEN_AGR_ID;
    bmsr = 'G' || lpad(b, 3, '0');
    select Kst_Id from KstDaten order by Kst_Id rows (mod(:b, :ksts) + 1) to (mod(:b, :ksts) + 1) into :kst;
    insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_BenAdr, Agr_AtpId, Agr_KstId)
    values (:bid, 1, 'Gebäude ' || lpad(:b, 3, '0'), :bmsr, :building_type, :kst);
    insert into LbnDaten (Lbn_Id, Lbn_Bezeichnung) values (:bid, :bmsr);
    t = 0;
    while (t < 8) do
    begin
      trade = case t when 0 then 'Lüftung und Klima' when 1 then 'Heizung' when 2 then 'Sanitär'
                     when 3 then 'Kälte' when 4 then 'Elektro' when 5 then 'Brandschutz'
                     when 6 then 'Aufzüge' else 'Gebäudeleittechnik' end;
      code = case t when 0 then 'LU' when 1 then 'HE' when 2 then 'SA' when 3 then 'KA' when 4 then 'EL'
                    when 5 then 'BR' when 6 then 'AU' else 'GL' end;
      select g.Grp_Id from GrpDaten g
       where exists (select 1 from MabDaten m where m.Mab_GrpId = g.Grp_Id and m.Mab_StdErfass = 1)
       order by g.Grp_Id rows (mod(:t, :grps) + 1) to (mod(:t, :grps) + 1) into :grp;
      tid = next value for GEN_AGR_ID;
      tmsr = bmsr || '-' || code;
      insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_BenAdr, Agr_AtpId, Agr_KstId, Agr_GrpId)
      values (:tid, :bid, :trade, '-' || :code, :trade_type, :kst, :grp);
      insert into LbnDaten (Lbn_Id, Lbn_Bezeichnung) values (:tid, :tmsr);
      i = 0;
      while (i < 6) do
      begin
        select t.Atp_Id, t.Atp_Bezeichnung from AtpDaten t
         where t.Atp_Ebene = 0 and exists (select 1 from AgrDaten a where a.Agr_AtpId = t.Atp_Id)
         order by t.Atp_Id
          rows (mod(:b * 48 + :t * 6 + :i, :types) + 1) to (mod(:b * 48 + :t * 6 + :i, :types) + 1)
          into :typ, :type_name;
        iid = next value for GEN_AGR_ID;
        imsr = tmsr || '-' || lpad(i + 1, 2, '0');
        select Kon_Id from KonDaten order by Kon_Id rows (mod(:iid, :kons) + 1) to (mod(:iid, :kons) + 1)
          into :kon;
        insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_BenAdr, Agr_MaschNr, Agr_KstId,
                              Agr_KonId, Agr_AtpId, Agr_PriId, Agr_ZstId, Agr_IbsDatum, Agr_LDauer, Agr_Preis,
                              Agr_GrpId)
        values (:iid, :tid, :type_name || ' ' || lpad(:i + 1, 2, '0'), '-' || lpad(:i + 1, 2, '0'),
                'M-' || :iid, :kst, :kon, :typ, (select min(Pri_Id) from PriDaten),
                (select min(Zst_Id) from ZstDaten), dateadd(-3650 - mod(:iid, 3650) day to current_date), 20,
                1000 * (5 + mod(:iid, 200)), :grp);
        insert into LbnDaten (Lbn_Id, Lbn_Bezeichnung) values (:iid, :imsr);
        insert into AgtDaten (Agt_Id, Agt_AgrId, Agt_TechDat, Agt_TedId)
        select next value for GEN_AGT_ID, :iid, 'Wert ' || l.Atl_GPos, l.Atl_TedId
          from AtlDaten l join TedDaten d on d.Ted_Id = l.Atl_TedId
         where l.Atl_AtpId = :typ and d.Ted_Einheit is distinct from 'TITEL'
         order by l.Atl_GPos
          rows 3;
        c = 0;
        while (c < 3) do
        begin
          select t.Atp_Id, t.Atp_Bezeichnung from AtpDaten t
           where t.Atp_Ebene = 0 and exists (select 1 from AgrDaten a where a.Agr_AtpId = t.Atp_Id)
           order by t.Atp_Id
            rows (mod(:iid + :c * 7, :types) + 1) to (mod(:iid + :c * 7, :types) + 1)
            into :typ, :type_name;
          cid = next value for GEN_AGR_ID;
          insert into AgrDaten (Agr_Id, Agr_ParentId, Agr_Bezeichnung, Agr_BenAdr, Agr_MaschNr, Agr_KstId,
                                Agr_KonId, Agr_AtpId, Agr_PriId, Agr_ZstId, Agr_ZTyId, Agr_ZSpsName, Agr_ZFaktor,
                                Agr_ZEinheit, Agr_ZIntervall, Agr_ZErfassung, Agr_IbsDatum, Agr_LDauer,
                                Agr_Preis, Agr_GrpId)
          values (:cid, :iid, :type_name || ' ' || (:c + 1), '-K' || (:c + 1), 'M-' || :cid, :kst, :kon, :typ,
                  (select min(Pri_Id) from PriDaten), (select min(Zst_Id) from ZstDaten),
                  case when mod(:cid, 10) = 0 then 2 end,
                  case when mod(:cid, 10) = 0 then 'GLT/' || :imsr || '-K' || (:c + 1) || '/BSZ' end,
                  case when mod(:cid, 10) = 0 then 1 end, case when mod(:cid, 10) = 0 then :unit end,
                  case when mod(:cid, 10) = 0 then 4 end, case when mod(:cid, 10) = 0 then 1 end,
                  dateadd(-3650 - mod(:cid, 3650) day to current_date), 15, 100 * (10 + mod(:cid, 300)), :grp);
          insert into LbnDaten (Lbn_Id, Lbn_Bezeichnung) values (:cid, :imsr || '-K' || (:c + 1));
          insert into AgtDaten (Agt_Id, Agt_AgrId, Agt_TechDat, Agt_TedId)
          select next value for GEN_AGT_ID, :cid, 'Wert ' || l.Atl_GPos, l.Atl_TedId
            from AtlDaten l join TedDaten d on d.Ted_Id = l.Atl_TedId
           where l.Atl_AtpId = :typ and d.Ted_Einheit is distinct from 'TITEL'
           order by l.Atl_GPos
            rows 3;
          c = c + 1;
        end
        i = i + 1;
      end
      t = t + 1;
    end
  end
end
)";

// Four tasks per installation and three per component, each from a template with its
// instructions; two tasks in five plan a spare part. Most run yearly, some half-yearly,
// quarterly or monthly, so that ten years give about 17 work orders per task. The first due
// date lies within the first interval of the ten years.
const char *TasksSql = R"(
execute block (first_item integer = ?)
as
  declare variable agr integer;
  declare variable zty integer;
  declare variable installation integer;
  declare variable n integer;
  declare variable per_item integer;
  declare variable wat integer;
  declare variable sats integer;
  declare variable sat integer;
  declare variable arts integer;
  declare variable kons integer;
  declare variable days integer;
  declare variable typ integer;
begin
  select count(*) from SatDaten into :sats;
  select count(*) from LagDaten into :arts;
  select count(*) from KonDaten into :kons;
  for select a.Agr_Id, a.Agr_ZTyId,
             case when exists (select 1 from AgrDaten c where c.Agr_ParentId = a.Agr_Id) then 1 else 0 end
        from AgrDaten a join AtpDaten t on t.Atp_Id = a.Agr_AtpId
       where a.Agr_Id >= :first_item and t.Atp_Ebene = 0
       order by a.Agr_Id
        into :agr, :zty, :installation do
  begin
    per_item = 3 + installation;
    n = 0;
    while (n < per_item) do
    begin
      wat = next value for GEN_WAT_ID;
      days = case when mod(wat, 100) < 65 then 365 when mod(wat, 100) < 90 then 182
                  when mod(wat, 100) < 98 then 91 else 30 end;
      typ = case when n = 0 and zty > 0 then 3 else 2 end;
      select Sat_Id from SatDaten order by Sat_Id rows (mod(:wat, :sats) + 1) to (mod(:wat, :sats) + 1) into :sat;
      insert into WatDaten (Wat_Id, Wat_Bezeichnung, Wat_Nummer, Wat_AgrId, Wat_StsId, Wat_KonId, Wat_HrkId,
                            Wat_WprId, Wat_IntvStd, Wat_IntvZeit, Wat_IntvTyp, Wat_IntStd, Wat_ExtKosten,
                            Wat_VwzZeit, Wat_UbwMax, Wat_UbwTage, Wat_NWartDatum)
      select :wat, s.Sat_Bezeichnung, lpad(:n + 1, 2, '0'), :agr, coalesce(s.Sat_StsId, 1),
             case when mod(:wat, 7) = 0
                  then (select Kon_Id from KonDaten order by Kon_Id rows (mod(:wat, :kons) + 1) to (mod(:wat, :kons) + 1))
             end,
             s.Sat_HrkId, s.Sat_WprId, case when :typ = 3 then 5000 end, :days, :typ, 1 + mod(:wat, 4),
             case when mod(:wat, 7) = 0 then 250 + mod(:wat, 10) * 50 end, 7,
             case when mod(:wat, 11) = 0 then '1' else '0' end, case when mod(:wat, 11) = 0 then '21' end,
             dateadd(-3650 + mod(:wat * 37, :days) day to current_date)
        from SatDaten s where s.Sat_Id = :sat;
      insert into WaaDaten (Waa_Id, Waa_Bezeichnung, Waa_InfoDatei, Waa_WatId, Waa_Nummer)
      select next value for GEN_WAA_ID, Saa_Bezeichnung, Saa_InfoDatei, :wat, Saa_Nummer
        from SaaDaten where Saa_SatId = :sat order by Saa_Nummer;
      if (mod(wat, 5) < 2) then
        insert into WerDaten (Wer_Id, Wer_WatId, Wer_ArtId, Wer_Anzahl)
        select next value for GEN_WER_ID, :wat, Lag_ArtId, 1 + mod(:wat, 4)
          from LagDaten order by Lag_Id rows (mod(:wat, :arts) + 1) to (mod(:wat, :arts) + 1);
      n = n + 1;
    end
  end
end
)";

// The work orders of a span of days, made day by day as the generation makes them: every task of
// the generated site due on a day gets its order, numbered on in the order's year, and moves on by
// its interval. Orders older than three weeks are done, recent ones open, planned or printed.
// Instructions are copied for the orders of the last year and those not done, appointments made
// for the orders planned, printed or done in the last three months. A planned or printed order is
// put on its due day where that lies ahead and the overdue ones over the three weeks from today, so
// that a day holds the share of the site's orders a real site plans onto it.
const char *WorkOrdersSql = R"(
execute block (first_task integer = ?, first_offset integer = ?, last_offset integer = ?)
as
  declare variable d date;
  declare variable y integer = 0;
  declare variable n integer;
  declare variable wat integer;
  declare variable agr integer;
  declare variable days integer;
  declare variable intstd double precision;
  declare variable ext double precision;
  declare variable kon integer;
  declare variable sts integer;
  declare variable rate double precision;
  declare variable hrk integer;
  declare variable wpr integer;
  declare variable bez varchar(255);
  declare variable ubw varchar(5);
  declare variable grp integer;
  declare variable title varchar(255);
  declare variable staff integer;
  declare variable art integer;
  declare variable anz double precision;
  declare variable price double precision;
  declare variable ers double precision;
  declare variable age integer;
  declare variable salt integer;
  declare variable status integer;
  declare variable ist timestamp;
  declare variable mab integer;
  declare variable fb_std double precision;
  declare variable wal integer;
begin
  d = dateadd(first_offset day to current_date);
  while (d <= dateadd(last_offset day to current_date)) do
  begin
    if (extract(year from minvalue(d, current_date)) <> y) then
    begin
      y = extract(year from minvalue(d, current_date));
      select coalesce(max(cast(substring(Wal_Referenz from 6) as integer)), 0)
        from WalDaten where Wal_Referenz starting with :y || '-'
        into :n;
    end
    age = current_date - d;
    for select w.Wat_Id, w.Wat_AgrId, w.Wat_IntvZeit, w.Wat_IntStd, w.Wat_ExtKosten, w.Wat_KonId, w.Wat_StsId,
               s.Sts_Ansatz, w.Wat_HrkId, w.Wat_WprId, '[' || w.Wat_Nummer || '] ' || w.Wat_Bezeichnung,
               w.Wat_UbwMax, a.Agr_GrpId,
               upper(b.Abt_Name) || ' ' || a.Agr_Bezeichnung || ' [' || a.Agr_BenAdr || ']'
          from WatDaten w
          join AgrDaten a on a.Agr_Id = w.Wat_AgrId
          left join StsDaten s on s.Sts_Id = w.Wat_StsId
          left join AbtDaten b on b.Abt_Id = 15
         where w.Wat_NWartDatum = :d and w.Wat_Id >= :first_task
         order by w.Wat_Id
          into :wat, :agr, :days, :intstd, :ext, :kon, :sts, :rate, :hrk, :wpr, :bez, :ubw, :grp, :title do
    begin
      salt = wat * 31 + extract(yearday from d);
      status = case when age >= 21 then 4
                    when mod(salt, 4) = 0 then 3
                    when mod(salt, 4) = 1 then 2
                    else 1 end;
      select count(*) from MabDaten where Mab_GrpId = :grp and Mab_StdErfass = 1 into :staff;
      select Mab_Id from MabDaten where Mab_GrpId = :grp and Mab_StdErfass = 1 order by Mab_Id
        rows (mod(:salt, :staff) + 1) to (mod(:salt, :staff) + 1) into :mab;
      art = null;
      select first 1 r.Wer_ArtId, r.Wer_Anzahl, coalesce(t.Art_PreisEinheit, 0)
        from WerDaten r join ArtDaten t on t.Art_Id = r.Wer_ArtId
       where r.Wer_WatId = :wat
        into :art, :anz, :price;
      ers = case when art is not null then anz * price end;
      ist = null;
      fb_std = null;
      if (status = 4) then
      begin
        ist = dateadd(420 + mod(salt, 5) * 90 minute
                      to cast(minvalue(dateadd(mod(salt, 12) - 3 day to d), dateadd(-1 day to current_date))
                              as timestamp));
        fb_std = round(intstd * (80 + mod(salt * 3, 50)) / 100.0, 2);
      end
      else if (status > 1) then
        ist = dateadd(420 + mod(salt / 4, 5) * 90 minute
                      to cast(iif(d > current_date, d, dateadd(mod(salt / 4, 21) day to current_date))
                              as timestamp));
      n = n + 1;
      wal = next value for GEN_WAL_ID;
      insert into WalDaten (Wal_Id, Wal_WatId, Wal_AgrId, Wal_SollDatum, Wal_IstDatum, Wal_MabId, Wal_Status,
                            Wal_StatExtMa, Wal_FBIntStd, Wal_FBIntKosten, Wal_FBErsKosten, Wal_FBExtKosten,
                            Wal_FBTotKosten, Wal_Herkunft, Wal_HrkId, Wal_KonId, Wal_Referenz, Wal_WprId,
                            Wal_PlanStd, Wal_PlanStsId, Wal_Bezeichnung, Wal_PlanIntKosten, Wal_PlanExtKosten,
                            Wal_PlanErsKosten, Wal_PlanTotKosten, Wal_MaxDatum)
      values (:wal, :wat, :agr, :d, :ist, :mab, :status,
              case when :kon is not null then case when :status = 4 then 4 else 1 end end,
              :fb_std, round(:fb_std * :rate, 2), :ers, case when :status = 4 then :ext end,
              case when :status = 4 then round(:fb_std * :rate, 2) + coalesce(:ers, 0) + coalesce(:ext, 0)
                   else :ers end,
              1, :hrk, :kon, :y || '-' || case when :n < 10000 then lpad(:n, 4, '0') else :n end, :wpr,
              :intstd, :sts, :bez, round(:intstd * :rate, 2), :ext, :ers,
              round(:intstd * :rate, 2) + coalesce(:ext, 0) + coalesce(:ers, 0),
              case when :ubw = '1' then dateadd(21 day to :d) end);
      insert into WfbDaten (Wfb_Id, Wfb_WalId, Wfb_Bezeichnung)
      values (next value for GEN_WFB_ID, :wal, case when :status = 4 then 'Ohne Befund.' end);
      if (status < 4 or age < 365) then
        insert into WlaDaten (Wla_Id, Wla_Bezeichnung, Wla_InfoDatei, Wla_WalId, Wla_Erledigt, Wla_Nummer)
        select next value for GEN_WLA_ID, Waa_Bezeichnung, Waa_InfoDatei, :wal,
               case when :status = 4 then 1 end, Waa_Nummer
          from WaaDaten where Waa_WatId = :wat;
      if (art is not null) then
        insert into ErsDaten (Ers_Id, Ers_WalId, Ers_ArtId, Ers_Anzahl, Ers_Status, Ers_Preis, Ers_Lager,
                              Ers_Reserviert)
        values (next value for GEN_ERS_ID, :wal, :art, :anz, 0, :price, 0, 0);
      if (status in (2, 3) or (status = 4 and age < 90)) then
        insert into AbsDaten (Abs_Id, Abs_MabId, Abs_Typ, Abs_WalId, Abs_Text, Abs_Start, Abs_Ende, Abs_Titel)
        values (next value for GEN_ABS_ID, :mab, 15, :wal, :bez, :ist,
                dateadd(trunc(:intstd * 60) minute to :ist), :title);
      update WatDaten set Wat_LWartDatum = :d, Wat_NWartDatum = dateadd(:days day to :d) where Wat_Id = :wat;
    end
    d = dateadd(1 day to d);
  end
end
)";

// Monthly readings of the generated counters over ten years; the newest is the current one.
const char *ReadingsSql = R"(
execute block (first_item integer = ?)
as
  declare variable agr integer;
  declare variable m integer;
  declare variable v double precision;
  declare variable delta double precision;
begin
  for select Agr_Id from AgrDaten where Agr_Id >= :first_item and Agr_ZTyId > 0 into :agr do
  begin
    v = 1000 + mod(agr, 5000);
    m = -120;
    while (m < 0) do
    begin
      delta = 300 + mod(agr * 7 + m * 13, 300);
      v = v + delta;
      insert into ZwaDaten (Zwa_Id, Zwa_AgrId, Zwa_Zaehler, Zwa_Delta, Zwa_Datum, Zwa_Status)
      values (next value for GEN_ZWA_ID, :agr, :v, :delta, dateadd(:m month to current_date), 0);
      m = m + 1;
    end
    delta = 300 + mod(agr * 7, 300);
    insert into ZwnDaten (Zwn_Id, Zwn_AgrId, Zwn_Zaehler, Zwn_Delta, Zwn_Datum, Zwn_Status)
    values (next value for GEN_ZWN_ID, :agr, :v + :delta, :delta, current_date, 0);
  end
end
)";


// The article register: 20 main groups of 10 groups each under the demo site's categories,
// with the articles spread evenly over the groups. Types and suppliers are taken in turn from
// the demo site's; every fifth article has no type, every tenth no supplier; an article with a
// type carries values for the type's first three technical-data items.
const char *ArticlesSql = R"(
execute block (articles integer = ?)
as
  declare variable m integer = 0;
  declare variable s integer;
  declare variable i integer;
  declare variable per_group integer;
  declare variable main_group integer;
  declare variable grp integer;
  declare variable art integer;
  declare variable types integer;
  declare variable typ integer;
  declare variable kons integer;
  declare variable kon integer;
  declare variable pieces integer;
  declare variable price double precision;
begin
  per_group = maxvalue(1, articles / 200);
  select count(*) from AtpDaten where Atp_Ebene = 0 into :types;
  select count(*) from KonDaten into :kons;
  while (m < 20) do
  begin
    m = m + 1;
    main_group = next value for GEN_LKA_ID;
    insert into LkaDaten (Lka_Id, Lka_ParentId, Lka_Bezeichnung)
    values (:main_group, -1, 'Warengruppe ' || lpad(:m, 2, '0'));
    s = 0;
    while (s < 10) do
    begin
      s = s + 1;
      grp = next value for GEN_LKA_ID;
      insert into LkaDaten (Lka_Id, Lka_ParentId, Lka_Bezeichnung)
      values (:grp, :main_group, 'Gruppe ' || lpad(:m, 2, '0') || '.' || lpad(:s, 2, '0'));
      i = 0;
      while (i < per_group) do
      begin
        i = i + 1;
        art = next value for GEN_ART_ID;
        typ = null;
        if (types > 0 and mod(art, 5) <> 0) then
          select Atp_Id from AtpDaten where Atp_Ebene = 0 order by Atp_Id
            rows (mod(:art, :types) + 1) to (mod(:art, :types) + 1) into :typ;
        kon = null;
        if (kons > 0 and mod(art, 10) <> 0) then
          select Kon_Id from KonDaten order by Kon_Id rows (mod(:art, :kons) + 1) to (mod(:art, :kons) + 1) into :kon;
        pieces = 1 + mod(art, 10);
        price = 5 + mod(art, 500) + 0.25;
        insert into ArtDaten (Art_Id, Art_Bezeichnung, Art_TechBez, Art_BstNummer, Art_Einheit, Art_LkaId,
                              Art_AtpId, Art_KonId, Art_LZeit, Art_StkEinheit, Art_Preis, Art_PreisEinheit,
                              Art_Bemerkung)
        values (:art, 'Artikel ' || lpad(:art, 6, '0'), 'T-' || :art, 'B-' || mod(:art * 7, 100000), 'Stk.',
                :grp, :typ, :kon, mod(:art, 30), :pieces, :price, :price / :pieces,
                case when mod(:art, 4) = 0 then 'Nur gegen Nachweis einbauen' end);
        if (typ is not null) then
          insert into ArdDaten (Ard_Id, Ard_ArtId, Ard_TechDat, Ard_TedId)
          select next value for GEN_ARD_ID, :art, 'Wert ' || l.Atl_GPos, l.Atl_TedId
            from AtlDaten l join TedDaten d on d.Ted_Id = l.Atl_TedId
           where l.Atl_AtpId = :typ and d.Ted_Einheit is distinct from 'TITEL'
           order by l.Atl_GPos
            rows 3;
      end
    end
  end
end
)";

// What the generated articles are used for: every component of the generated tree lists two
// of them in its parts list and every twentieth is itself one; every task that plans no part
// of the demo's stock plans one of them.
const char *ArticleUseSql = R"(
execute block (first_article integer = ?, first_item integer = ?, first_task integer = ?)
as
  declare variable arts integer;
begin
  select count(*) from ArtDaten where Art_Id >= :first_article into :arts;
  if (arts = 0) then exit;
  insert into ArlDaten (Arl_Id, Arl_AgrId, Arl_ArtId, Arl_Anzahl)
  select next value for GEN_ARL_ID, a.Agr_Id, :first_article + mod(a.Agr_Id * 7, :arts), 1 + mod(a.Agr_Id, 3)
    from AgrDaten a join AtpDaten t on t.Atp_Id = a.Agr_AtpId
   where a.Agr_Id >= :first_item and t.Atp_Ebene = 0;
  insert into ArlDaten (Arl_Id, Arl_AgrId, Arl_ArtId, Arl_Anzahl)
  select next value for GEN_ARL_ID, a.Agr_Id, :first_article + mod(a.Agr_Id * 13 + 1, :arts), 1
    from AgrDaten a join AtpDaten t on t.Atp_Id = a.Agr_AtpId
   where a.Agr_Id >= :first_item and t.Atp_Ebene = 0;
  update AgrDaten set Agr_ArtId = :first_article + mod(Agr_Id * 3, :arts)
   where Agr_Id >= :first_item and mod(Agr_Id, 20) = 0;
  insert into WerDaten (Wer_Id, Wer_WatId, Wer_ArtId, Wer_Anzahl)
  select next value for GEN_WER_ID, w.Wat_Id, :first_article + mod(w.Wat_Id * 11, :arts), 1 + mod(w.Wat_Id, 3)
    from WatDaten w
   where w.Wat_Id >= :first_task and not exists (select 1 from WerDaten r where r.Wer_WatId = w.Wat_Id);
end
)";

// The store: a stock item for each generated article from the first on until the site holds
// its count, at twelve storage locations. Every third item lies at two locations. Each
// location row gets its opening booking and, most of them, a withdrawal a few weeks later,
// so that a location's stock is its journal's balance and an item's stock the sum of its
// locations. Minimum stocks of 0, 5, 10 and 15 give every stock status.
const char *StockSql = R"(
execute block (items integer = ?, first_art integer = ?)
as
  declare variable laos integer;
  declare variable art integer;
  declare variable lag integer;
  declare variable las integer;
  declare variable lao integer;
  declare variable lao_name varchar(80);
  declare variable k integer;
  declare variable places integer;
  declare variable ein double precision;
  declare variable aus double precision;
  declare variable total double precision;
  declare variable d timestamp;
begin
  select count(*) from LaoDaten into :laos;
  while (laos < 12) do
  begin
    laos = laos + 1;
    insert into LaoDaten (Lao_Id, Lao_Bezeichnung)
    values (next value for GEN_LAO_ID, 'Lagerraum ' || lpad(:laos, 2, '0'));
  end
  for select a.Art_Id from ArtDaten a
       where a.Art_Id >= :first_art and not exists (select 1 from LagDaten g where g.Lag_ArtId = a.Art_Id)
       order by a.Art_Id
        rows :items
        into :art do
  begin
    lag = next value for GEN_LAG_ID;
    insert into LagDaten (Lag_Id, Lag_ArtId, Lag_Bestand, Lag_MBestand) values (:lag, :art, 0, mod(:art, 4) * 5);
    places = case when mod(art, 3) = 0 then 2 else 1 end;
    total = 0;
    k = 0;
    while (k < places) do
    begin
      select Lao_Id, Lao_Bezeichnung from LaoDaten order by Lao_Id
        rows (mod(:art + :k * 5, :laos) + 1) to (mod(:art + :k * 5, :laos) + 1) into :lao, :lao_name;
      ein = 2 + mod(art * 7 + k, 30);
      aus = mod(art * 3 + k, 3);
      las = next value for GEN_LAS_ID;
      insert into LasDaten (Las_Id, Las_LagId, Las_LaoId, Las_Bestand) values (:las, :lag, :lao, :ein - :aus);
      d = dateadd(480 + mod(art, 600) minute to cast(dateadd(-30 - mod(art, 700) day to current_date) as timestamp));
      insert into LLIDaten (LLI_Id, LLI_LagId, LLI_LasId, LLI_AnzEin, LLI_AnzAus, LLI_Datum, LLi_Lagerort, LLi_Text)
      values (next value for GEN_LLI_ID, :lag, :las, :ein, 0, :d, :lao_name, 'Anfangsbestand');
      if (aus > 0) then
        insert into LLIDaten (LLI_Id, LLI_LagId, LLI_LasId, LLI_AnzEin, LLI_AnzAus, LLI_Datum, LLi_Lagerort,
                              LLi_Text)
        values (next value for GEN_LLI_ID, :lag, :las, 0, :aus, dateadd(1 + mod(:art, 28) day to :d), :lao_name,
                'Entnahme');
      total = total + ein - aus;
      k = k + 1;
    end
    update LagDaten set Lag_Bestand = :total where Lag_Id = :lag;
  end
end
)";

} // namespace

// Reads and writes no data yet: the counts and first ids are taken in run() and its steps. The
// progress callback may be empty, since its calls are guarded by a test.
ScaleGenerator::ScaleGenerator(Db &db, double factor, Progress progress)
    : m_db(db), m_factor(factor), m_progress(std::move(progress))
{
}

// Expects the demo rows to be there. The blocks pick cost centres, departments, companies and task
// templates as row mod(id, count) + 1, so an empty table among these would mean a division by
// zero. No transaction spans the steps: when one throws, the rows of the steps before it remain.
// Only the stock is filled up to a target; the other steps add their full number to what the site
// holds.
void ScaleGenerator::run()
{
    // Counted before the first insert, as report() subtracts these figures. A step that reports on
    // a further table needs it in this list, or the table's whole count would be shown as new.
    for (const char *table :
         {"AgrDaten", "WatDaten", "WalDaten", "ErsDaten", "ZwaDaten", "ArtDaten", "ArlDaten", "WerDaten", "LagDaten"})
        m_before.insert(table, count(table));
    // Comes first because it sets m_firstItem, by which tasks(), readings() and articleUse() tell
    // generated items from the demo's.
    equipment();
    // Has to come before stock(): the spare parts of the tasks are drawn from whatever LagDaten
    // holds at this moment, which is still the demo's own stock.
    tasks();
    // Has to come before articleUse(). An order copies the part its task plans at this moment, and
    // so far only tasks with mod(id, 5) below 2 plan one. Afterwards each generated task does, and
    // each order would get a row in ErsDaten.
    workOrders();
    // Needs nothing but the generated tree, so its place after equipment() is free.
    readings();
    // Sets m_firstArticle, from which both remaining steps start.
    articles();
    articleUse();
    stock();
}

// Grows the tree below the item with id 1. A building adds 1 + 8 + 48 + 144 = 201 items, so factor
// 1 gives 10,050. Agr_BenAdr holds just an item's own part of the address, while LbnDaten holds
// the joined one under the same id: the first component of the first installation in building 1
// has -K1 in the one and G001-LU-01-K1 in the other.
void ScaleGenerator::equipment()
{
    // A step of 0 reads the generator without drawing from it, so adding 1 gives the id of the
    // next item: a generator at 500 gives 501. It must be read before the block runs, or the new
    // items would lie below it. Later steps treat all items from this id on as generated, so
    // nothing else should add items in the meantime.
    m_firstItem = m_db.value("select gen_id(GEN_AGR_ID, 0) + 1 from rdb$database").toInt();
    // Even a tiny factor leaves one building for the later steps to work on: 0.1 gives 5
    // buildings, while 0.002 rounds 0.1 down to 0 and still gives 1.
    const int buildings = std::max(1, qRound(BuildingsPerFactor * m_factor));
    // The tree goes in as a whole, so a failure leaves no half-built building. The ids drawn until
    // then are not given back, because generators stand outside transactions; a later run simply
    // starts higher.
    m_db.transaction([&](Tx &tx) { tx.exec(EquipmentSql, {buildings}); });
    report("Aggregate", "AgrDaten");
}

// Covers the generated items whose type has Atp_Ebene 0. An item with children counts as an
// installation and gets four tasks, one without gets three. With the buildings' and trades' types
// on another level, factor 1 comes to 2,400 * 4 + 7,200 * 3 = 31,200 tasks. On an item with a
// counter the first task gets interval type 3 and 5000 in Wat_IntvStd; the others get type 2.
void ScaleGenerator::tasks()
{
    // Read ahead of the block like the first item. workOrders() and articleUse() use it as their
    // lower bound, which leaves the demo's own tasks with their due dates and parts alone.
    m_firstTask = m_db.value("select gen_id(GEN_WAT_ID, 0) + 1 from rdb$database").toInt();
    // Task 165 shows how the id decides: 165 mod 100 = 65 gives an interval of 182 days, and 165 *
    // 37 mod 182 = 99 puts its first due date 99 days after the start of the ten years. As 165 mod
    // 5 is 0 it plans a part, in a quantity of 1 + 165 mod 4 = 2. It is a multiple of 11, so
    // Wat_UbwMax is '1' with 21 days, but not of 7, so it has no company.
    m_db.transaction([&](Tx &tx) { tx.exec(TasksSql, {m_firstItem}); });
    report("Wartungsaufgaben", "WatDaten");
}

// The blocks must follow each other in date order and without a gap. WorkOrdersSql takes the tasks
// whose Wat_NWartDatum equals the day and then moves that date on, so tasks due on a skipped day
// would never be met again. A yearly task first due on day -3600 gets ten orders, the last on day
// -315, and is left with day 50 as its next date, beyond the span.
void ScaleGenerator::workOrders()
{
    for (int first = FirstDay; first <= LastDay; first += DaysPerChunk) {
        // Both bounds belong to the block, hence the - 1: the first block ends at -3286 and the
        // second starts at -3285. The last one starts at 0 and is cut from 364 to 21.
        const int last = std::min(first + DaysPerChunk - 1, LastDay);
        // Dates and status follow from the order's age and a salt made of the task id and the day
        // of the year. With salt 3109 an order at least 21 days old is done 3109 mod 12 - 3 = -2
        // days from its due day, at 420 + 4 * 90 minutes, which is 13:00; yesterday is the latest
        // day it can get. A younger one has 3109 mod 4 = 1 and so status 2, and if overdue it is
        // put on today at 10:00, as 777 mod 21 is 0.
        m_db.transaction([&](Tx &tx) { tx.exec(WorkOrdersSql, {m_firstTask, first, last}); });
    }
    // Reported once after the last block, not for each year. At about 17 orders per task, factor 1
    // comes to some 530,000.
    report("Wartungen", "WalDaten");
    // An order has at most one such row: the block takes the first part its task plans, at the
    // article's Art_PreisEinheit or 0 where that is null, and adds no row when there is no part.
    report("Ersatzteile", "ErsDaten");
}

// Works on the generated items with Agr_ZTyId above 0, which are the components whose id is a
// multiple of 10. Each gets 120 rows in ZwaDaten, from 120 months ago to one month ago, and one of
// today in ZwnDaten. The increase is 300 plus a remainder that stays above -300, so the counter
// rises with each reading.
void ScaleGenerator::readings()
{
    // Item 1000 starts at 1000 + 1000 = 2000. For m = -120 the remainder of 7000 - 1560 by 300 is
    // 40, so the oldest reading is 2340 with an increase of 340. Today's increase is 300 + 7000
    // mod 300 = 400.
    m_db.transaction([&](Tx &tx) { tx.exec(ReadingsSql, {m_firstItem}); });
    // Covers the past readings only; the current ones in ZwnDaten are not part of this figure.
    report("Zählerstände", "ZwaDaten");
}

// Builds the groups and the articles in one block. The top groups get -1 as their parent, and the
// articles hang on the second level alone.
void ScaleGenerator::articles()
{
    // Taken before the block draws any ids. articleUse() does more than compare with it: it adds a
    // remainder to this id to reach an article, which works only while the generated ids follow
    // each other without gaps.
    m_firstArticle = m_db.value("select gen_id(GEN_ART_ID, 0) + 1 from rdb$database").toInt();
    // The block divides by its 200 groups in whole numbers, so the count is rounded down to a
    // multiple of 200: factor 0.01 asks for 500 and gets 2 per group, 400 in all. The lower limit
    // of 200 stands for one article in each group.
    const int articles = std::max(200, qRound(ArticlesPerFactor * m_factor));
    // Article 1234 gets a type, as it is no multiple of 5, and a company, as it is no multiple of
    // 10. Its pack holds 1 + 1234 mod 10 = 5 pieces at 5 + 1234 mod 500 + 0.25 = 239.25, so
    // Art_PreisEinheit is 47.85.
    m_db.transaction([&](Tx &tx) { tx.exec(ArticlesSql, {articles}); });
    report("Artikel", "ArtDaten");
}

// Links items and tasks to the new articles by arithmetic on their ids. With articles 1001 to
// 1200, item 40 lists 1001 + 280 mod 200 = 1081 and 1001 + 521 mod 200 = 1122, and being a
// multiple of 20 it is itself article 1001 + 120 = 1121. The + 1 in the second formula keeps the
// two listed articles apart: the products differ by 6 * id + 1, which is odd, while the number of
// articles is a multiple of 200.
void ScaleGenerator::articleUse()
{
    // Needs the first ids of three earlier steps at once, in the order of the block's parameters.
    // One transaction holds the parts lists, the items' own articles and the tasks' parts
    // together.
    m_db.transaction([&](Tx &tx) { tx.exec(ArticleUseSql, {m_firstArticle, m_firstItem, m_firstTask}); });
    // Installations get their two positions as well as components, because the block selects by
    // Atp_Ebene 0 and not by depth.
    report("Stücklistenpositionen", "ArlDaten");
    // The difference goes back to the start of run(), so it also holds the rows tasks() made for
    // two tasks in five. This step serves only tasks without a part, which brings each generated
    // task to exactly one.
    report("Wartungsersatzteile", "WerDaten");
}

// Fills the store up to its target from articles that have no stock item yet. Article 12 is a
// multiple of 3 and so lies at two locations: 26 pieces come in at the first, 27 at the second
// with 1 withdrawn, which makes 52 in LagDaten. Its minimum stock is 12 mod 4 * 5 = 0.
void ScaleGenerator::stock()
{
    // The type is spelled out because qRound returns an int and std::max needs both sides alike.
    // The lower limit of 100 stays within the 200 articles that articles() makes at least, so the
    // block does not run out of articles.
    const qint64 wanted = std::max<qint64>(100, qRound(StockItemsPerFactor * m_factor));
    // The items already there count towards the target: a site with 60 of them gets 19,940 new
    // ones at factor 1.
    const qint64 items = wanted - count("LagDaten");
    // A site that already has enough items is left unchanged. The test also keeps a negative
    // number away from the block, where it would be the limit of a ROWS clause.
    if (items > 0)
        m_db.transaction([&](Tx &tx) { tx.exec(StockSql, {int(items), m_firstArticle}); });
    // Reported even when nothing was added, in which case the figure is 0.
    report("Lagerartikel", "LagDaten");
    // The line before gives only the new items, while the target is meant for the site as a whole;
    // hence this second figure with the full count.
    if (m_progress)
        m_progress("Lagerartikel insgesamt", count("LagDaten"));
}

// Counts on the connection itself, outside the steps' transactions, so it is called before a
// step's block or after it has ended.
qint64 ScaleGenerator::count(const QString &table) const
{
    // A table name cannot be bound as a parameter, so it becomes part of the statement's text. The
    // callers in this class pass fixed names.
    return m_db.value("select count(*) from " + table).toLongLong();
}

// Tells the callback how many rows a table has gained since the start of run(), not since the
// previous step. A table filled by two steps therefore shows the sum of both.
void ScaleGenerator::report(const QString &step, const QString &table)
{
    // The count lies inside the test, so without a callback the large tables are not counted again
    // after each step.
    if (m_progress)
        m_progress(step, count(table) - m_before.value(table));
}
