#include "checks/SignOffChecks.h"

#include "materials/MaterialDatabase.h"
#include "support/Settings.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zelm {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kInteriorSamples = 8;

struct InternalForces {
    double moment = 0.0; // resultant bending moment, N*m
    double torque = 0.0; // N*m
    double axial = 0.0;  // N
};

InternalForces forcesAt(const PointForceInputs& inputs, double x) {
    InternalForces f;
    f.moment = std::hypot(bendingMomentAt(inputs, x, Plane::XY), bendingMomentAt(inputs, x, Plane::XZ));
    const int c = containingSection(inputs, x);
    if (c == 0) {
        return f;
    }
    const auto& section = inputs.sections[static_cast<std::size_t>(c - 1)];
    f.torque = torsionalStressAt(inputs, x) * section.polarModulus / 1000.0;
    f.axial = axialStressAt(inputs, x) * section.area;
    return f;
}

din743::Stresses notchStresses(const InternalForces& f, double d, const CheckSettingsRecord& record) {
    const double bending = 32000.0 * f.moment / (kPi * d * d * d);
    const double torsion = std::fabs(16000.0 * f.torque / (kPi * d * d * d));
    const double axial = 4.0 * f.axial / (kPi * d * d);
    din743::Stresses s;
    s.bendingAmplitude = bending; // the shaft turns: bending is fully reversed
    s.bendingMax = record.peakFactor * bending;
    s.axialMean = axial;
    s.axialMax = record.peakFactor * std::fabs(axial);
    switch (record.torsion) {
    case TorsionKind::Static:
        s.torsionMean = torsion;
        break;
    case TorsionKind::Pulsating:
        s.torsionMean = s.torsionAmplitude = torsion / 2.0;
        break;
    case TorsionKind::Alternating:
        s.torsionAmplitude = torsion;
        break;
    }
    s.torsionMax = record.peakFactor * torsion;
    return s;
}

// The positions a site is evaluated at: both one-sided limits of a point notch; for an extent,
// its ends, both sides of every support and load inside it, and evenly spaced points between.
std::vector<double> candidates(const PointForceInputs& inputs, const NotchSite& site, double length) {
    const double hair = 1e-6 * std::max(1.0, length);
    std::vector<double> xs;
    auto add = [&](double x) { xs.push_back(std::clamp(x, hair, std::max(hair, length - hair))); };
    if (site.to <= site.from) {
        add(site.from - hair);
        add(site.from + hair);
        return xs;
    }
    add(site.from + hair);
    add(site.to - hair);
    auto inside = [&](double p) {
        if (p > site.from && p < site.to) {
            add(p - hair);
            add(p + hair);
        }
    };
    for (const auto& s : inputs.supports) {
        inside(s.position);
    }
    for (const auto& l : inputs.loads) {
        inside(l.position);
    }
    for (int i = 1; i < kInteriorSamples; ++i) {
        add(site.from + (site.to - site.from) * i / kInteriorSamples);
    }
    return xs;
}

double diameterAt(const NotchSite& site, double x) {
    if (site.to <= site.from) {
        return site.dFrom;
    }
    const double f = std::clamp((x - site.from) / (site.to - site.from), 0.0, 1.0);
    return site.dFrom + f * (site.dTo - site.dFrom);
}

