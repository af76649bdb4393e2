#include "checks/Din743.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace zelm::din743 {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct ClassRow {
    MaterialClass materialClass;
    const char* key;
};
constexpr ClassRow kClasses[] = {
    {MaterialClass::Structural, "structural"},
    {MaterialClass::QuenchedTempered, "quenched-tempered"},
    {MaterialClass::CaseHardening, "case-hardening"},
    {MaterialClass::CaseHardeningCrNiMo, "case-hardening-crnimo"},
    {MaterialClass::Nitriding, "nitriding"},
};

struct TreatmentRow {
    Treatment treatment;
    const char* key;
    bool hardLayer;
};
constexpr TreatmentRow kTreatments[] = {
    {Treatment::None, "none", false},
    {Treatment::Nitrided, "nitrided", true},
    {Treatment::CaseHardened, "case-hardened", true},
    {Treatment::InductionHardened, "induction-hardened", true},
    {Treatment::ColdRolled, "cold-rolled", false},
    {Treatment::ShotPeened, "shot-peened", false},
};

// K1 = 1 up to dB, 1 - a * lg(dEff / dB) up to dEnd, then the constant the formula reaches there
// (rounded as the standard prints it), up to 500 mm.
std::optional<double> sizeFactor(double dEff, double dB, double a, double dEnd, double beyond) {
    if (dEff > 500.0) {
        return std::nullopt;
    }
    if (dEff <= dB) {
        return 1.0;
    }
    if (dEff < dEnd) {
        return 1.0 - a * std::log10(dEff / dB);
    }
    return beyond;
}

// The standard's formula for the stress-concentration factor of a shoulder or round groove.
double alphaFormula(double d, double D, double r, double A, double B, double C, double z) {
    const double t = (D - d) / 2.0;
    const double rd = r / d;
    const double sum =
        A * r / t + 2.0 * B * rd * (1.0 + 2.0 * rd) * (1.0 + 2.0 * rd) + C * std::pow(r / t, z) * d / D;
    return 1.0 + 1.0 / std::sqrt(sum);
}

// gamma_F from the notch's alpha (or beta where only that is known).
double yieldIncrease(double notchFactor) {
    if (notchFactor < 1.5) {
        return 1.0;
    }
    if (notchFactor < 2.0) {
        return 1.05;
    }
    if (notchFactor < 3.0) {
        return 1.1;
    }
    return 1.15;
}

double supportNumber(double G, double sigmaSd, bool hardLayer) {
    const double exponent = hardLayer ? 0.7 : 0.33 + sigmaSd / 712.0;
    return 1.0 + std::sqrt(G) * std::pow(10.0, -exponent);
}

// The permissible amplitude for mean stress mv and amplitude a by load case.
std::optional<double> amplitudeLimit(LoadCase loadCase, double mv, double a, double WK, double FK,
                                     double psi) {
    if (a == 0.0) {
        return std::nullopt;
    }
    double limit = 0.0;
    if (loadCase == LoadCase::Constant) {
        limit = mv <= (FK - WK) / (1.0 - psi) ? WK - psi * mv : FK - mv;
    } else {
        const double ratio = mv / a;
        limit = ratio <= (FK - WK) / (WK - FK * psi) ? WK / (1.0 + psi * ratio) : FK / (1.0 + ratio);
    }
    return std::max(limit, 0.0);
}

double share(double stress, double limit) {
    if (stress == 0.0) {
        return 0.0;
    }
    return limit > 0.0 ? std::fabs(stress) / limit : kInfinity;
}

double safety(double a, double b, double c) {
    const double sum = std::sqrt((a + b) * (a + b) + c * c);
    return sum == 0.0 ? kInfinity : 1.0 / sum;
}

Result refused(Result result, std::string reason) {
    result.checked = false;
    result.notCheckedReason = std::move(reason);
    return result;
}

bool circumferential(NotchKind kind) {
    return kind == NotchKind::Shoulder || kind == NotchKind::RoundGroove ||
           kind == NotchKind::RetainingRingGroove || kind == NotchKind::SharpGroove;
}

} // namespace

const char* materialClassKey(MaterialClass materialClass) {
    for (const auto& row : kClasses) {
        if (row.materialClass == materialClass) {
            return row.key;
        }
    }
    return "";
}

