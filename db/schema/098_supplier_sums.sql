-- What each company delivered, kept per company and day as the data changes (see
-- KeptSums.h): new equipment by its commissioning day, spare parts of the company's articles
-- and its external services by the day their work order was done. The supplier services of a
-- period are summed from these rows instead of from every work order of the period.
--
-- The triggers only ever add rows: minus the old row's share, plus the new one's. A row
-- that shares nothing before and after (an open order, a part without article) adds none.
-- The *_Falten columns mark the rows a fold takes, null otherwise.

create table LsnDaten (
  Lsn_KonId     integer,
  Lsn_Tag       date not null,
  Lsn_Preis     double precision not null,
  Lsn_Falten    integer
);
create index IDX_LSN_TAG_KONID on LsnDaten (Lsn_Tag, Lsn_KonId);

-- The parts are kept per price: a period nets a company's quantities per price, and a
-- price whose quantity nets to nothing or less counts nothing.
create table LseDaten (
  Lse_KonId     integer,
  Lse_Preis     double precision,
  Lse_Tag       date not null,
  Lse_Anzahl    double precision not null,
  Lse_Falten    integer
);
create index IDX_LSE_TAG_KONID on LseDaten (Lse_Tag, Lse_KonId);

create table LsdDaten (
  Lsd_KonId     integer,
  Lsd_Tag       date not null,
  Lsd_Kosten    double precision not null,
  Lsd_Falten    integer
);
create index IDX_LSD_TAG_KONID on LsdDaten (Lsd_Tag, Lsd_KonId);

set term ^ ;

create or alter trigger AgrDaten_Lieferung_AIUD for AgrDaten
active after insert or update or delete position 1
as
begin
  if (updating and new.Agr_KonId is not distinct from old.Agr_KonId
      and new.Agr_Preis is not distinct from old.Agr_Preis
      and cast(new.Agr_IBSDatum as date) is not distinct from cast(old.Agr_IBSDatum as date)) then
    exit;
  if (not inserting and old.Agr_KonId is not null and old.Agr_IBSDatum is not null
      and old.Agr_Preis between -9999999999999.99 and 9999999999999.99) then
    insert into LsnDaten (Lsn_KonId, Lsn_Tag, Lsn_Preis)
      values (old.Agr_KonId, cast(old.Agr_IBSDatum as date), -old.Agr_Preis);
  if (not deleting and new.Agr_KonId is not null and new.Agr_IBSDatum is not null
      and new.Agr_Preis between -9999999999999.99 and 9999999999999.99) then
    insert into LsnDaten (Lsn_KonId, Lsn_Tag, Lsn_Preis)
      values (new.Agr_KonId, cast(new.Agr_IBSDatum as date), new.Agr_Preis);
end^

-- An order counts on the day it was done while it is done (status 4): its services for its
-- company, its parts for their articles' companies. An order that starts or stops counting
-- its parts locks them first, where an article changing its supplier meets it.
create or alter trigger WalDaten_Lieferung_AIUD for WalDaten
active after insert or update or delete position 1
as
  declare variable vorher smallint = 0;
  declare variable nachher smallint = 0;
  declare variable gleicherTag smallint = 0;
  declare variable ersId integer;
