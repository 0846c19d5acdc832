-- Demo site: references of the work orders, four-digit year and a number counted per year in
-- the order the orders were made, and the texts of their stock withdrawals; the test reports of
-- legal inspections as feedback documents.

set term ^ ;

execute block
as
  declare variable id integer;
  declare variable y integer;
  declare variable prev_y integer = 0;
  declare variable n integer = 0;
  declare variable ref varchar(20);
begin
  for select Wal_Id, extract(year from minvalue(cast(Wal_SollDatum as date), current_date))
        from WalDaten
       order by 2, minvalue(cast(Wal_SollDatum as date), current_date), Wal_Id
        into :id, :y do
  begin
    if (y <> prev_y) then
      n = 0;
    n = n + 1;
    prev_y = y;
    ref = y || '-' || case when n < 10000 then lpad(n, 4, '0') else n end;
    update WalDaten set Wal_Referenz = :ref where Wal_Id = :id;
    update LLIDaten set LLi_Text = 'Wartung <' || :ref || '>' where LLI_WalId = :id;
  end
end^

set term ; ^

insert into WfdDaten (Wfd_Id, Wfd_Bezeichnung, Wfd_InfoDatei, Wfd_WalId, Wfd_Erledigt, Wfd_Nummer)
select next value for GEN_WFD_ID, 'Prüfbericht ' || Wal_Referenz,
       '[DOKPFAD]/Pruefberichte/' || Wal_Referenz || '.pdf', Wal_Id, 1, 1
  from WalDaten
 where Wal_Status = 4 and Wal_HrkId = 1 and Wal_KonId is not null;
