-- Demo site: the log of the monthly generation runs that made the orders above.

set term ^ ;

execute block
as
  declare variable j integer = 25;
  declare variable run timestamp;
  declare variable bis date;
  declare variable anz integer;
  declare variable wge integer;
  declare variable grp integer;
begin
  while (j >= 0) do
  begin
    run = dateadd(465 minute to cast(dateadd(-4 - 28 * j day to current_date) as timestamp));
    bis = dateadd(25 day to cast(run as date));
    select count(*) from WalDaten
     where Wal_Herkunft = 1 and Wal_SollDatum > dateadd(-28 day to :bis) and Wal_SollDatum < dateadd(1 day to :bis)
      into :anz;
    wge = 26 - j;
    insert into WgeDaten (Wge_Id, Wge_BisDatum, Wge_IstDatum, Wge_Nachholen, Wge_LMab, Wge_AnzP, Wge_AnzW,
                          Wge_Bearbeiter)
    values (:wge, :bis, :run, false, false, (select count(*) from WatDaten) + :anz, :anz, 'Michael Becker');
    for select Grp_Id from GrpDaten g
         where exists (select 1 from AgrDaten a where a.Agr_GrpId = g.Grp_Id)
         order by Grp_Id
          into :grp do
      insert into WgaDaten (Wga_Id, Wga_BisDatum, Wga_IstDatum, Wga_WgeId, Wga_GrpId, Wga_Bearbeiter)
      values (next value for GEN_WGA_ID, :bis, :run, :wge, :grp, 'Michael Becker');
    j = j - 1;
  end
end^

set term ; ^
