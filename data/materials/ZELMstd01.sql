-- ZELM Shaft material database, standard 1: ISO / EN.
-- The build turns this script into the keyed file ZELMstd01.db with the sqlcipher shell; the
-- key comes from the setting DatabasePassword and is never part of this script.
--
-- The rows of the table Shafts_Material of Shafts_Material.sql, which the build puts first.
--
-- Sources: EN 10025-2 (structural steel), EN ISO 683-1/-2/-3 (quenched and tempered and case-hardening
-- steels), EN 10088-3 (stainless steels), EN 1561 and EN 1563 (cast irons), EN 755-2
-- (aluminium), ISO 5832-3 (titanium); elastic constants and densities from the annexes of these
-- standards and from Roloff/Matek, Maschinenelemente, Tabellenbuch, TB 1-1 to TB 1-3.
-- Strengths are the standards' minimum values for the size range named with each grade; they
-- are given for orientation, a strength check must use the values of the actual product form.

BEGIN;
-- 1: Structural steel
INSERT INTO Shafts_Material VALUES (1, 'S355J2 (EN 10025-2), t <= 16 mm', 210000, 81000, 0.3, 7850, 355, 470);
-- 2: Carbon steel for shafts
INSERT INTO Shafts_Material VALUES (2, 'C45+N (EN ISO 683-1), d <= 16 mm', 210000, 81000, 0.3, 7850, 340, 620);
-- 3: Quenched and tempered alloy steel
INSERT INTO Shafts_Material VALUES (3, '42CrMo4+QT (EN ISO 683-2), 16 < d <= 40 mm', 210000, 81000, 0.3, 7850, 750, 1000);
-- 4: Nickel-chromium-molybdenum steel
INSERT INTO Shafts_Material VALUES (4, '34CrNiMo6+QT (EN ISO 683-2), 16 < d <= 40 mm', 210000, 81000, 0.3, 7850, 900, 1100);
-- 5: Case-hardening steel
INSERT INTO Shafts_Material VALUES (5, '16MnCr5 (EN ISO 683-3), core, d = 16 mm', 210000, 81000, 0.3, 7850, 695, 1000);
-- 6: Austenitic stainless steel
INSERT INTO Shafts_Material VALUES (6, 'X5CrNi18-10 / 1.4301 (EN 10088-3), annealed', 200000, 77000, 0.3, 7900, 190, 500);
-- 7: Martensitic stainless steel
INSERT INTO Shafts_Material VALUES (7, 'X20Cr13+QT700 / 1.4021 (EN 10088-3)', 215000, 83000, 0.3, 7700, 500, 700);
-- 8: Grey cast iron
INSERT INTO Shafts_Material VALUES (8, 'EN-GJL-250 (EN 1561)', 110000, 44000, 0.26, 7200, NULL, 250);
-- 9: Nodular cast iron
INSERT INTO Shafts_Material VALUES (9, 'EN-GJS-400-15 (EN 1563)', 169000, 66000, 0.275, 7100, 250, 400);
-- 10: Aluminium alloy
INSERT INTO Shafts_Material VALUES (10, 'EN AW-6082-T6 (EN 755-2)', 70000, 26000, 0.33, 2700, 260, 310);
-- 11: Titanium alloy
INSERT INTO Shafts_Material VALUES (11, 'Ti-6Al-4V (ISO 5832-3)', 114000, 44000, 0.34, 4430, 780, 860);
-- The DIN 743 rows (table Shafts_Material_Fatigue): the steels of a DIN 743 material class,
-- with the strengths at the reference diameter and their source. The other materials have none.
INSERT INTO Shafts_Material_Fatigue VALUES (1, 'structural', 470, 355, 16, 'EN 10025-2 S355J2, t <= 16 mm (DIN 743-3, table A.1)');
INSERT INTO Shafts_Material_Fatigue VALUES (2, 'structural', 620, 340, 16, 'EN ISO 683-1 C45+N, d <= 16 mm; normalized, taken with the structural-steel size factor');
INSERT INTO Shafts_Material_Fatigue VALUES (3, 'quenched-tempered', 1100, 900, 16, 'EN ISO 683-2 42CrMo4+QT, d <= 16 mm (DIN 743-3, table A.4)');
INSERT INTO Shafts_Material_Fatigue VALUES (4, 'quenched-tempered', 1200, 1000, 16, 'EN ISO 683-2 34CrNiMo6+QT, d <= 16 mm (DIN 743-3, table A.4)');
INSERT INTO Shafts_Material_Fatigue VALUES (5, 'case-hardening', 1000, 695, 16, 'EN ISO 683-3 16MnCr5, core, d = 16 mm (DIN 743-3, table A.3)');
COMMIT;
