#include "checks/BearingLife.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zelm::iso281 {

namespace {

// ISO 281, table 3, single-row deep-groove ball bearings with normal clearance: f0*Fa/C0, e and Y
// (X = 0.56 beyond e).
struct DeepGrooveRow {
    double ratio, e, Y;
};
constexpr std::array<DeepGrooveRow, 9> kDeepGroove{{{0.172, 0.19, 2.30},
                                                    {0.345, 0.22, 1.99},
                                                    {0.689, 0.26, 1.71},
                                                    {1.03, 0.28, 1.55},
                                                    {1.38, 0.30, 1.45},
                                                    {2.07, 0.34, 1.31},
                                                    {3.45, 0.38, 1.15},
                                                    {5.17, 0.42, 1.04},
                                                    {6.89, 0.44, 1.00}}};

struct ReliabilityRow {
    double reliability, a1;
};
constexpr std::array<ReliabilityRow, 14> kReliability{{{90.0, 1.0},
                                                       {95.0, 0.64},
                                                       {96.0, 0.55},
                                                       {97.0, 0.47},
                                                       {98.0, 0.37},
                                                       {99.0, 0.25},
                                                       {99.2, 0.22},
                                                       {99.4, 0.19},
                                                       {99.6, 0.16},
                                                       {99.8, 0.12},
                                                       {99.9, 0.093},
                                                       {99.92, 0.077},
                                                       {99.94, 0.064},
                                                       {99.95, 0.05}}};

constexpr double kMaxLifeFactor = 50.0;

Life refused(Life life, std::string reason) {
    life.checked = false;
    life.notCheckedReason = std::move(reason);
    return life;
}

} // namespace

bool isBallBearing(BearingType type) {
    return type == BearingType::DeepGrooveBall || type == BearingType::AngularContactBall ||
           type == BearingType::SelfAligningBall;
}

std::optional<double> reliabilityFactor(double reliability) {
    for (const auto& row : kReliability) {
        if (std::fabs(row.reliability - reliability) < 1e-9) {
            return row.a1;
        }
    }
    return std::nullopt;
}

const std::vector<double>& reliabilities() {
    static const std::vector<double> values = [] {
        std::vector<double> v;
        for (const auto& row : kReliability) {
            v.push_back(row.reliability);
        }
        return v;
    }();
    return values;
}

DeepGrooveFactors deepGrooveFactors(double ratio) {
    if (ratio <= kDeepGroove.front().ratio) {
        return {kDeepGroove.front().e, kDeepGroove.front().Y};
    }
    for (std::size_t i = 1; i < kDeepGroove.size(); ++i) {
        const DeepGrooveRow& hi = kDeepGroove[i];
        if (ratio <= hi.ratio) {
            const DeepGrooveRow& lo = kDeepGroove[i - 1];
            const double f = (ratio - lo.ratio) / (hi.ratio - lo.ratio);
            return {lo.e + f * (hi.e - lo.e), lo.Y + f * (hi.Y - lo.Y)};
        }
    }
    return {kDeepGroove.back().e, kDeepGroove.back().Y};
}

double referenceViscosity(double n, double dm) {
    return n < 1000.0 ? 45000.0 * std::pow(n, -0.83) * std::pow(dm, -0.5)
                      : 4500.0 * std::pow(n, -0.5) * std::pow(dm, -0.5);
}

double lifeModificationFactor(bool ball, double kappa, double eCCuOverP) {
    const double k = std::min(kappa, 4.0);
    // The constants of ISO 281, 9.3.2, by kappa range.
    const double exponent = k < 0.4 ? 0.054381 : (k < 1.0 ? 0.19087 : 0.071739);
    double bracket = 0.0;
    if (ball) {
        const double c = k < 0.4 ? 2.2649 : 1.9987;
        bracket = 1.0 - std::pow(2.5671 - c / std::pow(k, exponent), 0.83) * std::cbrt(eCCuOverP);
        if (bracket <= 0.0) {
            return kMaxLifeFactor;
        }
        return std::min(0.1 * std::pow(bracket, -9.3), kMaxLifeFactor);
    }
    const double c = k < 0.4 ? 1.3993 : 1.2348;
    bracket = 1.0 - (1.5859 - c / std::pow(k, exponent)) * std::pow(eCCuOverP, 0.4);
    if (bracket <= 0.0) {
        return kMaxLifeFactor;
    }
    return std::min(0.1 * std::pow(bracket, -9.185), kMaxLifeFactor);
}

