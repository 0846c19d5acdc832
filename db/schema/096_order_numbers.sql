-- The days on which order numbers were drawn. Drawing a number of a day locks the day's
-- row until the new order is committed, so two workstations never draw the same one.
create table BnrDaten (
  Bnr_Tag       date not null,
  constraint PK_BNRDATEN primary key (Bnr_Tag)
);
