-- Read-only views. The program selects from them with its own where and order clauses.
-- Joins to parent rows are outer joins: a row whose reference is empty or points to a
-- deleted row still appears, with the joined columns empty.

-- Work orders of one status with their equipment item.
create view WALOFFEN as
select w.*, a.Agr_GrpId, a.Agr_Bezeichnung, a.Agr_BenAdr
  from WalDaten w
  left join AgrDaten a on a.Agr_Id = w.Wal_AgrId
 where w.Wal_Status = 1;

create view WalGeplant as
select w.*, a.Agr_GrpId, a.Agr_Bezeichnung, a.Agr_BenAdr
  from WalDaten w
  left join AgrDaten a on a.Agr_Id = w.Wal_AgrId
 where w.Wal_Status = 2;

create view WalGedruckt as
select w.*, a.Agr_GrpId, a.Agr_Bezeichnung, a.Agr_BenAdr
  from WalDaten w
  left join AgrDaten a on a.Agr_Id = w.Wal_AgrId
 where w.Wal_Status = 3;

create view WalErledigt as
select w.*, a.Agr_GrpId, a.Agr_Bezeichnung, a.Agr_BenAdr
  from WalDaten w
  left join AgrDaten a on a.Agr_Id = w.Wal_AgrId
 where w.Wal_Status = 4;

-- Every work order with what its lists and checklists print. The department is the
-- responsible department of the equipment item, as everywhere in the work-order lists.
-- The counter is the item's current reading; should an outside collector ever leave two
-- current rows for one item, the newer one counts, so each order stays one row.
create view WALGESAMT as
select w.*,
       a.Agr_Bezeichnung, a.Agr_BenAdr, a.Agr_GrpId, a.Agr_ZEinheit,
       l.Lbn_Bezeichnung,
       t.Wat_Nummer, t.Wat_IntvTyp, t.Wat_IntvStd, t.Wat_IntvZeit,
       e.Zei_Bezeichnung,
       p.Wpr_Bezeichnung,
       z.Zwn_Zaehler, z.Zwn_Datum,
       k.Kon_Firma,
       m.Mab_Name, m.Mab_PerNr,
       g.Grp_Id, g.Grp_Name
  from WalDaten w
  left join AgrDaten a on a.Agr_Id = w.Wal_AgrId
  left join LbnDaten l on l.Lbn_Id = w.Wal_AgrId
  left join WatDaten t on t.Wat_Id = w.Wal_WatId
  left join ZeiDaten e on e.Zei_Id = a.Agr_ZEinheit
  left join WprDaten p on p.Wpr_Id = w.Wal_WprId
  left join ZwnDaten z on z.Zwn_Id = (select max(z2.Zwn_Id) from ZwnDaten z2
                                       where z2.Zwn_AgrId = w.Wal_AgrId)
  left join KonDaten k on k.Kon_Id = w.Wal_KonId
  left join MabDaten m on m.Mab_Id = w.Wal_MabId
  left join GrpDaten g on g.Grp_Id = a.Agr_GrpId;

-- Planner appointments of work orders that are not done yet. Found by their mark of an open
-- order, along IDX_ABS_WALOFFEN_START in the order of their start, without the appointments
-- of the site's finished orders; the order's own status is asked again on the way.
create view ABSWALOFFEN as
select s.Abs_Id, s.Abs_MabId, s.Abs_Typ, s.Abs_WalId, s.Abs_Text, s.Abs_Start, s.Abs_Ende,
       s.Abs_Titel,
       m.Mab_Name, m.Mab_PerNr,
       w.Wal_Id, w.Wal_AgrId, w.Wal_WatId, w.Wal_Status, w.Wal_Herkunft, w.Wal_Referenz,
       w.Wal_Bezeichnung, w.Wal_SollDatum, w.Wal_MaxDatum, w.Wal_WprId,
       p.Wpr_Bezeichnung
  from AbsDaten s
  join WalDaten w on w.Wal_Id = s.Abs_WalId
  left join MabDaten m on m.Mab_Id = s.Abs_MabId
  left join WprDaten p on p.Wpr_Id = w.Wal_WprId
 where s.Abs_WalOffen = 1 and w.Wal_Status < 4;

-- One row per company with its supplier evaluation (Lfb_Status empty without one).
-- A company has at most one evaluation; should there be more, the newest counts.
create view KONLFB as
select k.*, b.*
  from KonDaten k
  left join LfbDaten b on b.Lfb_Id = (select max(b2.Lfb_Id) from LfbDaten b2
                                       where b2.Lfb_KonId = k.Kon_Id);

