// The two checks a shaft is signed off with: fatigue and static strength by DIN 743 at every
// notch, and the rating life of both bearings by ISO 281. The notches are gathered from the
// shaft's typed geometry as sites (where, what kind, its dimensions); the stresses come from the
// calculation; the settings from the check settings record.
#pragma once

#include "checks/BearingLife.h"
#include "checks/CheckSettingsRecord.h"
#include "checks/Din743.h"
#include "model/RunState.h"
#include "model/ShaftGeometry.h"
#include "results/PointForces.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace zelm {

// One notch of the shaft, as the gathering finds it.
struct NotchSite {
    din743::NotchKind kind = din743::NotchKind::Plain;
    std::string feature; // e.g. "shoulder after section 2"
    int section = 0;     // the section it belongs to (1-based; a shoulder: the smaller side)
    // Its extent along x (mm); a point notch (a shoulder) has from == to and is evaluated on both
    // one-sided limits.
    double from = 0.0, to = 0.0;
    // The notch ground's diameter at from and at to (a cone's local diameter in between); D, r, t
    // and m as din743::Notch takes them.
    double dFrom = 0.0, dTo = 0.0;
    double D = 0.0, r = 0.0, t = 0.0, m = 0.0;
    // A model of our own where the standard has no formula (a locknut's thread as a sharp groove).
    std::string model;
    // Known before evaluation: why the notch cannot be assessed (e.g. "fillet radius unknown").
    std::string notChecked;
    std::vector<std::string> notes;
};

// The notches of the shaft in order along it: every section's plain surface, every shoulder (a
// diameter step; "fillet radius unknown" without a radius from the record), ring groove (as a
// retaining-ring groove), keyway (one feather key) and locknut groove (its thread as a sharp
// groove of the slot's depth, marked), and the bearing seats the record marks as press fits.
// supportPositions are the two supports' x (mm).
std::vector<NotchSite> gatherNotches(const ShaftGeometry& geometry,
                                     const std::vector<double>& supportPositions,
                                     const CheckSettingsRecord& record);

// The material the fatigue check starts from and where its values come from.
struct FatigueMaterial {
    std::optional<din743::Material> material;
    std::string source;
    std::string reason; // why there is none
};
// The record's typed class and strengths win; the rest from the DIN 743 row of the design's
// material in its standard's material file.
FatigueMaterial fatigueMaterial(const RunState& run, const CheckSettingsRecord& record);

struct NotchCheck {
    NotchSite site;
    double x = 0.0;            // where S_D is smallest within the extent, mm
    double d = 0.0;            // the notch diameter there, mm
    double xSF = 0.0;          // where S_F is smallest, mm
    din743::Stresses stresses; // at x
    din743::Result result;     // at x; SF is the smallest over the extent
    Verdict verdict = Verdict::NotChecked;
};

struct FatigueCheck {
    std::string method = "DIN 743 (2012), parts 1 to 3";
    din743::LoadCase loadCase = din743::LoadCase::Proportional;
    TorsionKind torsion = TorsionKind::Static;
    double peakFactor = 1.0;
    double sMin = 1.2;
    double dEff = 0.0;
    FatigueMaterial material;
    std::vector<NotchCheck> notches;
    std::optional<std::size_t> smallestSD, smallestSF; // indices into notches
    Verdict verdict = Verdict::NotChecked;
};

// The fatigue and static check at every site. dEff is the heat-treatment diameter when the record
// gives none (the shaft's largest diameter).
FatigueCheck checkFatigue(const PointForceInputs& inputs, const std::vector<NotchSite>& sites,
                          const FatigueMaterial& material, const CheckSettingsRecord& record,
                          double largestDiameter);

struct BearingLifeCheck {
    struct Support {
        double position = 0.0;
        std::optional<iso281::Bearing> bearing;
        double Fr = 0.0, Fa = 0.0; // N
        iso281::Life life;
    };
    std::array<Support, 2> supports;
    std::optional<double> speed, requiredHours;
    double reliability = 90.0;
    Verdict verdict = Verdict::NotChecked;
};

// Both bearings' lives: the radial load is the resultant reaction, the axially rigid support
// takes the sum of the axial forces. speed overrides the record's when given.
BearingLifeCheck checkBearingLives(const PointForceInputs& inputs, const CheckSettingsRecord& record,
                                   std::optional<double> speed);

struct SignOff {
    FatigueCheck fatigue;
    BearingLifeCheck lives;
};
// Both sign-off checks of a calculated design. speed (the command line's) wins over the record's.
SignOff runSignOffChecks(RunState& run, const CalculationState& state, const CheckSettingsRecord& record,
                         const std::optional<double>& speed);

} // namespace zelm
