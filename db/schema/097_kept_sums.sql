-- The amounts of the done work orders per cost centre and day, kept by the database as the
-- orders and items change, so that a period's costs per cost centre are read from a few
-- rows per centre and day instead of from every order of the period. Ksk_KstId is the
-- item's Agr_KstId as it stands (a centre deleted since counts where the reader puts it),
-- Ksk_Tag the day of Wal_IstDatum. The rows are deltas: the triggers only ever add rows
-- (minus what a row counted before, plus what it counts now), so that two workstations
-- finishing orders of one centre on one day never meet on one row. Their sum per centre is
-- the centre's sum; folding replaces a centre's and day's rows by one, and Ksk_Falten marks
-- the rows a fold takes while it runs.
--
-- Equal to their rows whatever several workstations do at once: a trigger that counts an
-- amount under a key it reads from another row, and a trigger that moves amounts when such a
-- key changes, take the row where the two meet with a lock (select ... with lock) before they
-- read it. Of two transactions that meet there the second waits for the first and, once that
-- one commits, fails with an update conflict; the program's retry runs it again, and now it
-- reads what the first one wrote. Without it each would count by the other's old rows, which
-- read committed shows them.
--
-- Every such lock follows the program's one lock order (Db.h), so that two transactions
-- never wait for each other: the key's row (an item, an article) comes before the rows of
-- its amounts (tasks, planned parts, orders, parts). The key's trigger, after its own row,
-- locks the rows of the amounts it moves; an amount new to its key (inserted, or moved to
-- another key's row) locks the key's row in a trigger before its own row is written, and so
-- does a planned part always, whose price is moved on its task's row.
--
-- The kept-sum scripts create or alter their triggers: `vexa-db upgrade` runs a script again
-- on a database that lacks its tables, and a trigger of it that reads no kept table may be
-- there all the same.
--
-- An amount past its column's range (ValueRanges: hours, costs and prices 0 to
-- 9999999999999.99, purchase prices and spare-part quantities either way, intervals up to
-- 36500 days), which only an outside program can store, counts as none here as everywhere the
-- program takes a stored value over. The views *Anteile give each row's share by the same
-- rule: the kept sums equal their sums, which is what vexa-db check compares.
create table KskDaten (
  KSK_KSTID     integer,
  KSK_TAG       date not null,
  KSK_MATERIAL  double precision not null,
  KSK_DIENST    double precision not null,
  KSK_INTERN    double precision not null,
  KSK_FALTEN    integer
);
create index IDX_KSK_TAG_KSTID on KskDaten (Ksk_Tag, Ksk_KstId);

-- The purchase prices of the items per cost centre and day of commissioning, kept the same
-- way: an item with a price above zero counts with its Agr_KstId and the day of its
-- Agr_IbsDatum (null for items without one). Ksi_Falten marks the rows of a fold.
create table KsiDaten (
  KSI_KSTID     integer,
  KSI_TAG       date,
  KSI_PREIS     double precision not null,
  KSI_FALTEN    integer
);
create index IDX_KSI_TAG_KSTID on KsiDaten (Ksi_Tag, Ksi_KstId);

set term ^ ;

