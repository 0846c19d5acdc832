-- The amounts of the time-based tasks per item's cost centre, interval, hourly rate and next
-- due day, kept by the database as the tasks, their parts, the articles' prices and the items
-- change (see KeptSums.h). The tasks fall into few such groups however many there are, and
-- the forecast of a group is that of one task with the group's amounts: its due points
-- depend on the next due day and the interval alone. Ksp_KstId is the item's Agr_KstId as it
-- stands; the rate is looked up by the reader, so a changed rate needs no row here.
--
-- A task counts while it is due by the calendar (Wat_IntvTyp 2 or 3) with an interval of a
-- day or more and a next due date: its planned hours when above 0 (Ksp_Stunden), its external
-- costs (Ksp_Extern) and its planned parts at their articles' current unit prices
-- (Ksp_Teile). A task of no item counts nowhere. The triggers only ever add rows, minus what
-- a task counted before and plus what it counts now; Ksp_Falten marks the rows of a fold.
create table KspDaten (
  KSP_KSTID     integer,
  KSP_INTVZEIT  integer not null,
  KSP_STSID     integer,
  KSP_TAG       date not null,
  KSP_STUNDEN   double precision not null,
  KSP_EXTERN    double precision not null,
  KSP_TEILE     double precision not null,
  KSP_FALTEN    integer
);
create index IDX_KSP_TAG_KSTID on KspDaten (Ksp_Tag, Ksp_KstId);

set term ^ ;

-- A task meets the item's change of centre on its own row, which that change locks, and the
-- changes of its planned parts and their prices likewise; only a task new to its item locks
-- the item, before its own row (WatDaten_Ksp_BIU), as the lock order has it. A task that
-- keeps its item reads the item and its parts once for both rows: generation moves the due
-- days of tasks by the thousand.
create or alter trigger WatDaten_Ksp_AIUD for WatDaten
active after insert or update or delete position 1
as
  declare variable vorher smallint = 0;
  declare variable nachher smallint = 0;
  declare variable gefunden smallint = 0;
  declare variable kstId integer;
  declare variable teile double precision;
begin
  if (not inserting and old.Wat_IntvTyp in (2, 3) and old.Wat_IntvZeit between 1 and 36500 and old.Wat_NWartDatum is not null) then
    vorher = 1;
  if (not deleting and new.Wat_IntvTyp in (2, 3) and new.Wat_IntvZeit between 1 and 36500 and new.Wat_NWartDatum is not null) then
    nachher = 1;
  if (vorher = 0 and nachher = 0) then
    exit;
  if (vorher = 1 and nachher = 1
      and new.Wat_Id = old.Wat_Id
      and new.Wat_AgrId is not distinct from old.Wat_AgrId
      and new.Wat_IntvZeit = old.Wat_IntvZeit
      and new.Wat_StsId is not distinct from old.Wat_StsId
      and cast(new.Wat_NWartDatum as date) = cast(old.Wat_NWartDatum as date)
      and new.Wat_IntStd is not distinct from old.Wat_IntStd
      and new.Wat_ExtKosten is not distinct from old.Wat_ExtKosten) then
    exit;
  if (vorher = 1) then
  begin
    select Agr_KstId, 1 from AgrDaten where Agr_Id = old.Wat_AgrId into :kstId, :gefunden;
    select coalesce(sum(case when r.Wer_Anzahl between 0 and 9999999999999.99 then r.Wer_Anzahl end
                        * case when p.Art_PreisEinheit between 0 and 9999999999999.99 then p.Art_PreisEinheit end), 0)
        from WerDaten r join ArtDaten p on p.Art_Id = r.Wer_ArtId where r.Wer_WatId = old.Wat_Id
        into :teile;
    if (gefunden = 1) then
      insert into KspDaten (Ksp_KstId, Ksp_IntvZeit, Ksp_StsId, Ksp_Tag, Ksp_Stunden, Ksp_Extern, Ksp_Teile)
      values (:kstId, old.Wat_IntvZeit, old.Wat_StsId, cast(old.Wat_NWartDatum as date),
              -(case when old.Wat_IntStd > 0 and old.Wat_IntStd <= 9999999999999.99 then old.Wat_IntStd else 0 end),
              -coalesce(case when old.Wat_ExtKosten between 0 and 9999999999999.99 then old.Wat_ExtKosten end, 0), -:teile);
  end
  if (nachher = 1) then
  begin
    if (new.Wat_AgrId is distinct from old.Wat_AgrId) then
    begin
      gefunden = 0;
      select Agr_KstId, 1 from AgrDaten where Agr_Id = new.Wat_AgrId into :kstId, :gefunden;
    end
    if (vorher = 0 or new.Wat_Id <> old.Wat_Id) then
    begin
      if (new.Wat_AgrId is not distinct from old.Wat_AgrId) then
        select Agr_KstId, 1 from AgrDaten where Agr_Id = new.Wat_AgrId into :kstId, :gefunden;
      select coalesce(sum(case when r.Wer_Anzahl between 0 and 9999999999999.99 then r.Wer_Anzahl end
                        * case when p.Art_PreisEinheit between 0 and 9999999999999.99 then p.Art_PreisEinheit end), 0)
        from WerDaten r join ArtDaten p on p.Art_Id = r.Wer_ArtId where r.Wer_WatId = new.Wat_Id
        into :teile;
    end
    if (gefunden = 1) then
      insert into KspDaten (Ksp_KstId, Ksp_IntvZeit, Ksp_StsId, Ksp_Tag, Ksp_Stunden, Ksp_Extern, Ksp_Teile)
      values (:kstId, new.Wat_IntvZeit, new.Wat_StsId, cast(new.Wat_NWartDatum as date),
              case when new.Wat_IntStd > 0 and new.Wat_IntStd <= 9999999999999.99 then new.Wat_IntStd else 0 end,
              coalesce(case when new.Wat_ExtKosten between 0 and 9999999999999.99 then new.Wat_ExtKosten end, 0), :teile);
  end