std::optional<MaterialClass> materialClassNamed(const std::string& key) {
    for (const auto& row : kClasses) {
        if (key == row.key) {
            return row.materialClass;
        }
    }
    return std::nullopt;
}

const char* treatmentKey(Treatment treatment) {
    for (const auto& row : kTreatments) {
        if (row.treatment == treatment) {
            return row.key;
        }
    }
    return "";
}

std::optional<Treatment> treatmentNamed(const std::string& key) {
    for (const auto& row : kTreatments) {
        if (key == row.key) {
            return row.treatment;
        }
    }
    return std::nullopt;
}

bool hardSurfaceLayer(Treatment treatment) {
    for (const auto& row : kTreatments) {
        if (row.treatment == treatment) {
            return row.hardLayer;
        }
    }
    return false;
}

const char* notchKindName(NotchKind kind) {
    switch (kind) {
    case NotchKind::Shoulder:
        return "shoulder";
    case NotchKind::RoundGroove:
        return "round groove";
    case NotchKind::RetainingRingGroove:
        return "retaining-ring groove";
    case NotchKind::FeatherKey:
        return "feather key";
    case NotchKind::PressFit:
        return "press fit";
    case NotchKind::SharpGroove:
        return "sharp groove";
    case NotchKind::Plain:
        return "plain shaft";
    }
    return "";
}

std::optional<double> k1(MaterialClass materialClass, double dEff, bool yield) {
    switch (materialClass) {
    case MaterialClass::Structural:
        return yield ? sizeFactor(dEff, 32.0, 0.26, 300.0, 0.75) : sizeFactor(dEff, 100.0, 0.23, 300.0, 0.89);
    case MaterialClass::Nitriding:
        return sizeFactor(dEff, 100.0, 0.23, 300.0, 0.89);
    case MaterialClass::QuenchedTempered:
        return yield ? sizeFactor(dEff, 16.0, 0.34, 300.0, 0.57) : sizeFactor(dEff, 16.0, 0.26, 300.0, 0.67);
    case MaterialClass::CaseHardeningCrNiMo:
        return sizeFactor(dEff, 16.0, 0.26, 300.0, 0.67);
    case MaterialClass::CaseHardening:
        return sizeFactor(dEff, 16.0, 0.41, 150.0, 0.6);
    }
    return std::nullopt;
}

double k2(double d) {
    if (d < 7.5) {
        return 1.0;
    }
    if (d < 150.0) {
        return 1.0 - 0.2 * std::log10(d / 7.5) / std::log10(20.0);
    }
    return 0.8;
}

double k3(double d, double betaAtReference) {
    if (d < 7.5) {
        return 1.0;
    }
    const double scale = d < 150.0 ? std::log10(d / 7.5) / std::log10(20.0) : 1.0;
    return 1.0 - 0.2 * std::log10(betaAtReference) * scale;
}

double kfSigma(double rz, double sigmaBd) {
    if (rz <= 1.0) {
        return 1.0;
    }
    return 1.0 - 0.22 * std::log10(rz) * (std::log10(sigmaBd / 20.0) - 1.0);
}

double kfTau(double rz, double sigmaBd) {
    return 0.575 * kfSigma(rz, sigmaBd) + 0.425;
}

Alphas shoulderAlphas(double d, double D, double r) {
    return {alphaFormula(d, D, r, 0.62, 3.5, 0.0, 0.0), alphaFormula(d, D, r, 0.62, 5.8, 0.2, 3.0),
            alphaFormula(d, D, r, 3.4, 19.0, 1.0, 2.0)};
}

Alphas roundGrooveAlphas(double d, double D, double r) {
    return {alphaFormula(d, D, r, 0.22, 1.37, 0.0, 0.0), alphaFormula(d, D, r, 0.2, 2.75, 0.0, 0.0),
            alphaFormula(d, D, r, 0.7, 10.3, 0.0, 0.0)};
}