-- A done order (status 4 with an execution date) of an existing item counts for the item's
-- centre. Orders that are not done, before and after, cost one comparison: generation
-- inserts open orders by the thousand.
create or alter trigger WalDaten_Ksk_AIUD for WalDaten
active after insert or update or delete position 1
as
begin
  if (old.Wal_Status is distinct from 4 and new.Wal_Status is distinct from 4) then
    exit;
  if (updating
      and new.Wal_Status is not distinct from old.Wal_Status
      and new.Wal_AgrId is not distinct from old.Wal_AgrId
      and cast(new.Wal_IstDatum as date) is not distinct from cast(old.Wal_IstDatum as date)
      and new.Wal_FbErsKosten is not distinct from old.Wal_FbErsKosten
      and new.Wal_FbSonKosten is not distinct from old.Wal_FbSonKosten
      and new.Wal_FbExtKosten is not distinct from old.Wal_FbExtKosten
      and new.Wal_FbIntKosten is not distinct from old.Wal_FbIntKosten) then
    exit;
  if (old.Wal_Status = 4 and old.Wal_IstDatum is not null) then
    insert into KskDaten (Ksk_KstId, Ksk_Tag, Ksk_Material, Ksk_Dienst, Ksk_Intern)
    select a.Agr_KstId, cast(old.Wal_IstDatum as date),
           -(coalesce(case when old.Wal_FbErsKosten between 0 and 9999999999999.99 then old.Wal_FbErsKosten end, 0)
             + coalesce(case when old.Wal_FbSonKosten between 0 and 9999999999999.99 then old.Wal_FbSonKosten end, 0)),
           -coalesce(case when old.Wal_FbExtKosten between 0 and 9999999999999.99 then old.Wal_FbExtKosten end, 0),
           -coalesce(case when old.Wal_FbIntKosten between 0 and 9999999999999.99 then old.Wal_FbIntKosten end, 0)
      from AgrDaten a where a.Agr_Id = old.Wal_AgrId;
  if (new.Wal_Status = 4 and new.Wal_IstDatum is not null) then
    insert into KskDaten (Ksk_KstId, Ksk_Tag, Ksk_Material, Ksk_Dienst, Ksk_Intern)
    select a.Agr_KstId, cast(new.Wal_IstDatum as date),
           coalesce(case when new.Wal_FbErsKosten between 0 and 9999999999999.99 then new.Wal_FbErsKosten end, 0)
             + coalesce(case when new.Wal_FbSonKosten between 0 and 9999999999999.99 then new.Wal_FbSonKosten end, 0),
           coalesce(case when new.Wal_FbExtKosten between 0 and 9999999999999.99 then new.Wal_FbExtKosten end, 0),
           coalesce(case when new.Wal_FbIntKosten between 0 and 9999999999999.99 then new.Wal_FbIntKosten end, 0)
      from AgrDaten a where a.Agr_Id = new.Wal_AgrId;
end^

-- The item's trigger cannot meet a done order new to the item (its row is not committed to
-- the item yet): the order meets the item on the item's row, before the order's own row.
create or alter trigger WalDaten_Ksk_BIU for WalDaten
active before insert or update position 1
as
  declare variable agrId integer;
begin
  if (new.Wal_Status = 4 and new.Wal_IstDatum is not null
      and (inserting or new.Wal_AgrId is distinct from old.Wal_AgrId)) then
    select Agr_Id from AgrDaten where Agr_Id = new.Wal_AgrId with lock into :agrId;
end^

-- An item that changes its centre takes its done orders along; a deleted item's orders count
-- nowhere, and an item added with orders already pointing at its id takes them. The item's
-- orders, done or being done, are locked first: an order done meanwhile elsewhere waits for
-- the change, or the change for it. The tasks' trigger (AgrDaten_Ksp_AIUD) runs first and
-- locks the item's tasks, which come before its orders in the lock order.
create or alter trigger AgrDaten_Ksk_AIUD for AgrDaten
active after insert or update or delete position 1
as
  declare variable walId integer;