end^

-- A planned part counts for its task at its article's price; one without article or price,
-- or with neither quantity, counts nothing. WerDaten_Ksp_BIUD has locked its article and its
-- task, where a new price, the task's next due day or the item's centre meet it.
create or alter trigger WerDaten_Ksp_AIUD for WerDaten
active after insert or update or delete position 1
as
begin
  if (updating and new.Wer_WatId is not distinct from old.Wer_WatId
      and new.Wer_ArtId is not distinct from old.Wer_ArtId
      and new.Wer_Anzahl is not distinct from old.Wer_Anzahl) then
    exit;
  if (not inserting) then
    insert into KspDaten (Ksp_KstId, Ksp_IntvZeit, Ksp_StsId, Ksp_Tag, Ksp_Stunden, Ksp_Extern, Ksp_Teile)
    select a.Agr_KstId, t.Wat_IntvZeit, t.Wat_StsId, cast(t.Wat_NWartDatum as date), 0, 0,
           -(case when old.Wer_Anzahl between 0 and 9999999999999.99 then old.Wer_Anzahl end * case when p.Art_PreisEinheit between 0 and 9999999999999.99 then p.Art_PreisEinheit end)
      from WatDaten t join AgrDaten a on a.Agr_Id = t.Wat_AgrId join ArtDaten p on p.Art_Id = old.Wer_ArtId
     where t.Wat_Id = old.Wer_WatId and t.Wat_IntvTyp in (2, 3) and t.Wat_IntvZeit between 1 and 36500 and t.Wat_NWartDatum is not null
       and case when old.Wer_Anzahl between 0 and 9999999999999.99 then old.Wer_Anzahl end * case when p.Art_PreisEinheit between 0 and 9999999999999.99 then p.Art_PreisEinheit end <> 0;
  if (not deleting) then
    insert into KspDaten (Ksp_KstId, Ksp_IntvZeit, Ksp_StsId, Ksp_Tag, Ksp_Stunden, Ksp_Extern, Ksp_Teile)
    select a.Agr_KstId, t.Wat_IntvZeit, t.Wat_StsId, cast(t.Wat_NWartDatum as date), 0, 0,
           (case when new.Wer_Anzahl between 0 and 9999999999999.99 then new.Wer_Anzahl end * case when p.Art_PreisEinheit between 0 and 9999999999999.99 then p.Art_PreisEinheit end)
      from WatDaten t join AgrDaten a on a.Agr_Id = t.Wat_AgrId join ArtDaten p on p.Art_Id = new.Wer_ArtId
     where t.Wat_Id = new.Wer_WatId and t.Wat_IntvTyp in (2, 3) and t.Wat_IntvZeit between 1 and 36500 and t.Wat_NWartDatum is not null
       and case when new.Wer_Anzahl between 0 and 9999999999999.99 then new.Wer_Anzahl end * case when p.Art_PreisEinheit between 0 and 9999999999999.99 then p.Art_PreisEinheit end <> 0;
end^

-- The locks of a planned part, taken before its own row is written: its articles, then its
-- tasks, each by ascending id, as the lock order has it.
create or alter trigger WerDaten_Ksp_BIUD for WerDaten
active before insert or update or delete position 1
as
  declare variable id integer;
begin
  if (updating and new.Wer_WatId is not distinct from old.Wer_WatId
      and new.Wer_ArtId is not distinct from old.Wer_ArtId
      and new.Wer_Anzahl is not distinct from old.Wer_Anzahl) then
    exit;
  for select Art_Id from ArtDaten where Art_Id = old.Wer_ArtId or Art_Id = new.Wer_ArtId
      order by Art_Id with lock into :id do
  begin
  end
  for select Wat_Id from WatDaten where Wat_Id = old.Wer_WatId or Wat_Id = new.Wer_WatId
      order by Wat_Id with lock into :id do
  begin
  end