// The section (1-based) that holds x; a boundary belongs to the left one. 0 when none does.
int sectionAt(const ShaftGeometry& g, double x) {
    for (std::size_t i = 0; i < g.sections.size(); ++i) {
        if (x <= g.sections[i].end() + 1e-9) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

double radiusAt(const SectionGeometry& s, double x) {
    if (s.length <= 0.0) {
        return s.startRadius;
    }
    const double f = std::clamp((x - s.start) / s.length, 0.0, 1.0);
    return s.startRadius + f * (s.endRadius - s.startRadius);
}

} // namespace

std::vector<NotchSite> gatherNotches(const ShaftGeometry& g, const std::vector<double>& supportPositions,
                                     const CheckSettingsRecord& record) {
    std::vector<NotchSite> sites;
    for (std::size_t i = 0; i < g.sections.size(); ++i) {
        const SectionGeometry& s = g.sections[i];
        const int number = static_cast<int>(i) + 1;
        NotchSite plain;
        plain.kind = din743::NotchKind::Plain;
        plain.feature = "section " + std::to_string(number);
        plain.section = number;
        plain.from = s.start;
        plain.to = s.end();
        plain.dFrom = 2.0 * s.startRadius;
        plain.dTo = 2.0 * s.endRadius;
        sites.push_back(plain);

        if (i + 1 < g.sections.size()) {
            const SectionGeometry& next = g.sections[i + 1];
            const double left = s.endRadius, right = next.startRadius;
            if (std::fabs(left - right) > 1e-9) {
                NotchSite shoulder;
                shoulder.kind = din743::NotchKind::Shoulder;
                shoulder.feature = "shoulder after section " + std::to_string(number);
                shoulder.section = left < right ? number : number + 1;
                shoulder.from = shoulder.to = s.end();
                shoulder.dFrom = shoulder.dTo = 2.0 * std::min(left, right);
                shoulder.D = 2.0 * std::max(left, right);
                if (const auto r = record.filletRadiusAfter(number)) {
                    shoulder.r = *r;
                    if (record.filletRadii.count(number) == 0) {
                        shoulder.notes.push_back("fillet radius: the default for all shoulders");
                    }
                } else {
                    shoulder.notChecked = "fillet radius unknown";
                }
                sites.push_back(shoulder);
            }
        }
    }
    for (const RingGrooveGeometry& groove : g.ringGrooves) {
        NotchSite site;
        site.kind = din743::NotchKind::RetainingRingGroove;
        site.feature = "ring groove " + groove.name;
        site.section = sectionAt(g, groove.position);
        site.from = groove.position;
        site.to = groove.position + groove.width;
        site.dFrom = site.dTo = 2.0 * groove.bottomRadius;
        site.D = 2.0 * groove.radius;
        site.t = groove.radius - groove.bottomRadius;
        site.m = groove.width;
        site.notes.push_back("corner radius taken as 0 (sharp corners)");
        sites.push_back(site);
    }
    for (const KeywayGeometry& key : g.keyways) {
        NotchSite site;
        site.kind = din743::NotchKind::FeatherKey;
        site.feature = "keyway " + key.name;
        site.section = sectionAt(g, key.position);
        site.from = key.position;
        site.to = key.position + key.length;
        site.dFrom = site.dTo = 2.0 * key.radius;
        sites.push_back(site);
    }
    for (const LocknutGrooveGeometry& slot : g.locknutGrooves) {
        NotchSite site;
        site.kind = din743::NotchKind::SharpGroove;
        site.feature = "locknut groove " + slot.name;
        site.from = std::min(slot.end, slot.closedEnd());
        site.to = std::max(slot.end, slot.closedEnd());
        site.section = sectionAt(g, (site.from + site.to) / 2.0);
        site.dFrom = site.dTo = 2.0 * slot.bottom();
        site.D = 2.0 * slot.radius;
        site.t = slot.depth;
        site.model = "the locknut's thread as a sharp circumferential groove of the slot's depth";
        sites.push_back(site);
    }
    for (std::size_t j = 0; j < 2 && j < supportPositions.size(); ++j) {
        if (!record.pressFit[j]) {
            continue;
        }
        const double x = supportPositions[j];
        const int number = sectionAt(g, x);
        if (number == 0) {
            continue;
        }
        const SectionGeometry& s = g.sections[static_cast<std::size_t>(number - 1)];
        NotchSite site;
        site.kind = din743::NotchKind::PressFit;
        site.feature = "press fit at support " + std::to_string(j + 1);
        site.section = number;
        site.from = s.start;
        site.to = s.end();
        site.dFrom = 2.0 * radiusAt(s, s.start);
        site.dTo = 2.0 * radiusAt(s, s.end());
        site.notes.push_back("seat taken as the whole section (the hub's width is not known)");
        sites.push_back(site);
    }
    std::stable_sort(sites.begin(), sites.end(),
                     [](const NotchSite& a, const NotchSite& b) { return a.from < b.from; });
    return sites;
}

FatigueMaterial fatigueMaterial(const RunState& run, const CheckSettingsRecord& record) {
    FatigueMaterial out;
    std::optional<din743::MaterialClass> materialClass = record.materialClass;
    std::optional<double> sigmaB = record.tensileStrength, sigmaS = record.yieldStrength;
    std::string source = "check settings";
    if ((!materialClass || !sigmaB || !sigmaS) && run.materialIndex >= 1 && !run.selectedMaterial.empty()) {
        MaterialDatabase database;
        database.openMaterialDatabase(run.standardChoosen, productSettings());
        if (database.isOpen()) {
            try {
                if (const auto row = database.readFatigueRow(run.materialIndex)) {
                    materialClass =
                        materialClass ? materialClass : din743::materialClassNamed(row->materialClass);
                    sigmaB = sigmaB ? sigmaB : row->tensileStrength;
                    sigmaS = sigmaS ? sigmaS : row->yieldStrength;
                    source = (record.materialClass || record.tensileStrength || record.yieldStrength)
                                 ? "check settings and material file: " + row->source
                                 : "material file: " + row->source;
                } else {
                    out.reason =
                        "the material \"" + run.selectedMaterial +
                        "\" has no DIN 743 class (DIN 743 covers steels of its classes); give class and "
                        "strengths in the check settings";
                }
            } catch (const ZelmError& error) {
                out.reason = error.what();
            }
        } else {
            out.reason =
                "the material file of standard " + std::to_string(run.standardChoosen) + " cannot be read";
        }
    }
    if (materialClass && sigmaB && sigmaS) {
        out.material = din743::Material{*materialClass, *sigmaB, *sigmaS};
        out.source = source;
        out.reason.clear();
    } else if (out.reason.empty()) {
        out.reason = std::string("the material's ") +
                     (!materialClass ? "DIN 743 class"
                      : !sigmaB      ? "tensile strength"
                                     : "yield strength") +
                     " is not known: give it in the check settings";
    }
    return out;
}

FatigueCheck checkFatigue(const PointForceInputs& inputs, const std::vector<NotchSite>& sites,
                          const FatigueMaterial& material, const CheckSettingsRecord& record,
                          double largestDiameter) {
    FatigueCheck check;
    check.loadCase = record.loadCase;
    check.torsion = record.torsion;
    check.peakFactor = record.peakFactor;
    check.sMin = record.sMin;
    check.dEff = record.dEff.value_or(largestDiameter);
    check.material = material;
    const double length = inputs.sections.empty() ? 0.0 : inputs.sections.back().end;
    bool anyExceeded = false, anyNotChecked = false;
    for (const NotchSite& site : sites) {
        NotchCheck row;
        row.site = site;
        row.x = row.xSF = site.from;
        row.d = site.dFrom;
        if (!site.notChecked.empty() || !material.material) {
            row.result.notCheckedReason = !site.notChecked.empty() ? site.notChecked : material.reason;
        } else {
            din743::Notch notch;
            notch.kind = site.kind;
            notch.D = site.D;
            notch.r = site.r;
            notch.t = site.t;
            notch.m = site.m;
            notch.rz = record.roughnessOf(site.section);
            notch.treatment = record.treatment;
            notch.kv = record.kv;
            notch.dEff = check.dEff;
            bool first = true;
            double smallestSF = std::numeric_limits<double>::infinity();
            for (double x : candidates(inputs, site, length)) {
                notch.d = diameterAt(site, x);
                const din743::Stresses stresses = notchStresses(forcesAt(inputs, x), notch.d, record);
                din743::Result result = din743::assess(notch, *material.material, stresses, record.loadCase);
                if (!result.checked) {
                    row.result = std::move(result);
                    break;
                }
                if (result.SF < smallestSF || first) {
                    smallestSF = result.SF;
                    row.xSF = x;
                }
                if (first || result.SD < row.result.SD) {
                    row.x = x;
                    row.d = notch.d;
                    row.stresses = stresses;
                    row.result = std::move(result);
                }
                first = false;
            }
            if (row.result.checked) {
                row.result.SF = smallestSF;
            }
        }
        for (const std::string& note : site.notes) {
            row.result.notes.insert(row.result.notes.begin(), note);
        }
        if (row.result.checked) {
            row.verdict = row.result.SD >= record.sMin && row.result.SF >= record.sMin ? Verdict::Ok
                                                                                       : Verdict::Exceeded;
            anyExceeded = anyExceeded || row.verdict == Verdict::Exceeded;
            const std::size_t index = check.notches.size();
            if (!check.smallestSD || row.result.SD < check.notches[*check.smallestSD].result.SD) {
                check.smallestSD = index;
            }
            if (!check.smallestSF || row.result.SF < check.notches[*check.smallestSF].result.SF) {
                check.smallestSF = index;
            }
        } else {
            anyNotChecked = true;
        }
        check.notches.push_back(std::move(row));
    }
    check.verdict = anyExceeded ? Verdict::Exceeded
                                : (anyNotChecked || sites.empty() ? Verdict::NotChecked : Verdict::Ok);
    return check;
}

BearingLifeCheck checkBearingLives(const PointForceInputs& inputs, const CheckSettingsRecord& record,
                                   std::optional<double> speed) {
    BearingLifeCheck check;
    check.speed = speed ? speed : record.speed;
    check.requiredHours = record.requiredHours;
    check.reliability = record.reliability;
    const double axial = std::fabs(totalAxialForce(inputs));
    bool axialTaken = false;
    bool anyExceeded = false, anyNotChecked = false;
    for (std::size_t j = 0; j < 2 && j < inputs.supports.size(); ++j) {
        const auto& s = inputs.supports[j];
        auto& row = check.supports[j];
        row.position = s.position;
        row.Fr = std::hypot(s.reactionXY, s.reactionXZ);
        if (s.axiallyRigid && !axialTaken) {
            row.Fa = axial;
            axialTaken = true;
        }
        if (!record.bearings[j]) {
            row.life.notCheckedReason =
                "no bearing data for support " + std::to_string(j + 1) + " in the check settings";
        } else {
            row.bearing = record.bearings[j]->bearing;
            iso281::Operation op;
            op.Fr = row.Fr;
            op.Fa = row.Fa;
            op.speed = check.speed;
            op.reliability = record.reliability;
            op.lubrication = record.lubrication;
            op.requiredHours = record.requiredHours;
            row.life = iso281::ratingLife(*row.bearing, op);
            if (row.life.checked && !check.speed) {
                row.life.notes.push_back("no speed: the life in hours and the verdict need one");
            }
        }
        anyExceeded = anyExceeded || row.life.verdict == Verdict::Exceeded;
        anyNotChecked = anyNotChecked || row.life.verdict == Verdict::NotChecked;
    }
    check.verdict = anyExceeded ? Verdict::Exceeded : (anyNotChecked ? Verdict::NotChecked : Verdict::Ok);
    return check;
}

SignOff runSignOffChecks(RunState& run, const CalculationState& state, const CheckSettingsRecord& record,
                         const std::optional<double>& speed) {
    SignOff out;
    const ZELMShafts& shaft = run.shaftModel();
    const PointForceInputs inputs = PointForceInputs::capture(shaft, state);
    const PartDesign design = partDesign(shaft);
    std::vector<double> supports;
    for (const auto& s : inputs.supports) {
        supports.push_back(s.position);
    }
    const std::vector<NotchSite> sites = gatherNotches(design.geometry, supports, record);
    out.fatigue = checkFatigue(inputs, sites, fatigueMaterial(run, record), record,
                               2.0 * design.geometry.largestRadius());
    out.lives = checkBearingLives(inputs, record, speed);
    return out;
}

} // namespace zelm
