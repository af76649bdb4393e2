// The rating life of a rolling bearing by ISO 281: the dynamic equivalent load P = X*Fr + Y*Fa
// (for deep-groove ball bearings X and Y from f0*Fa/C0 by the standard's table, for the other
// types the maker's e, X and Y), the basic rating life L10 = (C/P)^p in millions of revolutions
// and in hours at the speed, the reliability factor a1 and, when the oil's viscosity, the
// contamination factor and the fatigue load limit Cu are known, the life modification factor
// a_ISO of the modified rating life Lnm = a1 * a_ISO * L10. Pure functions; the bearing's data
// come from the user (typed, or a row of the user's bearing file).
#pragma once

#include "checks/ShaftChecks.h"

#include <optional>
#include <string>
#include <vector>

namespace zelm::iso281 {

struct Bearing {
    BearingType type = BearingType::DeepGrooveBall;
    std::string designation; // the user's name for it, for the output
    double C = 0.0;          // basic dynamic load rating, N
    double C0 = 0.0;         // basic static load rating, N (deep-groove ball bearings)
    double f0 = 0.0;         // calculation factor f0 (deep-groove ball bearings)
    // The other types: P = Fr + Y1*Fa while Fa/Fr <= e, X*Fr + Y*Fa beyond.
    double e = 0.0, X = 0.0, Y = 0.0, Y1 = 0.0;
    std::optional<double> Cu; // fatigue load limit, N
    std::optional<double> dm; // mean diameter (d + D) / 2, mm
};

struct Lubrication {
    double viscosity = 0.0;     // kinematic viscosity at operating temperature, mm^2/s
    double contamination = 0.0; // e_C, 0 to 1
};

struct Operation {
    double Fr = 0.0;             // radial load, N
    double Fa = 0.0;             // axial load, N
    std::optional<double> speed; // rpm
    double reliability = 90.0;   // %
    std::optional<Lubrication> lubrication;
    std::optional<double> requiredHours;
};

struct Life {
    bool checked = false;
    std::string notCheckedReason;
    std::vector<std::string> notes;
    double X = 1.0, Y = 0.0;
    std::optional<double> e;      // the limit of Fa/Fr used
    std::optional<double> f0FaC0; // deep-groove ball bearings
    double P = 0.0;               // N
    double p = 3.0;               // life exponent
    double L10 = 0.0;             // million revolutions
    std::optional<double> L10h;   // hours, with a speed
    double a1 = 1.0;
    std::optional<double> nu1, kappa; // reference viscosity mm^2/s, viscosity ratio
    std::optional<double> aISO;
    double Lnm = 0.0;           // a1 * a_ISO * L10 (a1 * L10 without a_ISO), million revolutions
    std::optional<double> Lnmh; // hours
    Verdict verdict = Verdict::NotChecked;
};

// The reliability factor a1 for a reliability in % (90, 95, 96, 97, 98, 99 and the standard's
// steps to 99.95); none for other values.
std::optional<double> reliabilityFactor(double reliability);
// The reliabilities a1 is given for, in order.
const std::vector<double>& reliabilities();
// e and Y of a deep-groove ball bearing (normal clearance) at f0*Fa/C0, interpolated linearly in
// the standard's table and held at its ends.
struct DeepGrooveFactors {
    double e, Y;
};
DeepGrooveFactors deepGrooveFactors(double f0FaOverC0);
// The reference viscosity nu1 (mm^2/s) at speed n (rpm) and mean diameter dm (mm).
double referenceViscosity(double n, double dm);
// The life modification factor for a ball (or roller) bearing at viscosity ratio kappa and
// e_C * Cu / P, limited to 50; kappa is taken in 0.1 to 4 (above 4 as 4).
double lifeModificationFactor(bool ball, double kappa, double eCCuOverP);

// The whole life of one bearing under one load.
Life ratingLife(const Bearing& bearing, const Operation& operation);

bool isBallBearing(BearingType type);

} // namespace zelm::iso281
