-- The supplier services' parts and external services kept once more per company and month
-- (Lse_Tag and Lsd_Tag the month's first day), so that a period of whole months is summed from
-- a row per company, price and month however many orders are done on each of its days: the
-- daily rows hold a row for nearly every company and price on every day on a large site. A
-- period's days before its first whole month and after its last are read from the daily rows
-- (see KeptSums::sums).
--
-- Each month table is the sum of its daily table by month: a trigger on the daily table adds
-- every change of it to the month (minus the old row, plus the new one), in the transaction
-- that changes the daily rows, so it stays equal to their rows exactly as long as they do. A
-- fold of the daily table only moves amounts within a key and day: it says so in its
-- transaction's context (FALTEN), and the month table takes nothing from it.
create table LseMonate (
  Lse_KonId     integer,
  Lse_Preis     double precision,
  Lse_Tag       date not null,
  Lse_Anzahl    double precision not null,
  Lse_Falten    integer
);
create index IDX_LSEMONATE_TAG_KONID on LseMonate (Lse_Tag, Lse_KonId);

create table LsdMonate (
  Lsd_KonId     integer,
  Lsd_Tag       date not null,
  Lsd_Kosten    double precision not null,
  Lsd_Falten    integer
);
create index IDX_LSDMONATE_TAG_KONID on LsdMonate (Lsd_Tag, Lsd_KonId);

set term ^ ;

create or alter trigger LseDaten_Monate_AIUD for LseDaten
active after insert or update or delete position 0
as
begin
  if (rdb$get_context('USER_TRANSACTION', 'FALTEN') is not null) then
    exit;
  if (not inserting) then
    insert into LseMonate (Lse_KonId, Lse_Preis, Lse_Tag, Lse_Anzahl)
      values (old.Lse_KonId, old.Lse_Preis, dateadd(1 - extract(day from old.Lse_Tag) day to old.Lse_Tag), -old.Lse_Anzahl);
  if (not deleting) then
    insert into LseMonate (Lse_KonId, Lse_Preis, Lse_Tag, Lse_Anzahl)
      values (new.Lse_KonId, new.Lse_Preis, dateadd(1 - extract(day from new.Lse_Tag) day to new.Lse_Tag), new.Lse_Anzahl);
end^

create or alter trigger LsdDaten_Monate_AIUD for LsdDaten
active after insert or update or delete position 0
as
begin
  if (rdb$get_context('USER_TRANSACTION', 'FALTEN') is not null) then
    exit;
  if (not inserting) then
    insert into LsdMonate (Lsd_KonId, Lsd_Tag, Lsd_Kosten)
      values (old.Lsd_KonId, dateadd(1 - extract(day from old.Lsd_Tag) day to old.Lsd_Tag), -old.Lsd_Kosten);
  if (not deleting) then
    insert into LsdMonate (Lsd_KonId, Lsd_Tag, Lsd_Kosten)
      values (new.Lsd_KonId, dateadd(1 - extract(day from new.Lsd_Tag) day to new.Lsd_Tag), new.Lsd_Kosten);
end^

set term ; ^

-- Each row's share of the month tables, by the daily tables' rules.
create view LseMonatsAnteile (Lse_KonId, Lse_Preis, Lse_Tag, Lse_Anzahl) as
select Lse_KonId, Lse_Preis, dateadd(1 - extract(day from Lse_Tag) day to Lse_Tag), Lse_Anzahl
  from LseAnteile;

create view LsdMonatsAnteile (Lsd_KonId, Lsd_Tag, Lsd_Kosten) as
select Lsd_KonId, dateadd(1 - extract(day from Lsd_Tag) day to Lsd_Tag), Lsd_Kosten
  from LsdAnteile;

-- A site made before the month tables takes its months from its daily rows.
insert into LseMonate (Lse_KonId, Lse_Preis, Lse_Tag, Lse_Anzahl)
select Lse_KonId, Lse_Preis, dateadd(1 - extract(day from Lse_Tag) day to Lse_Tag), sum(Lse_Anzahl)
  from LseDaten group by 1, 2, 3;

insert into LsdMonate (Lsd_KonId, Lsd_Tag, Lsd_Kosten)
select Lsd_KonId, dateadd(1 - extract(day from Lsd_Tag) day to Lsd_Tag), sum(Lsd_Kosten)
  from LsdDaten group by 1, 2;
