-- Every generator is raised past the highest key of its table (GEN_<prefix>_ID belongs to
-- <prefix>Daten with the key <prefix>_Id), so that new ids drawn by the program or by the
-- _NEU procedures do not meet the rows written with ids of their own.
set term ^ ;

execute block
as
  declare variable gen varchar(63);
  declare variable tab varchar(63);
  declare variable col varchar(63);
  declare variable m bigint;
  declare variable c bigint;
begin
  for select trim(rdb$generator_name) from rdb$generators
       where coalesce(rdb$system_flag, 0) = 0 and rdb$generator_name starting with 'GEN_'
        into :gen do
  begin
    tab = substring(gen from 5 for 3) || 'DATEN';
    col = substring(gen from 5 for 3) || '_ID';
    if (exists(select 1 from rdb$relation_fields where rdb$relation_name = :tab and rdb$field_name = :col)) then
    begin
      execute statement 'select coalesce(max(' || col || '), 0) from ' || tab into :m;
      execute statement 'select gen_id(' || gen || ', 0) from rdb$database' into :c;
      if (m > c) then
        execute statement 'select gen_id(' || gen || ', ' || (m - c) || ') from rdb$database' into :c;
    end
  end
end^

set term ; ^