Life ratingLife(const Bearing& b, const Operation& op) {
    Life life;
    if (b.type == BearingType::Plain) {
        return refused(life, "a plain bearing has no rating life");
    }
    if (!(b.C > 0.0)) {
        return refused(life, "no dynamic load rating C");
    }
    const double Fr = std::fabs(op.Fr);
    const double Fa = std::fabs(op.Fa);
    const bool ball = isBallBearing(b.type);
    life.p = ball ? 3.0 : 10.0 / 3.0;
    switch (b.type) {
    case BearingType::DeepGrooveBall:
        if (Fa > 0.0) {
            if (!(b.C0 > 0.0) || !(b.f0 > 0.0)) {
                return refused(life, "an axial load needs C0 and f0 of the deep-groove ball bearing");
            }
            life.f0FaC0 = b.f0 * Fa / b.C0;
            if (*life.f0FaC0 > kDeepGroove.back().ratio) {
                life.notes.push_back("f0*Fa/C0 beyond the table (6.89): its last row taken");
            }
            const DeepGrooveFactors f = deepGrooveFactors(*life.f0FaC0);
            life.e = f.e;
            if (Fr == 0.0 || Fa / Fr > f.e) {
                life.X = 0.56;
                life.Y = f.Y;
            }
        }
        break;
    case BearingType::CylindricalRoller:
        if (Fa > 0.0) {
            life.notes.push_back(
                "axial load not in P: a cylindrical roller bearing's rating takes radial load only");
        }
        break;
    default:
        if (!(b.e > 0.0) || !(b.X > 0.0 || b.Y > 0.0)) {
            return refused(life, "the bearing needs e, X and Y from its maker");
        }
        life.e = b.e;
        if (Fr == 0.0 || Fa / Fr > b.e) {
            life.X = b.X;
            life.Y = b.Y;
        } else {
            life.Y = b.Y1;
        }
        break;
    }
    life.P = life.X * Fr + life.Y * Fa;
    if (!(life.P > 0.0)) {
        return refused(life, "no load on the bearing");
    }
    const auto a1 = reliabilityFactor(op.reliability);
    if (!a1) {
        return refused(life, "no reliability factor a1 for that reliability");
    }
    life.a1 = *a1;
    life.L10 = std::pow(b.C / life.P, life.p);
    double aIso = 1.0;
    if (op.lubrication && op.speed && b.Cu && b.dm) {
        life.nu1 = referenceViscosity(*op.speed, *b.dm);
        life.kappa = op.lubrication->viscosity / *life.nu1;
        if (*life.kappa < 0.1) {
            life.notes.push_back("viscosity ratio below 0.1, outside a_ISO: the modified life is not given");
        } else {
            if (*life.kappa > 4.0) {
                life.notes.push_back("viscosity ratio above 4: a_ISO taken at 4");
            }
            life.aISO =
                lifeModificationFactor(ball, *life.kappa, op.lubrication->contamination * *b.Cu / life.P);
            aIso = *life.aISO;
        }
    } else if (op.lubrication) {
        life.notes.push_back("a_ISO needs the speed, the fatigue load limit Cu and the mean diameter dm");
    }
    life.Lnm = life.a1 * aIso * life.L10;
    if (op.speed && *op.speed > 0.0) {
        const double hoursPerMillion = 1e6 / (60.0 * *op.speed);
        life.L10h = life.L10 * hoursPerMillion;
        life.Lnmh = life.Lnm * hoursPerMillion;
        if (op.requiredHours) {
            life.verdict = *life.Lnmh >= *op.requiredHours ? Verdict::Ok : Verdict::Exceeded;
        }
    }
    life.checked = true;
    return life;
}

} // namespace zelm::iso281