end^

-- The lock of a task new to its item, taken before the task's own row is written.
create or alter trigger WatDaten_Ksp_BIU for WatDaten
active before insert or update position 1
as
  declare variable agrId integer;
begin
  if (new.Wat_IntvTyp in (2, 3) and new.Wat_IntvZeit between 1 and 36500 and new.Wat_NWartDatum is not null
      and (inserting or new.Wat_AgrId is distinct from old.Wat_AgrId)) then
    select Agr_Id from AgrDaten where Agr_Id = new.Wat_AgrId with lock into :agrId;
end^

-- An article's new price reprices the planned parts of it; a deleted article's parts count
-- nothing, and an article added for parts already naming its id prices them. The tasks of
-- its parts are locked first, where a task's new due day meets the price; this trigger runs
-- before the one of the supplier (ArtDaten_Lieferung_AIUD), whose parts come after the tasks
-- in the lock order.
create or alter trigger ArtDaten_Ksp_AIUD for ArtDaten
active after insert or update or delete position 0
as
  declare variable watId integer;
begin
  if (updating and new.Art_Id = old.Art_Id and new.Art_PreisEinheit is not distinct from old.Art_PreisEinheit) then
    exit;
  if (not inserting) then
    for select Wer_WatId from WerDaten where Wer_ArtId = old.Art_Id order by Wer_WatId into :watId do
      select Wat_Id from WatDaten where Wat_Id = :watId with lock into :watId;
  if (not inserting and old.Art_PreisEinheit between 0 and 9999999999999.99) then
    insert into KspDaten (Ksp_KstId, Ksp_IntvZeit, Ksp_StsId, Ksp_Tag, Ksp_Stunden, Ksp_Extern, Ksp_Teile)
    select a.Agr_KstId, t.Wat_IntvZeit, t.Wat_StsId, cast(t.Wat_NWartDatum as date), 0, 0,
           -sum(case when r.Wer_Anzahl between 0 and 9999999999999.99 then r.Wer_Anzahl end * case when old.Art_PreisEinheit between 0 and 9999999999999.99 then old.Art_PreisEinheit end)
      from WerDaten r join WatDaten t on t.Wat_Id = r.Wer_WatId join AgrDaten a on a.Agr_Id = t.Wat_AgrId
     where r.Wer_ArtId = old.Art_Id and t.Wat_IntvTyp in (2, 3) and t.Wat_IntvZeit between 1 and 36500 and t.Wat_NWartDatum is not null
     group by a.Agr_KstId, t.Wat_IntvZeit, t.Wat_StsId, cast(t.Wat_NWartDatum as date)
    having sum(case when r.Wer_Anzahl between 0 and 9999999999999.99 then r.Wer_Anzahl end * case when old.Art_PreisEinheit between 0 and 9999999999999.99 then old.Art_PreisEinheit end) <> 0;
  if (not deleting and new.Art_PreisEinheit between 0 and 9999999999999.99) then
    insert into KspDaten (Ksp_KstId, Ksp_IntvZeit, Ksp_StsId, Ksp_Tag, Ksp_Stunden, Ksp_Extern, Ksp_Teile)
    select a.Agr_KstId, t.Wat_IntvZeit, t.Wat_StsId, cast(t.Wat_NWartDatum as date), 0, 0,
           sum(case when r.Wer_Anzahl between 0 and 9999999999999.99 then r.Wer_Anzahl end * case when new.Art_PreisEinheit between 0 and 9999999999999.99 then new.Art_PreisEinheit end)
      from WerDaten r join WatDaten t on t.Wat_Id = r.Wer_WatId join AgrDaten a on a.Agr_Id = t.Wat_AgrId
     where r.Wer_ArtId = new.Art_Id and t.Wat_IntvTyp in (2, 3) and t.Wat_IntvZeit between 1 and 36500 and t.Wat_NWartDatum is not null
     group by a.Agr_KstId, t.Wat_IntvZeit, t.Wat_StsId, cast(t.Wat_NWartDatum as date)
    having sum(case when r.Wer_Anzahl between 0 and 9999999999999.99 then r.Wer_Anzahl end * case when new.Art_PreisEinheit between 0 and 9999999999999.99 then new.Art_PreisEinheit end) <> 0;
end^

-- An item that changes its centre takes its tasks along; a deleted item's tasks count
-- nowhere, and an item added with tasks already naming its id takes them. The item's tasks
-- are locked first, where a task's new due day meets the change; this trigger runs before the
-- one of the orders (AgrDaten_Ksk_AIUD), which come after the tasks in the lock order.
create or alter trigger AgrDaten_Ksp_AIUD for AgrDaten
active after insert or update or delete position 0
as
  declare variable watId integer;