begin
  if (updating and new.Agr_Id = old.Agr_Id and new.Agr_KstId is not distinct from old.Agr_KstId) then
    exit;
  if (not inserting) then
  begin
    for select Wal_Id from WalDaten where Wal_AgrId = old.Agr_Id order by Wal_Id with lock into :walId do
    begin
    end
    insert into KskDaten (Ksk_KstId, Ksk_Tag, Ksk_Material, Ksk_Dienst, Ksk_Intern)
    select old.Agr_KstId, cast(w.Wal_IstDatum as date),
           -sum(coalesce(case when w.Wal_FbErsKosten between 0 and 9999999999999.99 then w.Wal_FbErsKosten end, 0)
                + coalesce(case when w.Wal_FbSonKosten between 0 and 9999999999999.99 then w.Wal_FbSonKosten end, 0)),
           -sum(coalesce(case when w.Wal_FbExtKosten between 0 and 9999999999999.99 then w.Wal_FbExtKosten end, 0)),
           -sum(coalesce(case when w.Wal_FbIntKosten between 0 and 9999999999999.99 then w.Wal_FbIntKosten end, 0))
      from WalDaten w
     where w.Wal_AgrId = old.Agr_Id and w.Wal_Status = 4 and w.Wal_IstDatum is not null
     group by cast(w.Wal_IstDatum as date);
  end
  if (not deleting) then
    insert into KskDaten (Ksk_KstId, Ksk_Tag, Ksk_Material, Ksk_Dienst, Ksk_Intern)
    select new.Agr_KstId, cast(w.Wal_IstDatum as date),
           sum(coalesce(case when w.Wal_FbErsKosten between 0 and 9999999999999.99 then w.Wal_FbErsKosten end, 0)
                + coalesce(case when w.Wal_FbSonKosten between 0 and 9999999999999.99 then w.Wal_FbSonKosten end, 0)),
           sum(coalesce(case when w.Wal_FbExtKosten between 0 and 9999999999999.99 then w.Wal_FbExtKosten end, 0)),
           sum(coalesce(case when w.Wal_FbIntKosten between 0 and 9999999999999.99 then w.Wal_FbIntKosten end, 0))
      from WalDaten w
     where w.Wal_AgrId = new.Agr_Id and w.Wal_Status = 4 and w.Wal_IstDatum is not null
     group by cast(w.Wal_IstDatum as date);
end^

-- An item counts with its price for its centre on its commissioning day.
create or alter trigger AgrDaten_Ksi_AIUD for AgrDaten
active after insert or update or delete position 2
as
begin
  if (updating
      and new.Agr_KstId is not distinct from old.Agr_KstId
      and cast(new.Agr_IbsDatum as date) is not distinct from cast(old.Agr_IbsDatum as date)
      and new.Agr_Preis is not distinct from old.Agr_Preis) then
    exit;
  if (old.Agr_Preis > 0 and old.Agr_Preis <= 9999999999999.99) then
    insert into KsiDaten (Ksi_KstId, Ksi_Tag, Ksi_Preis)
    values (old.Agr_KstId, cast(old.Agr_IbsDatum as date), -old.Agr_Preis);
  if (new.Agr_Preis > 0 and new.Agr_Preis <= 9999999999999.99) then
    insert into KsiDaten (Ksi_KstId, Ksi_Tag, Ksi_Preis)
    values (new.Agr_KstId, cast(new.Agr_IbsDatum as date), new.Agr_Preis);
end^

set term ; ^

-- Each row's share of the kept sums above, by the triggers' rules.
create view KskAnteile (Ksk_KstId, Ksk_Tag, Ksk_Material, Ksk_Dienst, Ksk_Intern) as
select a.Agr_KstId, cast(w.Wal_IstDatum as date),
       coalesce(case when w.Wal_FbErsKosten between 0 and 9999999999999.99 then w.Wal_FbErsKosten end, 0)
         + coalesce(case when w.Wal_FbSonKosten between 0 and 9999999999999.99 then w.Wal_FbSonKosten end, 0),
       coalesce(case when w.Wal_FbExtKosten between 0 and 9999999999999.99 then w.Wal_FbExtKosten end, 0),
       coalesce(case when w.Wal_FbIntKosten between 0 and 9999999999999.99 then w.Wal_FbIntKosten end, 0)
  from WalDaten w join AgrDaten a on a.Agr_Id = w.Wal_AgrId
 where w.Wal_Status = 4 and w.Wal_IstDatum is not null;

create view KsiAnteile (Ksi_KstId, Ksi_Tag, Ksi_Preis) as
select Agr_KstId, cast(Agr_IbsDatum as date), Agr_Preis
  from AgrDaten
 where Agr_Preis > 0 and Agr_Preis <= 9999999999999.99;
