// The calculation engine of a shaft on two supports: positions, section properties, self-weight,
// support reactions and the support rotations from the loads and from the self-weight.
//
// Units inside: mm, N, N*mm for sums of moments, N*m for moment diagrams, N/mm^2 for the modulus
// of elasticity, kg/m^3 for the specific mass, rad for rotations. Model lengths (m) are
// multiplied by 1000 where they are read. Reactions count positive against the radial forces and
// the self-weight; the self-weight acts in the xy plane only.
#pragma once

#include "calc/CalculationState.h"
#include "model/RunState.h"
#include "model/ZELMShafts.h"

#include <cstdint>
#include <vector>

namespace zelm {

// The properties of a round section of diameter d (mm) as the calculation keeps them: second
// moment of area pi*d^4/64 and polar pi*d^4/32 (mm^4), radius (mm), the moduli inertia/radius
// (mm^3) and the area pi*d^2/4 (mm^2). Throws ZelmError when a value is not finite.
struct SectionProperties {
    double inertia = 0.0, radius = 0.0, modulus = 0.0, polarInertia = 0.0, polarModulus = 0.0, area = 0.0;
};
SectionProperties sectionProperties(double d);

// Weight in N of a cylinder of diameter d and length L (mm) of a material of the given specific
// mass (kg/m^3); 0 when the computation fails.
double sectionWeight(double d, double L, double spMassShaft);

// The material defaults of a calculation: only outside update mode, no chosen material gives
// steel (210000 / 81000 / 7850); then a modulus of elasticity of 0 becomes 210000 and a specific
// mass of 0 becomes 7850. Update mode uses the values as they are.
void applyMaterialDefaults(RunState& run);
// The part of those defaults that holds for a chosen material: a modulus of elasticity of 0
// becomes 210000 and a specific mass of 0 becomes 7850; the modulus of rigidity stays.
void applyZeroMaterialDefaults(RunState& run);

// Kinds of point in a moment diagram over the span.
enum class MomentPointKind : int16_t {
    SectionBoundary, // the end of a section; passing it moves the walk to the next section
    LoadPoint,       // a load; for a concentrated bending moment the point just left of its jump
    JumpEnd,         // the point just right of a concentrated bending moment's jump
    SupportPoint,
};

// One point of a moment diagram: position (mm) and moment (N*m). The diagram is linear between
// consecutive points and 0 at a support that has no point.
struct MomentPoint {
    double x = 0.0;
    double moment = 0.0;
    MomentPointKind kind = MomentPointKind::SectionBoundary;
};

// Sorts by ascending position with the exchange sort the engine has always used (compare each
// position with every later one, swap when the earlier lies further right).
void exchangeSort(std::vector<MomentPoint>& points);

// One calculation run on a shaft with the given material values, writing the calculation state
// and the reactions and rotations of supports 1 and 2. Each stage traps its own failures (a
// division by zero, an overflow, an index outside an array): it ends at the failing element,
// keeps what it wrote, and the run goes on with the next stage. Nothing infinite or NaN is ever
// written.
class mod2SupportsCalculation {
public:
    // Planes as the engine numbers them.
    static constexpr int16_t kPlaneXY = 1;
    static constexpr int16_t kPlaneXZ = 2;

    mod2SupportsCalculation(ZELMShafts& shaft, double modElasShaft, double spMassShaft,
                            CalculationState& state);

    // The seven stages in order. The supports' rotations are added to, so they must be 0 first.
    void run();

    // Each stage below traps its own failures: it ends at the failing element, keeps what it
    // wrote, and never throws a ZelmError.

    // Positions, section properties and self-weight.
    void computeSectionEnds();
    void computeLoadPositions();
    void computeSupportPositions();
    void computeSectionProperties();
    void computeSectionWeights();
    // Support reactions in both planes, assigned to supports 1 and 2.
    void computeReactions();
    // Rotation stages of the loads, then of the self-weight.
    void calculateSupportRotations();

    void rotationsFromForcesBetween();
    void rotationsFromCouplesBetween();
    void rotationsFromForcesLeft();
    void rotationsFromCouplesLeft();
    void rotationsFromForcesRight();
    void rotationsFromCouplesRight();
    void selfWeightRotationsBetween(int16_t p, int16_t q);
    void selfWeightRotationsLeft(int16_t p, int16_t q);
    void selfWeightRotationsRight(int16_t p, int16_t q);

    double sectionWeight(double d, double L) const;
    // Sum over all loads of the radial force (bending moment) of plane 1 (xy) or 2 (xz); 0 for
    // another plane number.
    double sumRadialForces(int16_t plane) const;
    double sumBendingMoments(int16_t plane) const;
    // The smallest second moment of area (mm^4) of the sections that hold the span between
    // supports p (left) and q (right).
    double spanReferenceInertia(int16_t p, int16_t q) const;
    // Moment-area evaluation of one sorted diagram over the span: adds the rotations of both
    // supports to the plane's rotation accumulators. Throws on failure.
    void spanRotations(const std::vector<MomentPoint>& points, int16_t plane);
    // Bending moment (N*m) of the span's self-weight at t mm right of support 1, R1s being the
    // span weight's reaction at support 1 (N).
    double selfWeightMomentAt(double t, double R1s) const;

private:
    enum class LoadGroup {
        ForcesBetween,
        CouplesBetween,
        ForcesLeft,
        CouplesLeft,
        ForcesRight,
        CouplesRight
    };

    void loadRotationStage(LoadGroup group);
    void addAccumulatorsToSupports(bool bothPlanes);
    void selfWeightOverhangStage(bool leftSide);
    // First section of the span: support 1's, or the next one when support 1 sits at its end.
    int16_t firstSpanSection() const;
    // The section boundaries strictly inside the span, in section order.
    std::vector<double> spanBoundaries() const;
    // Calls add(i, low, high) for the part low..high (mm) of every section i that lies between
    // from and to and has a length, in section order.
    template <typename Add> void forEachPiece(double from, double to, Add add) const;

    ZELMShafts& shaft_;
    double modElasShaft_;
    double spMassShaft_;
    CalculationState& state_;
};

// The designer's calculation: material defaults of the run state (see applyMaterialDefaults),
// then every stage on the run state's shaft.
void calculateShaft(RunState& run, CalculationState& state);

// -1 when two supports stand at exactly the same position in the calculation state, else 1.
int16_t CheckSupports(const CalculationState& state);

} // namespace zelm
