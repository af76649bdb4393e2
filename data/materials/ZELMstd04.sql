-- ZELM Shaft material database, standard 4: JIS.
-- The build turns this script into the keyed file ZELMstd04.db with the sqlcipher shell; the
-- key comes from the setting DatabasePassword and is never part of this script.
--
-- The rows of the table Shafts_Material of Shafts_Material.sql, which the build puts first.
--
-- Sources: JIS G 3106 (SM490A), JIS G 4051 (S45C), JIS G 4053 (alloy steels for machine structural
-- use), JIS G 4303 (stainless bars), JIS G 5501 and G 5502 (cast irons), JIS H 4040 (A6061),
-- JIS H 4650 (titanium alloy bars); elastic constants and densities from the JSME Mechanical
-- Engineers' Handbook (materials) and the producers' data sheets quoted there.
-- Strengths are the standards' minimum values for the size range named with each grade; they
-- are given for orientation, a strength check must use the values of the actual product form.

BEGIN;
-- 1: Structural steel
INSERT INTO Shafts_Material VALUES (1, 'SM490A (JIS G 3106), t <= 16 mm', 206000, 79000, 0.3, 7850, 325, 490);
-- 2: Carbon steel for shafts
INSERT INTO Shafts_Material VALUES (2, 'S45C (JIS G 4051), normalized', 206000, 79000, 0.3, 7850, 345, 570);
-- 3: Quenched and tempered alloy steel
INSERT INTO Shafts_Material VALUES (3, 'SCM440 (JIS G 4053), Q&T', 206000, 79000, 0.3, 7850, 835, 980);
-- 4: Nickel-chromium-molybdenum steel
INSERT INTO Shafts_Material VALUES (4, 'SNCM439 (JIS G 4053), Q&T', 206000, 79000, 0.3, 7850, 885, 980);
-- 5: Case-hardening steel
INSERT INTO Shafts_Material VALUES (5, 'SCr420 (JIS G 4053), core', 206000, 79000, 0.3, 7850, NULL, 830);
-- 6: Austenitic stainless steel
INSERT INTO Shafts_Material VALUES (6, 'SUS304 (JIS G 4303), solution treated', 193000, 74000, 0.3, 7930, 205, 520);
-- 7: Martensitic stainless steel
INSERT INTO Shafts_Material VALUES (7, 'SUS420J2 (JIS G 4303), Q&T', 200000, 77000, 0.3, 7750, 540, 740);
-- 8: Grey cast iron
INSERT INTO Shafts_Material VALUES (8, 'FC250 (JIS G 5501)', 110000, 44000, 0.26, 7200, NULL, 250);
-- 9: Nodular cast iron
INSERT INTO Shafts_Material VALUES (9, 'FCD400-15 (JIS G 5502)', 169000, 66000, 0.275, 7100, 250, 400);
-- 10: Aluminium alloy
INSERT INTO Shafts_Material VALUES (10, 'A6061-T6 (JIS H 4040)', 69000, 26000, 0.33, 2700, 245, 265);
-- 11: Titanium alloy
INSERT INTO Shafts_Material VALUES (11, 'TAP6400 (JIS H 4650)', 113000, 44000, 0.34, 4430, 825, 895);
-- The DIN 743 rows (table Shafts_Material_Fatigue): the steels of a DIN 743 material class,
-- with the strengths at the reference diameter and their source. The other materials have none.
INSERT INTO Shafts_Material_Fatigue VALUES (1, 'structural', 490, 325, 16, 'JIS G 3106 SM490A, t <= 16 mm');
INSERT INTO Shafts_Material_Fatigue VALUES (2, 'structural', 570, 345, 16, 'JIS G 4051 S45C normalized; taken with the structural-steel size factor');
INSERT INTO Shafts_Material_Fatigue VALUES (3, 'quenched-tempered', 980, 835, 16, 'JIS G 4053 SCM440 Q&T, test piece values taken at 16 mm (on the safe side)');
INSERT INTO Shafts_Material_Fatigue VALUES (4, 'quenched-tempered', 980, 885, 16, 'JIS G 4053 SNCM439 Q&T, test piece values taken at 16 mm (on the safe side)');
INSERT INTO Shafts_Material_Fatigue VALUES (5, 'case-hardening', 830, NULL, 16, 'JIS G 4053 SCr420 core; the standard gives no yield strength');
COMMIT;