begin
  if (updating and new.Agr_Id = old.Agr_Id and new.Agr_KstId is not distinct from old.Agr_KstId) then
    exit;
  if (not inserting) then
  begin
    for select Wat_Id from WatDaten where Wat_AgrId = old.Agr_Id order by Wat_Id with lock into :watId do
    begin
    end
    insert into KspDaten (Ksp_KstId, Ksp_IntvZeit, Ksp_StsId, Ksp_Tag, Ksp_Stunden, Ksp_Extern, Ksp_Teile)
    select old.Agr_KstId, t.IntvZeit, t.StsId, t.Tag, -sum(t.Stunden), -sum(t.Extern), -sum(t.Teile)
      from (select w.Wat_IntvZeit, w.Wat_StsId, cast(w.Wat_NWartDatum as date),
                   case when w.Wat_IntStd > 0 and w.Wat_IntStd <= 9999999999999.99 then w.Wat_IntStd else 0 end, coalesce(case when w.Wat_ExtKosten between 0 and 9999999999999.99 then w.Wat_ExtKosten end, 0),
                   coalesce((select sum(case when r.Wer_Anzahl between 0 and 9999999999999.99 then r.Wer_Anzahl end * case when p.Art_PreisEinheit between 0 and 9999999999999.99 then p.Art_PreisEinheit end)
                                from WerDaten r join ArtDaten p on p.Art_Id = r.Wer_ArtId where r.Wer_WatId = w.Wat_Id), 0)
              from WatDaten w
             where w.Wat_AgrId = old.Agr_Id and w.Wat_IntvTyp in (2, 3) and w.Wat_IntvZeit between 1 and 36500 and w.Wat_NWartDatum is not null) t (IntvZeit, StsId, Tag, Stunden, Extern, Teile)
     group by t.IntvZeit, t.StsId, t.Tag;
  end
  if (not deleting) then
    insert into KspDaten (Ksp_KstId, Ksp_IntvZeit, Ksp_StsId, Ksp_Tag, Ksp_Stunden, Ksp_Extern, Ksp_Teile)
    select new.Agr_KstId, t.IntvZeit, t.StsId, t.Tag, sum(t.Stunden), sum(t.Extern), sum(t.Teile)
      from (select w.Wat_IntvZeit, w.Wat_StsId, cast(w.Wat_NWartDatum as date),
                   case when w.Wat_IntStd > 0 and w.Wat_IntStd <= 9999999999999.99 then w.Wat_IntStd else 0 end, coalesce(case when w.Wat_ExtKosten between 0 and 9999999999999.99 then w.Wat_ExtKosten end, 0),
                   coalesce((select sum(case when r.Wer_Anzahl between 0 and 9999999999999.99 then r.Wer_Anzahl end * case when p.Art_PreisEinheit between 0 and 9999999999999.99 then p.Art_PreisEinheit end)
                                from WerDaten r join ArtDaten p on p.Art_Id = r.Wer_ArtId where r.Wer_WatId = w.Wat_Id), 0)
              from WatDaten w
             where w.Wat_AgrId = new.Agr_Id and w.Wat_IntvTyp in (2, 3) and w.Wat_IntvZeit between 1 and 36500 and w.Wat_NWartDatum is not null) t (IntvZeit, StsId, Tag, Stunden, Extern, Teile)
     group by t.IntvZeit, t.StsId, t.Tag;
end^

set term ; ^

-- Each task's share of the kept sums above, by the triggers' rules.
create view KspAnteile (Ksp_KstId, Ksp_IntvZeit, Ksp_StsId, Ksp_Tag, Ksp_Stunden, Ksp_Extern, Ksp_Teile) as
select a.Agr_KstId, w.Wat_IntvZeit, w.Wat_StsId, cast(w.Wat_NWartDatum as date),
       case when w.Wat_IntStd > 0 and w.Wat_IntStd <= 9999999999999.99 then w.Wat_IntStd else 0 end, coalesce(case when w.Wat_ExtKosten between 0 and 9999999999999.99 then w.Wat_ExtKosten end, 0),
       coalesce((select sum(case when r.Wer_Anzahl between 0 and 9999999999999.99 then r.Wer_Anzahl end * case when p.Art_PreisEinheit between 0 and 9999999999999.99 then p.Art_PreisEinheit end)
                    from WerDaten r join ArtDaten p on p.Art_Id = r.Wer_ArtId where r.Wer_WatId = w.Wat_Id), 0)
  from WatDaten w join AgrDaten a on a.Agr_Id = w.Wat_AgrId
 where w.Wat_IntvTyp in (2, 3) and w.Wat_IntvZeit between 1 and 36500 and w.Wat_NWartDatum is not null;
