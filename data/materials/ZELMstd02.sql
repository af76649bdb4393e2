-- ZELM Shaft material database, standard 2: ANSI / SAE / ASTM.
-- The build turns this script into the keyed file ZELMstd02.db with the sqlcipher shell; the
-- key comes from the setting DatabasePassword and is never part of this script.
--
-- The rows of the table Shafts_Material of Shafts_Material.sql, which the build puts first.
--
-- Sources: Shigley's Mechanical Engineering Design, 10th ed., Tables A-5 (elastic constants),
-- A-20 (hot-rolled carbon steels), A-21 (quenched and tempered steels, tempered at 650 °C) and
-- A-24 (cast irons); AISC Steel Construction Manual (A572); ASTM A276 (stainless bars),
-- ASTM A536, ASTM B221, ASTM B348; ASM Handbook Vol. 1 and 2 for SAE 8620, 6061 and Ti-6Al-4V.
-- Strengths are the standards' minimum values for the size range named with each grade; they
-- are given for orientation, a strength check must use the values of the actual product form.

BEGIN;
-- 1: Structural steel
INSERT INTO Shafts_Material VALUES (1, 'ASTM A572 Grade 50', 200000, 77200, 0.3, 7850, 345, 450);
-- 2: Carbon steel for shafts
INSERT INTO Shafts_Material VALUES (2, 'SAE 1045, hot rolled', 207000, 79300, 0.292, 7850, 310, 570);
-- 3: Quenched and tempered alloy steel
INSERT INTO Shafts_Material VALUES (3, 'AISI 4140, Q&T 650 °C', 207000, 79300, 0.292, 7850, 655, 758);
-- 4: Nickel-chromium-molybdenum steel
INSERT INTO Shafts_Material VALUES (4, 'AISI 4340, Q&T 650 °C', 207000, 79300, 0.292, 7850, 855, 965);
-- 5: Case-hardening steel
INSERT INTO Shafts_Material VALUES (5, 'SAE 8620, annealed', 205000, 80000, 0.29, 7850, 385, 536);
-- 6: Austenitic stainless steel
INSERT INTO Shafts_Material VALUES (6, 'AISI 304 (ASTM A276), annealed', 193000, 74000, 0.29, 8000, 205, 515);
-- 7: Martensitic stainless steel
INSERT INTO Shafts_Material VALUES (7, 'AISI 420 (ASTM A276), annealed', 200000, 77000, 0.3, 7740, 345, 655);
-- 8: Grey cast iron
INSERT INTO Shafts_Material VALUES (8, 'ASTM A48 Class 35', 110000, 44000, 0.26, 7200, NULL, 252);
-- 9: Nodular cast iron
INSERT INTO Shafts_Material VALUES (9, 'ASTM A536 65-45-12', 169000, 66000, 0.275, 7100, 310, 448);
-- 10: Aluminium alloy
INSERT INTO Shafts_Material VALUES (10, '6061-T6 (ASTM B221)', 68900, 26000, 0.33, 2700, 276, 310);
-- 11: Titanium alloy
INSERT INTO Shafts_Material VALUES (11, 'Ti-6Al-4V, Grade 5 (ASTM B348)', 113800, 44000, 0.342, 4430, 828, 895);
-- The DIN 743 rows (table Shafts_Material_Fatigue): the steels of a DIN 743 material class,
-- with the strengths at the reference diameter and their source. The other materials have none.
INSERT INTO Shafts_Material_Fatigue VALUES (1, 'structural', 450, 345, 16, 'ASTM A572 Grade 50 minimum values, taken at 16 mm');
INSERT INTO Shafts_Material_Fatigue VALUES (2, 'structural', 570, 310, 16, 'SAE 1045 hot rolled (Shigley table A-20), taken at 16 mm');
INSERT INTO Shafts_Material_Fatigue VALUES (3, 'quenched-tempered', 758, 655, 16, 'AISI 4140 Q&T 650 °C (Shigley table A-21), test bar values taken at 16 mm (on the safe side)');
INSERT INTO Shafts_Material_Fatigue VALUES (4, 'quenched-tempered', 965, 855, 16, 'AISI 4340 Q&T 650 °C (Shigley table A-21), test bar values taken at 16 mm (on the safe side)');
INSERT INTO Shafts_Material_Fatigue VALUES (5, 'case-hardening', 536, 385, 16, 'SAE 8620 annealed (ASM Handbook Vol. 1), taken at 16 mm');
COMMIT;
