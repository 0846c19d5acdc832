-- Demo site: purchase orders in every state, from the order still being put together to the
-- order delivered in full, with the stock bookings of their deliveries.

set term ^ ;

execute block
as
  declare variable bst integer;
  -- The order head; its number is "Vexa-" with the order date and a counter of the day.
  declare procedure head(bst integer, kon integer, kop integer, days_ago integer, status integer, bko integer,
                         kst varchar(40), lnr varchar(60), termin varchar(60), mit_preis integer,
                         bearbeiter varchar(80))
  as
    declare variable d date;
    declare variable n integer;
  begin
    d = dateadd(-days_ago day to current_date);
    select count(*) + 1 from BstDaten where cast(Bst_Datum as date) = :d into :n;
    insert into BstDaten (Bst_Bearbeiter, Bst_BestellWert, Bst_BkoId, Bst_Datum, Bst_FiAbteilung, Bst_FiEmail,
                          Bst_FiFax, Bst_FiName, Bst_FiTel, Bst_Id, Bst_Info, Bst_Knr, Bst_KonId, Bst_KopId,
                          Bst_KstNummer, Bst_LBestellNummer, Bst_Liefertermin, Bst_MitPreis, Bst_Nummer,
                          Bst_Status, Bst_Vorlage)
    select :bearbeiter, 0, :bko, dateadd(555 minute to cast(:d as timestamp)), p.Kop_Abteilung, p.Kop_EMail,
           p.Kop_Fax, p.Kop_Name, p.Kop_Tel, :bst,
           'Besten Dank für die prompte Erledigung der Bestellung.' || ascii_char(10) || ascii_char(10)
             || 'Freundliche Grüsse' || ascii_char(10) || ascii_char(10) || ascii_char(10) || :bearbeiter,
           k.Kon_Knr, :kon, :kop, :kst, :lnr, :termin, :mit_preis,
           'Vexa-' || extract(year from :d) || lpad(extract(month from :d), 2, '0') || lpad(extract(day from :d), 2, '0')
             || '-' || lpad(:n, 2, '0'),
           :status, null
      from KonDaten k left join KopDaten p on p.Kop_Id = :kop
     where k.Kon_Id = :kon;
  end
  -- An order line with the article's data at ordering time; what was delivered is booked into the
  -- article's main location.
  declare procedure line(bst integer, art integer, anz double precision, geliefert double precision,
                         days_ago integer)
  as
    declare variable lag integer;
    declare variable main_lao integer;
    declare variable las integer;
    declare variable lao varchar(80);
    declare variable nr varchar(30);
  begin
    insert into BatDaten (Bat_Id, Bat_BstId, Bat_Anzahl, Bat_Geliefert, Bat_LDatum, Bat_ArtId, Bat_ArtBezeichnung,
                          Bat_ArtBstNummer, Bat_StkEinheit, Bat_ArtEinheit, Bat_ArtLieferzeit, Bat_ArtPreis)
    select next value for GEN_BAT_ID, :bst, :anz, :geliefert,
           case when :geliefert > 0 then dateadd(-:days_ago day to current_date) end, Art_Id,
           Art_Bezeichnung || ascii_char(13) || coalesce(Art_TechBez, ''), Art_BstNummer, Art_StkEinheit,
           Art_Einheit, Art_LZeit, coalesce(Art_PreisEinheit, 0)
      from ArtDaten where Art_Id = :art;
    if (geliefert > 0) then
    begin
      select Lag_Id, Lag_LaoId from LagDaten where Lag_ArtId = :art into :lag, :main_lao;
      select first 1 s.Las_Id, o.Lao_Bezeichnung from LasDaten s join LaoDaten o on o.Lao_Id = s.Las_LaoId
       where s.Las_LagId = :lag order by case when s.Las_LaoId = :main_lao then 0 else 1 end, s.Las_Id
        into :las, :lao;
      select Bst_Nummer from BstDaten where Bst_Id = :bst into :nr;
      if (las is not null) then
        insert into LLIDaten (LLI_Id, LLI_LagId, LLI_WalId, LLI_LasId, LLI_AnzEin, LLI_AnzAus, LLI_Datum,
                              LLi_Lagerort, LLi_Text)
        values (next value for GEN_LLI_ID, :lag, -1, :las, :geliefert, 0,
                dateadd(600 minute to cast(dateadd(-:days_ago day to current_date) as timestamp)), :lao,
                'Bestelleingang <' || :nr || '>');
    end
  end