begin
  if (not inserting and old.Wal_Status = 4 and old.Wal_IstDatum is not null) then
    vorher = 1;
  if (not deleting and new.Wal_Status = 4 and new.Wal_IstDatum is not null) then
    nachher = 1;
  -- An order that is not done, before and after, costs two comparisons: generation inserts
  -- open orders by the thousand.
  if (vorher = 0 and nachher = 0) then
    exit;
  if (vorher = 1 and nachher = 1 and cast(new.Wal_IstDatum as date) = cast(old.Wal_IstDatum as date)) then
    gleicherTag = 1;

  if (gleicherTag = 0 or new.Wal_KonId is distinct from old.Wal_KonId
      or new.Wal_FBExtKosten is distinct from old.Wal_FBExtKosten) then
  begin
    if (vorher = 1 and old.Wal_KonId is not null and old.Wal_FBExtKosten between 0 and 9999999999999.99) then
      insert into LsdDaten (Lsd_KonId, Lsd_Tag, Lsd_Kosten)
        values (old.Wal_KonId, cast(old.Wal_IstDatum as date), -old.Wal_FBExtKosten);
    if (nachher = 1 and new.Wal_KonId is not null and new.Wal_FBExtKosten between 0 and 9999999999999.99) then
      insert into LsdDaten (Lsd_KonId, Lsd_Tag, Lsd_Kosten)
        values (new.Wal_KonId, cast(new.Wal_IstDatum as date), new.Wal_FBExtKosten);
  end

  if (gleicherTag = 0 or new.Wal_Id <> old.Wal_Id) then
  begin
    if (vorher = 1) then
    begin
      for select Ers_Id from ErsDaten where Ers_WalId = old.Wal_Id order by Ers_Id with lock into :ersId do
      begin
      end
      insert into LseDaten (Lse_KonId, Lse_Preis, Lse_Tag, Lse_Anzahl)
        select a.Art_KonId, case when e.Ers_Preis between 0 and 9999999999999.99 then e.Ers_Preis end, cast(old.Wal_IstDatum as date), -sum(e.Ers_Anzahl)
        from ErsDaten e join ArtDaten a on a.Art_Id = e.Ers_ArtId
        where e.Ers_WalId = old.Wal_Id and a.Art_KonId is not null and e.Ers_Anzahl between -9999999999999.99 and 9999999999999.99
        group by a.Art_KonId, 2;
    end
    if (nachher = 1) then
    begin
      for select Ers_Id from ErsDaten where Ers_WalId = new.Wal_Id order by Ers_Id with lock into :ersId do
      begin
      end
      insert into LseDaten (Lse_KonId, Lse_Preis, Lse_Tag, Lse_Anzahl)
        select a.Art_KonId, case when e.Ers_Preis between 0 and 9999999999999.99 then e.Ers_Preis end, cast(new.Wal_IstDatum as date), sum(e.Ers_Anzahl)
        from ErsDaten e join ArtDaten a on a.Art_Id = e.Ers_ArtId
        where e.Ers_WalId = new.Wal_Id and a.Art_KonId is not null and e.Ers_Anzahl between -9999999999999.99 and 9999999999999.99
        group by a.Art_KonId, 2;
    end
  end
end^

-- A part counts while its order is done. A part new to its order (added, or moved to it)
-- meets the order's completion on the order's row, and then, of a done order, a change of its
-- article's supplier on the article's row. It locks them before its own row is written, the
-- article first, as the lock order has it, so the trigger runs before the row: should the row
-- then be refused, the statement takes back what the trigger wrote. The article is locked
-- when the order is done as committed; should the order's completion commit between that
-- read and the order's lock, the article is locked after the order, the one lock taken out of
-- order and only in that moment. A part that stays where it is needs no lock: the completion
-- and the change of supplier lock the parts themselves. A part of an open order costs two
-- reads of the order: generation adds parts by the thousand.
create or alter trigger ErsDaten_Lieferung_BIUD for ErsDaten
active before insert or update or delete position 1
as
  declare variable status integer;
  declare variable erledigt timestamp;
  declare variable konId integer;
  declare variable artGesperrt smallint = 0;
begin
  if (updating and new.Ers_WalId is not distinct from old.Ers_WalId
      and new.Ers_ArtId is not distinct from old.Ers_ArtId
      and new.Ers_Anzahl is not distinct from old.Ers_Anzahl
      and new.Ers_Preis is not distinct from old.Ers_Preis) then
    exit;
  if (not inserting and old.Ers_Anzahl between -9999999999999.99 and 9999999999999.99) then
    insert into LseDaten (Lse_KonId, Lse_Preis, Lse_Tag, Lse_Anzahl)
      select a.Art_KonId, case when old.Ers_Preis between 0 and 9999999999999.99 then old.Ers_Preis end, cast(w.Wal_IstDatum as date), -old.Ers_Anzahl
      from WalDaten w, ArtDaten a
      where w.Wal_Id = old.Ers_WalId and w.Wal_Status = 4 and w.Wal_IstDatum is not null
        and a.Art_Id = old.Ers_ArtId and a.Art_KonId is not null;
  if (not deleting and new.Ers_Anzahl between -9999999999999.99 and 9999999999999.99) then
  begin
    select Wal_Status, Wal_IstDatum from WalDaten where Wal_Id = new.Ers_WalId into :status, :erledigt;
    if (new.Ers_WalId is distinct from old.Ers_WalId or new.Ers_ArtId is distinct from old.Ers_ArtId) then
    begin
      if (status = 4 and erledigt is not null) then
      begin
        select Art_Id from ArtDaten where Art_Id = new.Ers_ArtId with lock into :konId;
        artGesperrt = 1;
      end
      select Wal_Status, Wal_IstDatum from WalDaten where Wal_Id = new.Ers_WalId with lock into :status, :erledigt;
      if (status = 4 and erledigt is not null and artGesperrt = 0) then
        select Art_Id from ArtDaten where Art_Id = new.Ers_ArtId with lock into :konId;
    end
    konId = null;
    if (status = 4 and erledigt is not null) then
      select Art_KonId from ArtDaten where Art_Id = new.Ers_ArtId into :konId;
    if (konId is not null) then
      insert into LseDaten (Lse_KonId, Lse_Preis, Lse_Tag, Lse_Anzahl)
        values (:konId, case when new.Ers_Preis between 0 and 9999999999999.99 then new.Ers_Preis end, cast(:erledigt as date), new.Ers_Anzahl);
  end
