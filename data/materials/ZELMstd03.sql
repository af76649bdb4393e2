-- ZELM Shaft material database, standard 3: DIN.
-- The build turns this script into the keyed file ZELMstd03.db with the sqlcipher shell; the
-- key comes from the setting DatabasePassword and is never part of this script.
--
-- The rows of the table Shafts_Material of Shafts_Material.sql, which the build puts first.
--
-- Sources: DIN 17100 (St 52-3), DIN 17200 (quenched and tempered steels), DIN 17210 (case-hardening
-- steels), DIN 17440 (stainless steels), DIN 1691 and DIN 1693 (cast irons), DIN 1746/1747
-- (AlMgSi1), DIN 17851/17860 (TiAl6V4); elastic constants and densities from Roloff/Matek,
-- Maschinenelemente, Tabellenbuch, TB 1-1 to TB 1-3, and Dubbel, Taschenbuch für den Maschinenbau.
-- Strengths are the standards' minimum values for the size range named with each grade; they
-- are given for orientation, a strength check must use the values of the actual product form.

BEGIN;
-- 1: Structural steel
INSERT INTO Shafts_Material VALUES (1, 'St 52-3 / 1.0570 (DIN 17100)', 210000, 81000, 0.3, 7850, 355, 510);
-- 2: Carbon steel for shafts
INSERT INTO Shafts_Material VALUES (2, 'C45 / 1.0503 (DIN 17200), QT, d <= 16 mm', 210000, 81000, 0.3, 7850, 490, 700);
-- 3: Quenched and tempered alloy steel
INSERT INTO Shafts_Material VALUES (3, '42CrMo4 / 1.7225 (DIN 17200), QT, 16 < d <= 40 mm', 210000, 81000, 0.3, 7850, 750, 1000);
-- 4: Nickel-chromium-molybdenum steel
INSERT INTO Shafts_Material VALUES (4, '34CrNiMo6 / 1.6582 (DIN 17200), QT, 16 < d <= 40 mm', 210000, 81000, 0.3, 7850, 900, 1100);
-- 5: Case-hardening steel
INSERT INTO Shafts_Material VALUES (5, '16MnCr5 / 1.7131 (DIN 17210), core, d = 16 mm', 210000, 81000, 0.3, 7850, 695, 1000);
-- 6: Austenitic stainless steel
INSERT INTO Shafts_Material VALUES (6, 'X5CrNi18-10 / 1.4301 (DIN 17440)', 200000, 77000, 0.3, 7900, 195, 500);
-- 7: Martensitic stainless steel
INSERT INTO Shafts_Material VALUES (7, 'X20Cr13 / 1.4021 (DIN 17440), QT', 216000, 83000, 0.3, 7700, 450, 650);
-- 8: Grey cast iron
INSERT INTO Shafts_Material VALUES (8, 'GG-25 / 0.6025 (DIN 1691)', 110000, 44000, 0.26, 7200, NULL, 250);
-- 9: Nodular cast iron
INSERT INTO Shafts_Material VALUES (9, 'GGG-40 / 0.7040 (DIN 1693)', 169000, 66000, 0.275, 7100, 250, 400);
-- 10: Aluminium alloy
INSERT INTO Shafts_Material VALUES (10, 'AlMgSi1 F31 / 3.2315 (DIN 1747)', 70000, 26000, 0.33, 2700, 260, 310);
-- 11: Titanium alloy
INSERT INTO Shafts_Material VALUES (11, 'TiAl6V4 / 3.7165 (DIN 17851)', 114000, 44000, 0.34, 4430, 830, 900);
-- The DIN 743 rows (table Shafts_Material_Fatigue): the steels of a DIN 743 material class,
-- with the strengths at the reference diameter and their source. The other materials have none.
INSERT INTO Shafts_Material_Fatigue VALUES (1, 'structural', 510, 355, 16, 'DIN 17100 St 52-3, t <= 16 mm');
INSERT INTO Shafts_Material_Fatigue VALUES (2, 'quenched-tempered', 700, 490, 16, 'DIN 17200 C45, QT, d <= 16 mm (DIN 743-3, table A.4)');
INSERT INTO Shafts_Material_Fatigue VALUES (3, 'quenched-tempered', 1100, 900, 16, 'DIN 17200 42CrMo4, QT, d <= 16 mm (DIN 743-3, table A.4)');
INSERT INTO Shafts_Material_Fatigue VALUES (4, 'quenched-tempered', 1200, 1000, 16, 'DIN 17200 34CrNiMo6, QT, d <= 16 mm (DIN 743-3, table A.4)');
INSERT INTO Shafts_Material_Fatigue VALUES (5, 'case-hardening', 1000, 695, 16, 'DIN 17210 16MnCr5, core, d = 16 mm (DIN 743-3, table A.3)');
COMMIT;
