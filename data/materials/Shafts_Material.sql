-- The table of every material database file; the build puts it in front of the rows of each
-- standard's script (ZELMstd01.sql to ZELMstd04.sql).
--
-- Columns, read by position: 0 Material_ID (1..11, the material classes of the product's
-- material list), 1 designation of the grade in this standard, 2 modulus of elasticity (N/mm²),
-- 3 modulus of rigidity (N/mm²), 4 Poisson's ratio, 5 specific mass (kg/m³), 6 yield strength
-- (0.2 % proof stress, N/mm²; NULL where the material has no defined yield point), 7 tensile
-- strength (N/mm²).

CREATE TABLE Shafts_Material (
    Material_ID INTEGER PRIMARY KEY,
    Designation TEXT NOT NULL,
    ModulusOfElasticity REAL NOT NULL,
    ModulusOfRigidity REAL NOT NULL,
    PoissonRatio REAL NOT NULL,
    SpecificMass REAL NOT NULL,
    YieldStrength REAL,
    TensileStrength REAL NOT NULL
);

-- The strengths the fatigue check by DIN 743 starts from, for the materials of a DIN 743 class
-- only (steels; stainless steels, cast irons, aluminium and titanium have no row). Columns:
-- Material_ID (as above), MaterialClass (structural, quenched-tempered, case-hardening,
-- case-hardening-crnimo, nitriding), tensile and yield strength (N/mm²) at the reference diameter
-- (mm) the technological size factor K1 scales from, and where the values come from.
CREATE TABLE Shafts_Material_Fatigue (
    Material_ID INTEGER PRIMARY KEY REFERENCES Shafts_Material (Material_ID),
    MaterialClass TEXT NOT NULL,
    TensileStrength REAL NOT NULL,
    YieldStrength REAL,
    ReferenceDiameter REAL NOT NULL,
    Source TEXT NOT NULL
);