end^

-- An article that changes its supplier takes its used parts along to the new one. It locks
-- its parts first, where a done order meets them; its planned parts' tasks, which come before
-- the parts in the lock order, are locked before by ArtDaten_Ksp_AIUD.
create or alter trigger ArtDaten_Lieferung_AIUD for ArtDaten
active after insert or update or delete position 1
as
  declare variable ersId integer;
begin
  if (updating and new.Art_Id = old.Art_Id and new.Art_KonId is not distinct from old.Art_KonId) then
    exit;
  if (not inserting) then
    for select Ers_Id from ErsDaten where Ers_ArtId = old.Art_Id order by Ers_Id with lock into :ersId do
    begin
    end
  if (not inserting and old.Art_KonId is not null) then
    insert into LseDaten (Lse_KonId, Lse_Preis, Lse_Tag, Lse_Anzahl)
      select old.Art_KonId, case when e.Ers_Preis between 0 and 9999999999999.99 then e.Ers_Preis end, cast(w.Wal_IstDatum as date), -sum(e.Ers_Anzahl)
      from ErsDaten e join WalDaten w on w.Wal_Id = e.Ers_WalId
      where e.Ers_ArtId = old.Art_Id and w.Wal_Status = 4 and w.Wal_IstDatum is not null
        and e.Ers_Anzahl between -9999999999999.99 and 9999999999999.99
      group by 2, 3;
  if (not deleting and new.Art_KonId is not null) then
    insert into LseDaten (Lse_KonId, Lse_Preis, Lse_Tag, Lse_Anzahl)
      select new.Art_KonId, case when e.Ers_Preis between 0 and 9999999999999.99 then e.Ers_Preis end, cast(w.Wal_IstDatum as date), sum(e.Ers_Anzahl)
      from ErsDaten e join WalDaten w on w.Wal_Id = e.Ers_WalId
      where e.Ers_ArtId = new.Art_Id and w.Wal_Status = 4 and w.Wal_IstDatum is not null
        and e.Ers_Anzahl between -9999999999999.99 and 9999999999999.99
      group by 2, 3;
end^

set term ; ^

-- Each row's share of the kept sums above, by the triggers' rules.
create view LsnAnteile (Lsn_KonId, Lsn_Tag, Lsn_Preis) as
select Agr_KonId, cast(Agr_IBSDatum as date), Agr_Preis
  from AgrDaten
 where Agr_KonId is not null and Agr_IBSDatum is not null and Agr_Preis between -9999999999999.99 and 9999999999999.99;

create view LseAnteile (Lse_KonId, Lse_Preis, Lse_Tag, Lse_Anzahl) as
select a.Art_KonId, case when e.Ers_Preis between 0 and 9999999999999.99 then e.Ers_Preis end, cast(w.Wal_IstDatum as date), e.Ers_Anzahl
  from ErsDaten e
  join WalDaten w on w.Wal_Id = e.Ers_WalId
  join ArtDaten a on a.Art_Id = e.Ers_ArtId
 where w.Wal_Status = 4 and w.Wal_IstDatum is not null and a.Art_KonId is not null
   and e.Ers_Anzahl between -9999999999999.99 and 9999999999999.99;

create view LsdAnteile (Lsd_KonId, Lsd_Tag, Lsd_Kosten) as
select Wal_KonId, cast(Wal_IstDatum as date), Wal_FBExtKosten
  from WalDaten
 where Wal_Status = 4 and Wal_IstDatum is not null and Wal_KonId is not null
   and Wal_FBExtKosten between 0 and 9999999999999.99;
