// Fatigue and static strength of one notch of a shaft by DIN 743 (2012), parts 1 to 3: the
// material's strengths at the reference diameter scaled by the technological size factor K1, the
// notch factor beta (from the stress-concentration factor alpha and the support number n for
// shoulders and round grooves, from the standard's experimental formulas for feather keys, press
// fits, retaining-ring grooves and sharp grooves), the geometric size factor K2, roughness KF and
// surface treatment KV to the total factors K_sigma, K_tau and the component fatigue limits; the
// mean-stress sensitivity psi and load case 1 or 2 to the amplitude limits; K2F and gamma_F to the
// component yield limits; and the safeties S_D and S_F. Every factor is kept under its usual
// symbol so a reader can follow the chain by hand. Pure functions; nothing here reads the shaft.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zelm::din743 {

// The material groups whose technological size factor K1 the standard gives.
enum class MaterialClass {
    Structural,          // structural steels (EN 10025): sigma_B from 100 mm, sigma_S from 32 mm
    QuenchedTempered,    // quenched and tempered steels (EN ISO 683-1/-2)
    CaseHardening,       // case-hardening steels but CrNiMo grades (EN ISO 683-3)
    CaseHardeningCrNiMo, // CrNiMo case-hardening steels, e.g. 18CrNiMo7-6
    Nitriding,           // nitriding steels (EN 10085)
};
// "structural", "quenched-tempered", "case-hardening", "case-hardening-crnimo", "nitriding".
const char* materialClassKey(MaterialClass materialClass);
std::optional<MaterialClass> materialClassNamed(const std::string& key);

struct Material {
    MaterialClass materialClass = MaterialClass::QuenchedTempered;
    double sigmaB = 0.0; // tensile strength at the reference diameter, N/mm^2
    double sigmaS = 0.0; // yield strength at the reference diameter, N/mm^2
};

// The technological size factor for the tensile strength (K1B) or the yield strength (K1S) at the
// heat-treatment diameter d_eff (mm). Empty above 500 mm, where the standard gives none.
std::optional<double> k1(MaterialClass materialClass, double dEff, bool yield);
// The geometric size factor for bending and torsion at the notch diameter d (mm); 1 for tension.
double k2(double d);
// The size correction of an experimentally found notch factor beta(d_BK) at diameter d (mm).
double k3(double d, double betaAtReference);
// Roughness factors at Rz (um) for the tensile strength sigma_B(d) (N/mm^2).
double kfSigma(double rz, double sigmaBd);
double kfTau(double rz, double sigmaBd);

enum class NotchKind {
    Shoulder,            // diameter step d -> D with fillet radius r
    RoundGroove,         // circumferential groove of depth t and radius r
    RetainingRingGroove, // rectangular groove of depth t, width m, corner radius r
    FeatherKey,          // keyway for one feather key
    PressFit,            // hub pressed on the shaft
    SharpGroove,         // sharp circumferential groove of depth t (the model of a thread)
    Plain,               // smooth shaft: roughness and size only
};
// "shoulder", "round groove", "retaining-ring groove", "feather key", "press fit", "sharp groove",
// "plain shaft".
const char* notchKindName(NotchKind kind);

// Surface treatments that make a hard surface layer (support number, K2F, gamma_F change).
enum class Treatment { None, Nitrided, CaseHardened, InductionHardened, ColdRolled, ShotPeened };
const char* treatmentKey(Treatment treatment);
std::optional<Treatment> treatmentNamed(const std::string& key);
bool hardSurfaceLayer(Treatment treatment);

struct Notch {
    NotchKind kind = NotchKind::Plain;
    double d = 0.0;  // diameter at the notch ground, mm
    double D = 0.0;  // outer diameter (shoulder, grooves), mm
    double r = 0.0;  // fillet or groove radius, mm
    double t = 0.0;  // depth (grooves: notch depth; shoulder: (D - d) / 2 when 0)
    double m = 0.0;  // retaining-ring groove width, mm
    double rz = 0.0; // roughness at the notch, um
    Treatment treatment = Treatment::None;
    double kv = 1.0; // surface treatment factor for the treatment
    bool hollow = false;
    double dEff = 0.0; // heat-treatment diameter, mm
};

// Nominal stresses at the notch, N/mm^2: mean and amplitude for the fatigue check, maxima for the
// static check. Positive is tension.
struct Stresses {
    double axialMean = 0.0, axialAmplitude = 0.0, axialMax = 0.0;
    double bendingMean = 0.0, bendingAmplitude = 0.0, bendingMax = 0.0;
    double torsionMean = 0.0, torsionAmplitude = 0.0, torsionMax = 0.0;
};

// Load case 1: the mean stress stays while the amplitude grows; 2: both grow in proportion.
enum class LoadCase { Constant = 1, Proportional = 2 };

// The factors of one loading (tension, bending or torsion) at the notch.
struct LoadingFactors {
    std::optional<double> alpha;         // stress-concentration factor (shoulder, round groove)
    std::optional<double> G;             // related stress gradient G', 1/mm
    std::optional<double> n;             // support number
    std::optional<double> betaReference; // experimental beta(d_BK)
    std::optional<double> K3ratio;       // K3(d_BK) / K3(d)
    double beta = 1.0;
    double K2 = 1.0;
    double KF = 1.0;
    double K = 1.0;  // total factor K_sigma or K_tau
    double WK = 0.0; // component fatigue limit, N/mm^2
    double psi = 0.0;
    std::optional<double> ADK; // permissible amplitude; none without an amplitude
    double K2F = 1.0;
    double gammaF = 1.0;
    double FK = 0.0; // component yield limit, N/mm^2
};

struct Result {
    bool checked = false;
    std::string notCheckedReason; // why a notch cannot be assessed
    std::vector<std::string> notes;
    double K1B = 1.0, K1S = 1.0;
    double sigmaBd = 0.0, sigmaSd = 0.0; // strengths at the notch's size, N/mm^2
    double dBK = 0.0;                    // reference diameter of an experimental beta, mm
    double KV = 1.0;                     // surface treatment factor taken
    double phi = 0.0;                    // shoulder/groove stress-gradient term
    LoadingFactors tension, bending, torsion;
    double sigmaMv = 0.0, tauMv = 0.0; // equivalent mean stresses
    LoadCase loadCase = LoadCase::Constant;
    double SD = 0.0, SF = 0.0; // safeties; infinity where no stress acts
};

// The whole chain for one notch. A notch outside the standard's ranges comes back with checked
// false and the reason; a notch with no stress has infinite safeties.
Result assess(const Notch& notch, const Material& material, const Stresses& stresses, LoadCase loadCase);

// The stress-concentration factors of a shoulder or round groove (the standard's formula with its
// constants A, B, C, z) for tension, bending and torsion.
struct Alphas {
    double tension, bending, torsion;
};
Alphas shoulderAlphas(double d, double D, double r);
Alphas roundGrooveAlphas(double d, double D, double r);

} // namespace zelm::din743