Result assess(const Notch& notch, const Material& material, const Stresses& s, LoadCase loadCase) {
    Result result;
    result.loadCase = loadCase;
    if (!(notch.d > 0.0) || !(material.sigmaB > 0.0) || !(material.sigmaS > 0.0) || !(notch.dEff > 0.0)) {
        return refused(result, "diameter, d_eff and both strengths must be above 0");
    }
    const auto K1B = k1(material.materialClass, notch.dEff, false);
    const auto K1S = k1(material.materialClass, notch.dEff, true);
    if (!K1B || !K1S) {
        return refused(result, "d_eff above 500 mm, where DIN 743 gives no size factor");
    }
    result.K1B = *K1B;
    result.K1S = *K1S;
    result.sigmaBd = *K1B * material.sigmaB;
    result.sigmaSd = *K1S * material.sigmaS;
    const bool hardLayer = hardSurfaceLayer(notch.treatment);

    LoadingFactors& zd = result.tension;
    LoadingFactors& b = result.bending;
    LoadingFactors& t = result.torsion;
    const double sigmaBd = result.sigmaBd;
    // Roughness: the formula for notches with alpha and the plain shaft; for experimental notch
    // factors measured on specimens of Rz 20 um, relative to that roughness; inside the hub of a
    // feather key or press fit, contained in beta.
    auto roughness = [&](double referenceRz) {
        zd.KF = b.KF = kfSigma(notch.rz, sigmaBd) / kfSigma(referenceRz, sigmaBd);
        t.KF = kfTau(notch.rz, sigmaBd) / kfTau(referenceRz, sigmaBd);
    };
    auto experimental = [&](double dBK, double betaZd, double betaB, double betaT) {
        result.dBK = dBK;
        for (auto [f, beta] : {std::pair<LoadingFactors*, double>{&zd, betaZd}, {&b, betaB}, {&t, betaT}}) {
            f->betaReference = beta;
            f->K3ratio = k3(dBK, beta) / k3(notch.d, beta);
            f->beta = beta * *f->K3ratio;
        }
    };

    switch (notch.kind) {
    case NotchKind::Shoulder:
    case NotchKind::RoundGroove: {
        if (!(notch.D > notch.d) || !(notch.r > 0.0)) {
            return refused(result, "the notch needs D above d and a radius above 0");
        }
        const double depth = (notch.D - notch.d) / 2.0;
        if (notch.r / depth < 0.03) {
            return refused(result, "r/t below 0.03, outside the alpha formula's range");
        }
        if (notch.d / notch.D > 0.98) {
            return refused(result, "d/D above 0.98, outside the alpha formula's range");
        }
        const bool shoulder = notch.kind == NotchKind::Shoulder;
        const Alphas alphas = shoulder ? shoulderAlphas(notch.d, notch.D, notch.r)
                                       : roundGrooveAlphas(notch.d, notch.D, notch.r);
        if (alphas.tension > 6.0 || alphas.bending > 6.0 || alphas.torsion > 6.0) {
            return refused(result, "alpha above 6, outside the formula's range");
        }
        result.phi = notch.d / notch.D > 0.67 ? 1.0 / (4.0 * std::sqrt(depth / notch.r) + 2.0) : 0.0;
        const double normal = (shoulder ? 2.3 : 2.0) * (1.0 + result.phi) / notch.r;
        const double shear = (shoulder ? 1.15 : 1.0) / notch.r;
        for (auto [f, alpha, G] : {std::tuple<LoadingFactors*, double, double>{&zd, alphas.tension, normal},
                                   {&b, alphas.bending, normal},
                                   {&t, alphas.torsion, shear}}) {
            f->alpha = alpha;
            f->G = G;
            f->n = std::min(supportNumber(G, result.sigmaSd, hardLayer), alpha);
            f->beta = alpha / *f->n;
        }
        roughness(1.0);
        break;
    }
    case NotchKind::FeatherKey: {
        const double beta = 3.0 * std::pow(sigmaBd / 1000.0, 0.38);
        experimental(40.0, beta, beta, 0.56 * beta + 0.1);
        break;
    }
    case NotchKind::PressFit: {
        const double beta = 2.7 * std::pow(sigmaBd / 1000.0, 0.43);
        experimental(40.0, beta, beta, 0.65 * beta);
        break;
    }
    case NotchKind::RetainingRingGroove: {
        if (!(notch.t > 0.0) || !(notch.m > 0.0) || notch.r < 0.0) {
            return refused(result, "the groove needs a depth and a width above 0");
        }
        const double rho = std::pow(10.0, -(0.514 + 0.00152 * result.sigmaSd));
        const double rfNormal = notch.r + 2.9 * rho;
        const double rfShear = notch.r + rho;
        double betaZd = std::min(0.9 * (1.27 + 1.17 * std::sqrt(notch.t / rfNormal)), 4.0);
        double betaB = std::min(0.9 * (1.14 + 1.08 * std::sqrt(notch.t / rfNormal)), 4.0);
        double betaT = std::min(1.48 + 0.45 * std::sqrt(notch.t / rfShear), 2.5);
        if (notch.m / notch.t < 1.4) {
            const double narrow = 1.08 * std::pow(notch.m / notch.t, -0.2);
            betaZd = std::min(betaZd * narrow, 4.0);
            betaB = std::min(betaB * narrow, 4.0);
            betaT = std::min(betaT * narrow, 2.5);
        }
        experimental(30.0, betaZd, betaB, betaT);
        roughness(20.0);
        break;
    }
    case NotchKind::SharpGroove: {
        const double ratio = notch.t / notch.d;
        if (!(ratio > 0.0) || ratio > 0.2) {
            return refused(result, "t/d outside 0 to 0.2, beyond the sharp-groove formula");
        }
        if (ratio < 0.05) {
            result.notes.push_back(
                "t/d below 0.05: the sharp-groove formula (0.05 to 0.2) taken as an upper bound");
        }
        const double betaB = 0.0923 * sigmaBd / 100.0 + 0.985;
        experimental(15.0, 0.109 * sigmaBd / 100.0 + 1.074, betaB, 0.8 * betaB);
        roughness(20.0);
        break;
    }
    case NotchKind::Plain:
        roughness(1.0);
        break;
    }

    const double KV = notch.kv > 0.0 ? notch.kv : 1.0;
    result.KV = KV;
    zd.K2 = 1.0;
    b.K2 = t.K2 = k2(notch.d);
    for (LoadingFactors* f : {&zd, &b, &t}) {
        f->K = (f->beta / f->K2 + 1.0 / f->KF - 1.0) / KV;
    }
    const double fatigueBase = *K1B * material.sigmaB;
    zd.WK = 0.4 * fatigueBase / zd.K;
    b.WK = 0.5 * fatigueBase / b.K;
    t.WK = 0.3 * fatigueBase / t.K;
    for (LoadingFactors* f : {&zd, &b, &t}) {
        f->psi = f->WK / (2.0 * fatigueBase - f->WK);
    }

    // Component yield limits.
    zd.K2F = 1.0;
    b.K2F = hardLayer ? 1.0 : (notch.hollow ? 1.1 : 1.2);
    t.K2F = hardLayer ? 1.0 : (notch.hollow ? 1.0 : 1.2);
    if (circumferential(notch.kind) && !hardLayer) {
        zd.gammaF = yieldIncrease(zd.alpha.value_or(zd.beta));
        b.gammaF = yieldIncrease(b.alpha.value_or(b.beta));
    }
    zd.FK = *K1S * zd.K2F * zd.gammaF * material.sigmaS;
    b.FK = *K1S * b.K2F * b.gammaF * material.sigmaS;
    t.FK = *K1S * t.K2F * t.gammaF * material.sigmaS / std::sqrt(3.0);

    // Equivalent mean stress; a compressive mean stress is taken by its size (no credit).
    const double normalMean = s.axialMean + s.bendingMean;
    result.sigmaMv = std::sqrt(normalMean * normalMean + 3.0 * s.torsionMean * s.torsionMean);
    result.tauMv = result.sigmaMv / std::sqrt(3.0);
    zd.ADK = amplitudeLimit(loadCase, result.sigmaMv, std::fabs(s.axialAmplitude), zd.WK, zd.FK, zd.psi);
    b.ADK = amplitudeLimit(loadCase, result.sigmaMv, std::fabs(s.bendingAmplitude), b.WK, b.FK, b.psi);
    t.ADK = amplitudeLimit(loadCase, result.tauMv, std::fabs(s.torsionAmplitude), t.WK, t.FK, t.psi);

    result.SD =
        safety(share(s.axialAmplitude, zd.ADK.value_or(0.0)), share(s.bendingAmplitude, b.ADK.value_or(0.0)),
               share(s.torsionAmplitude, t.ADK.value_or(0.0)));
    result.SF = safety(share(s.axialMax, zd.FK), share(s.bendingMax, b.FK), share(s.torsionMax, t.FK));
    result.checked = true;
    return result;
}

} // namespace zelm::din743