-- One row per company and contact person; a company without contact persons gives one
-- row with empty person columns.
create view KONLFBKOP as
select k.*, p.*, b.*
  from KonDaten k
  left join KopDaten p on p.Kop_KonId = k.Kon_Id
  left join LfbDaten b on b.Lfb_Id = (select max(b2.Lfb_Id) from LfbDaten b2
                                       where b2.Lfb_KonId = k.Kon_Id);

-- Per contact person the names of its categories as one text, and the category ids as
-- "-3-7-", which the address list's category filter matches against "*-<id>-*".
-- Persons without a category have a row with both columns empty. The lists are built
-- from sorted subqueries so that names and ids come in a stable order.
create view KAT_TXT (KOPID, KATEGORIE, KATNR) as
select p.Kop_Id,
       (select list(x.Kat_Name, ', ')
          from (select distinct t.Kat_Name, t.Kat_Id
                  from KasDaten s
                  join KatDaten t on t.Kat_Id = s.Kas_KatId
                 where s.Kas_KopId = p.Kop_Id
                 order by t.Kat_Name, t.Kat_Id) x),
       (select '-' || list(x.Kat_Id, '-') || '-'
          from (select distinct t.Kat_Name, t.Kat_Id
                  from KasDaten s
                  join KatDaten t on t.Kat_Id = s.Kas_KatId
                 where s.Kas_KopId = p.Kop_Id
                 order by t.Kat_Name, t.Kat_Id) x)
  from KopDaten p;

-- Per stock item with locations: the location names as one text and the location row
-- ids, each followed by ";", both in the order of the location rows.
create view LAO_TXT (LAGID, LAGERORT, LASIDS) as
select g.Las_LagId,
       (select list(x.Lao_Bezeichnung, ', ')
          from (select coalesce(o.Lao_Bezeichnung, '') as Lao_Bezeichnung
                  from LasDaten s
                  left join LaoDaten o on o.Lao_Id = s.Las_LaoId
                 where s.Las_LagId = g.Las_LagId
                 order by s.Las_Id) x),
       (select list(x.Las_Id || ';', '')
          from (select s.Las_Id
                  from LasDaten s
                 where s.Las_LagId = g.Las_LagId
                 order by s.Las_Id) x)
  from (select distinct Las_LagId from LasDaten where Las_LagId is not null) g;

-- Stock items with their article and the article's type.
create view LAGARTATP as
select g.*, a.*, t.*
  from LagDaten g
  left join ArtDaten a on a.Art_Id = g.Lag_ArtId
  left join AtpDaten t on t.Atp_Id = a.Art_AtpId;

-- Per article the quantity reserved by work-order spare parts and still waiting for
-- stock. Here, as in every sum of the program, a quantity past its column's range (only an
-- outside program stores one) counts as none.
create view ERS_RES (EARTID, RESERVIERT) as
select Ers_ArtId, sum(case when Ers_Reserviert <= 9999999999999.99 then Ers_Reserviert end)
  from ErsDaten
 where Ers_Reserviert > 0
 group by Ers_ArtId;

-- Per article the quantity on order and not yet delivered. Counts the lines of every
-- order that is not marked delivered, also orders still being put together, so that
-- the stock overview does not ask for a second order of the same parts. A line delivered
-- in full or beyond adds nothing.
create view BST_OFF (BARTID, BESTELLT) as
select t.Bat_ArtId,
       sum(case when t.Bat_Anzahl between 0 and 9999999999999.99 then t.Bat_Anzahl end
           - coalesce(case when t.Bat_Geliefert between 0 and 9999999999999.99 then t.Bat_Geliefert end, 0))
  from BatDaten t
  join BstDaten b on b.Bst_Id = t.Bat_BstId
 where t.Bat_ArtId > 0
   and coalesce(b.Bst_Status, 0) < 3
   and t.Bat_Anzahl > coalesce(t.Bat_Geliefert, 0)
 group by t.Bat_ArtId;

-- Companies referred to by equipment, articles, orders, tasks or work orders.
create view KON_DEL_SEL (KONID) as
select Agr_KonId from AgrDaten where Agr_KonId > 0
union
select Art_KonId from ArtDaten where Art_KonId > 0
union
select Bst_KonId from BstDaten where Bst_KonId > 0
union
select Wat_KonId from WatDaten where Wat_KonId > 0
union
select Wal_KonId from WalDaten where Wal_KonId > 0;
