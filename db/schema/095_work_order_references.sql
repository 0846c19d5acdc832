-- The last work-order reference number drawn per year (Wal_Referenz "2026-0042" has
-- number 42). Drawing a number locks the year's row until the drawing transaction ends,
-- so two workstations never draw the same one; the unique index on Wal_Referenz guards
-- the stored references themselves.
create table WrfDaten (
  Wrf_Jahr      integer not null,
  Wrf_Nummer    integer not null,
  constraint PK_WRFDATEN primary key (Wrf_Jahr)
);
