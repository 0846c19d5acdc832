-- Demo site: counter readings of the last two years. Counters of the control system deliver a
-- reading every day, counters read by hand are read along their round; the newest reading is
-- the current one, all earlier ones are history.

set term ^ ;

execute block
as
  declare procedure readings(agr integer, per_day double precision, start_value double precision,
                             step integer, by_hand smallint, last_day integer)
  as
    declare variable d integer;
    declare variable n integer = 0;
    declare variable v double precision;
    declare variable delta double precision;
    declare variable st integer;
  begin
    v = start_value;
    d = -730 + mod(agr, step);
    while (d <= last_day) do
    begin
      delta = round(per_day * step * (85 + mod(agr * 7 + n * 13, 31)) / 100.0, 1);
      v = v + delta;
      st = 0;
      if (by_hand = 1) then
        st = case when mod(n, 17) = 5 then 2 else 1 end;
      if (d + step > last_day) then
        insert into ZwnDaten (Zwn_Id, Zwn_AgrId, Zwn_Zaehler, Zwn_Delta, Zwn_Datum, Zwn_Status)
        values (next value for GEN_ZWN_ID, :agr, :v, :delta, dateadd(:d day to current_date), :st);
      else
        insert into ZwaDaten (Zwa_Id, Zwa_AgrId, Zwa_Zaehler, Zwa_Delta, Zwa_Datum, Zwa_Status)
        values (next value for GEN_ZWA_ID, :agr, :v, :delta, dateadd(:d day to current_date), :st);
      d = d + step;
      n = n + 1;
    end
  end
begin
  execute procedure readings(5, 18, 52000, 1, 0, 0); -- HA-LU-01-ZV Zuluftventilator
  execute procedure readings(6, 18, 50440, 1, 0, 0); -- HA-LU-01-AV Abluftventilator
  execute procedure readings(11, 18, 49800, 1, 0, 0); -- HA-LU-02-ZV Zuluftventilator
  execute procedure readings(12, 18, 48306, 1, 0, 0); -- HA-LU-02-AV Abluftventilator
  execute procedure readings(16, 24, 71000, 1, 0, 0); -- HA-LU-03-AV Abluftventilator Dach
  execute procedure readings(19, 14, 61000, 30, 1, 0); -- HA-HE-01-P1 Umwälzpumpe Heizkreis
  execute procedure readings(45, 310, 412000, 1, 0, 0); -- HA-AU-01 Bettenaufzug 1
  execute procedure readings(48, 290, 398500, 1, 0, 0); -- HA-AU-02 Bettenaufzug 2
  execute procedure readings(51, 420, 655000, 1, 0, 0); -- HA-AU-03 Personenaufzug Besucher
  execute procedure readings(56, 24, 83000, 1, 0, 0); -- HB-LU-01-ZV Zuluftventilator
  execute procedure readings(57, 24, 80510, 1, 0, 0); -- HB-LU-01-AV Abluftventilator
  execute procedure readings(63, 24, 79500, 1, 0, 0); -- HB-LU-02-ZV Zuluftventilator
  execute procedure readings(64, 24, 77115, 1, 0, 0); -- HB-LU-02-AV Abluftventilator
  execute procedure readings(68, 16, 41000, 1, 0, 0); -- HB-LU-03-ZV Zuluftventilator
  execute procedure readings(69, 16, 39770, 1, 0, 0); -- HB-LU-03-AV Abluftventilator
  execute procedure readings(72, 14, 44000, 1, 0, 0); -- HB-KA-01 Kaltwassersatz OP
  execute procedure readings(73, 11, 38000, 1, 0, 0); -- HB-KA-01-V1 Verdichter 1
  execute procedure readings(74, 7, 29000, 1, 0, 0); -- HB-KA-01-V2 Verdichter 2
  execute procedure readings(79, 9, 21000, 30, 1, 0); -- HB-MG-01-K1 Kompressor 1
  execute procedure readings(80, 6, 18400, 30, 1, 0); -- HB-MG-01-K2 Kompressor 2
  execute procedure readings(99, 180, 251000, 1, 0, 0); -- HB-AU-01 Bettenaufzug OP
  execute procedure readings(105, 14, 36000, 1, 0, 0); -- HC-LU-01-ZV Zuluftventilator
  execute procedure readings(106, 14, 34920, 1, 0, 0); -- HC-LU-01-AV Abluftventilator
  execute procedure readings(110, 12, 30500, 1, 0, 0); -- HC-LU-02-ZV Zuluftventilator
  execute procedure readings(111, 12, 30900, 1, 0, 0); -- HC-LU-02-AV Abluftventilator
  execute procedure readings(123, 610, 1480000, 30, 1, 0); -- HC-EL-03 Stromzähler Küche
  execute procedure readings(132, 95, 170000, 1, 0, 0); -- HC-AU-01 Lastenaufzug Küche
  execute procedure readings(136, 11, 56000, 7, 1, 0); -- EZ-HE-01 Heizkessel 1 (Gas)
  execute procedure readings(139, 5, 31000, 7, 1, 0); -- EZ-HE-02 Heizkessel 2 (Gas)
  execute procedure readings(142, 20, 40500, 1, 0, 0); -- EZ-HE-03 Blockheizkraftwerk
  execute procedure readings(145, 9800, 21500000, 1, 0, 0); -- EZ-HE-04 Wärmemengenzähler Hauptverteilung
  execute procedure readings(147, 13, 47000, 1, 0, 0); -- EZ-KA-01 Kältemaschine 1
  execute procedure readings(150, 8, 33500, 1, 0, 0); -- EZ-KA-02 Kältemaschine 2
  execute procedure readings(160, 14200, 31800000, 1, 0, 0); -- EZ-EL-02-HZ Hauptzähler Strom
  execute procedure readings(161, 0.08, 1260, 7, 1, 0); -- EZ-EL-03 Netzersatzanlage
  execute procedure readings(167, 95, 412000, 7, 1, -21); -- EZ-SA-01-WZ Hauptwasserzähler
end^

set term ; ^
