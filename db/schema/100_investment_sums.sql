-- The purchase prices of the items per cost centre, service life and year of commissioning,
-- kept by the database as the items change (see KeptSums.h), so that the multi-year plan per
-- cost centre finds when each centre buys again from a few groups instead of from every item:
-- an item is bought in its commissioning year and again after every whole service life, which
-- depends on the year and the life alone. Ksv_KstId is the item's Agr_KstId as it stands,
-- Ksv_Tag the first day of the commissioning year, Ksv_Schritt the whole years between two
-- purchases: 100 for a life below one year (bought once), at most 1000.
--
-- An item counts while its price is above 0 and it has a commissioning date. The triggers
-- only ever add rows, minus what an item counted before and plus what it counts now;
-- Ksv_Falten marks the rows of a fold.
create table KsvDaten (
  KSV_KSTID     integer,
  KSV_SCHRITT   integer not null,
  KSV_TAG       date not null,
  KSV_PREIS     double precision not null,
  KSV_FALTEN    integer
);
create index IDX_KSV_TAG_KSTID on KsvDaten (Ksv_Tag, Ksv_KstId);

set term ^ ;

create or alter trigger AgrDaten_Ksv_AIUD for AgrDaten
active after insert or update or delete position 4
as
  declare variable tag date;
begin
  if (updating
      and new.Agr_KstId is not distinct from old.Agr_KstId
      and cast(new.Agr_IbsDatum as date) is not distinct from cast(old.Agr_IbsDatum as date)
      and new.Agr_LDauer is not distinct from old.Agr_LDauer
      and new.Agr_Preis is not distinct from old.Agr_Preis) then
    exit;
  if (not inserting and old.Agr_Preis > 0 and old.Agr_Preis <= 9999999999999.99 and old.Agr_IbsDatum is not null) then
  begin
    tag = cast(old.Agr_IbsDatum as date);
    insert into KsvDaten (Ksv_KstId, Ksv_Schritt, Ksv_Tag, Ksv_Preis)
    values (old.Agr_KstId,
            case when coalesce(case when old.Agr_LDauer between 0 and 9999999999999.99 then old.Agr_LDauer end, 0) < 1 then 100
                 when old.Agr_LDauer > 1000 then 1000
                 else trunc(old.Agr_LDauer) end,
            dateadd(-extract(yearday from :tag) day to :tag), -old.Agr_Preis);
  end
  if (not deleting and new.Agr_Preis > 0 and new.Agr_Preis <= 9999999999999.99 and new.Agr_IbsDatum is not null) then
  begin
    tag = cast(new.Agr_IbsDatum as date);
    insert into KsvDaten (Ksv_KstId, Ksv_Schritt, Ksv_Tag, Ksv_Preis)
    values (new.Agr_KstId,
            case when coalesce(case when new.Agr_LDauer between 0 and 9999999999999.99 then new.Agr_LDauer end, 0) < 1 then 100
                 when new.Agr_LDauer > 1000 then 1000
                 else trunc(new.Agr_LDauer) end,
            dateadd(-extract(yearday from :tag) day to :tag), new.Agr_Preis);
  end
end^

set term ; ^

-- Each item's share of the kept sums above, by the trigger's rules.
create view KsvAnteile (Ksv_KstId, Ksv_Schritt, Ksv_Tag, Ksv_Preis) as
select Agr_KstId,
       case when coalesce(case when Agr_LDauer between 0 and 9999999999999.99 then Agr_LDauer end, 0) < 1 then 100
                 when Agr_LDauer > 1000 then 1000
                 else trunc(Agr_LDauer) end,
       dateadd(-extract(yearday from cast(Agr_IbsDatum as date)) day to cast(Agr_IbsDatum as date)), Agr_Preis
  from AgrDaten
 where Agr_Preis > 0 and Agr_Preis <= 9999999999999.99 and Agr_IbsDatum is not null;