begin
  bst = next value for GEN_BST_ID;
  execute procedure head(bst, 6, 10, 400, 3, 1, '7140', 'AB-18822', 'KW 3', 1, 'Michael Becker');
  execute procedure line(bst, 20, 4, 4, 392);
  execute procedure line(bst, 21, 1, 1, 385);
  bst = next value for GEN_BST_ID;
  execute procedure head(bst, 1, 1, 300, 3, 1, '7100', 'A-55102', '14', 1, 'Michael Becker');
  execute procedure line(bst, 1, 48, 48, 290);
  execute procedure line(bst, 2, 24, 24, 290);
  execute procedure line(bst, 6, 4, 4, 290);
  bst = next value for GEN_BST_ID;
  execute procedure head(bst, 10, 15, 250, 3, 1, '7120', 'MK-2291', 'Sofort', 0, 'Andrea Krause');
  execute procedure line(bst, 37, 6, 6, 241);
  execute procedure line(bst, 33, 4, 4, 241);
  bst = next value for GEN_BST_ID;
  execute procedure head(bst, 12, 18, 200, 3, 1, '7100', 'L-880415', 'Sofort', 0, 'Michael Becker');
  execute procedure line(bst, 22, 100, 100, 197);
  execute procedure line(bst, 23, 6, 6, 197);
  execute procedure line(bst, 24, 20, 20, 197);
  execute procedure line(bst, 25, 40, 40, 196);
  bst = next value for GEN_BST_ID;
  execute procedure head(bst, 4, 7, 150, 3, 3, '7110', 'W-3317', 'Sofort', 1, 'Andrea Krause');
  execute procedure line(bst, 12, 50, 50, 146);
  execute procedure line(bst, 14, 12, 12, 146);
  execute procedure line(bst, 15, 30, 30, 146);
  execute procedure line(bst, 13, 20, 20, 140);
  bst = next value for GEN_BST_ID;
  execute procedure head(bst, 8, 12, 90, 3, 1, '7140', 'NV-40211', '7', 1, 'Michael Becker');
  execute procedure line(bst, 34, 4, 4, 84);
  execute procedure line(bst, 35, 4, 4, 84);
  execute procedure line(bst, 31, 4, 4, 84);
  execute procedure line(bst, 36, 12, 12, 84);
  bst = next value for GEN_BST_ID;
  execute procedure head(bst, 5, 8, 45, 3, 3, '7110', 'BH-10552', '14', 1, 'Andrea Krause');
  execute procedure line(bst, 28, 20, 20, 31);
  execute procedure line(bst, 29, 2, 2, 31);
  bst = next value for GEN_BST_ID;
  execute procedure head(bst, 1, 1, 20, 2, 2, '7120', 'A-56017', 'KW nach Vereinbarung', 1, 'Michael Becker');
  execute procedure line(bst, 1, 24, 12, 8);
  execute procedure line(bst, 4, 10, 10, 8);
  execute procedure line(bst, 5, 6, 0, null);
  bst = next value for GEN_BST_ID;
  execute procedure head(bst, 1, 2, 10, 1, 2, '7120', 'A-56240', '21', 1, 'Michael Becker');
  execute procedure line(bst, 3, 8, 0, null);
  bst = next value for GEN_BST_ID;
  execute procedure head(bst, 5, 8, 5, 1, 1, '7110', null, '14', 0, 'Andrea Krause');
  execute procedure line(bst, 26, 6, 0, null);
  execute procedure line(bst, 27, 6, 0, null);
  bst = next value for GEN_BST_ID;
  execute procedure head(bst, 12, 18, 1, 0, 1, '7100', null, 'Sofort', 0, 'Michael Becker');
  execute procedure line(bst, 20, 2, 0, null);
  execute procedure line(bst, 25, 20, 0, null);
  bst = next value for GEN_BST_ID;
  execute procedure head(bst, 16, 22, 0, 0, null, '7100', null, 'Sofort', 0, 'Michael Becker');
  execute procedure line(bst, 42, 10, 0, null);
  execute procedure line(bst, 43, 5, 0, null);
end^

set term ; ^

update BstDaten set Bst_BestellWert = (select sum(Bat_Anzahl * Bat_ArtPreis) from BatDaten where Bat_BstId = Bst_Id);
