-- Demo site: the stock journal is completed so that it leads to the quantities in stock: a
-- transfer between two locations, and per location an opening stock two years back, or a stock
-- difference found at the last inventory where withdrawals exceed what came in.

insert into LLIDaten (LLI_Id, LLI_LagId, LLI_WalId, LLI_LasId, LLI_AnzEin, LLI_AnzAus, LLI_Datum, LLi_Lagerort,
                      LLi_Text)
select next value for GEN_LLI_ID, s.Las_LagId, -1, s.Las_Id, 5, 5,
       dateadd(-35 day to current_date) + time '14:20', o.Lao_Bezeichnung,
       'Umgebucht von "Hauptlager Haus C"'
  from LasDaten s join LaoDaten o on o.Lao_Id = s.Las_LaoId
 where s.Las_LaoId = 3 and s.Las_LagId = (select Lag_Id from LagDaten where Lag_ArtId = (
         select Art_Id from ArtDaten where Art_BstNummer = 'LL-T8-58-840'));

set term ^ ;

execute block
as
  declare variable las integer;
  declare variable lag integer;
  declare variable lao varchar(80);
  declare variable stock double precision;
  declare variable moved double precision;
begin
  for select s.Las_Id, s.Las_LagId, o.Lao_Bezeichnung, s.Las_Bestand,
             coalesce((select sum(l.LLI_AnzEin - l.LLI_AnzAus) from LLIDaten l
                        where l.LLI_LasId = s.Las_Id and l.LLI_AnzEin <> l.LLI_AnzAus), 0)
        from LasDaten s join LaoDaten o on o.Lao_Id = s.Las_LaoId
        into :las, :lag, :lao, :stock, :moved do
  begin
    if (stock > moved) then
      insert into LLIDaten (LLI_Id, LLI_LagId, LLI_WalId, LLI_LasId, LLI_AnzEin, LLI_AnzAus, LLI_Datum,
                            LLi_Lagerort, LLi_Text)
      values (next value for GEN_LLI_ID, :lag, -1, :las, :stock - :moved, 0,
              dateadd(-740 day to current_date) + time '08:00', :lao, 'Anfangsbestand Inventur');
    else if (stock < moved) then
      insert into LLIDaten (LLI_Id, LLI_LagId, LLI_WalId, LLI_LasId, LLI_AnzEin, LLI_AnzAus, LLI_Datum,
                            LLi_Lagerort, LLi_Text)
      values (next value for GEN_LLI_ID, :lag, -1, :las, 0, :moved - :stock,
              dateadd(-40 day to current_date) + time '15:00', :lao, 'Inventurdifferenz');
  end
end^

set term ; ^
