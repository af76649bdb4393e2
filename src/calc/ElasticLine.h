// The shaft's elastic line solved to rounding precision, independently of the per-millimetre
// tables: statically determinate reactions, the bending moment as piecewise polynomials between
// section ends, supports and loads, and slope and deflection by Gauss-Legendre integration of
// M/(E*I) over every piece. Cones keep their true taper (diameter, stiffness and weight vary along
// them); everything else is as the calculation models it (grooves and keyways do not weaken).
//
// Units: positions and deflections mm, forces N, moments N*m, slopes rad, E N/mm^2. Signs follow
// the calculation: radial forces and the self-weight act in the same sense, reactions count
// against them, the internal moment is that of everything left of x, slope' = M/(E*I) and
// deflection' = slope, with the deflection 0 at both supports.
#pragma once

#include "model/ZELMShafts.h"

#include <array>
#include <vector>

namespace zelm {

// A shaft reduced to what its bending needs.
struct BeamModel {
    // A section as the beam takes it from the shaft's SectionGeometry (diameters twice its
    // radii), held by both its ends so that cutting it at a support leaves every end exactly
    // where it was, and with the sense of its weight.
    struct Section {
        double start = 0.0, end = 0.0; // mm from the left end
        double startDiameter = 0.0;    // mm; a cylinder has both diameters equal
        double endDiameter = 0.0;      // mm
        // The sense of its self-weight: 1 as gravity acts, -1 reversed (Rayleigh's overhangs).
        double weightFactor = 1.0;
    };
    struct Load {
        double position = 0.0;          // mm
        std::array<double, 2> force{};  // N, xy and xz
        std::array<double, 2> moment{}; // N*m, xy and xz
    };
    std::vector<Section> sections;    // in order, gapless from 0
    std::array<double, 2> supports{}; // mm, support 1 left of support 2
    std::vector<Load> loads;
    double modulusOfElasticity = 0.0; // N/mm^2
    double weightPerVolume = 0.0;     // N/mm^3; the self-weight acts in the xy plane

    // The model of a shaft with two supports, its sections from sectionGeometry: cones taper
    // from Diameter (left) to SecondConeDiameter (right). withLoads false keeps the self-weight alone. Throws
    // ZelmError for a design that cannot be solved (not two supports, a support or load beyond the shaft, a
    // section without length or diameter, coinciding supports).
    static BeamModel fromShaft(const ZELMShafts& shaft, double modElasShaft, double spMassShaft,
                               bool withLoads = true);

    double length() const { return sections.empty() ? 0.0 : sections.back().end; }
    // The same beam with every section cut where a support stands inside it (the cones' ends at
    // their diameters there), so that each section lies wholly on an overhang or in the span.
    BeamModel cutAtSupports() const;
    // Diameter (mm) at x inside section i (0-based).
    double diameterAt(std::size_t i, double x) const;
};

class ElasticLine {
public:
    // Solves both planes. Throws ZelmError when the result would not be finite.
    explicit ElasticLine(BeamModel model);

    const BeamModel& model() const { return model_; }
    // Reaction (N) of support 0 or 1 in plane 0 (xy) or 1 (xz).
    double reaction(int support, int plane) const { return reactions_[plane][support]; }
    // Total self-weight (N).
    double weight() const { return weight_; }
    // Internal bending moment (N*m) at x, loads and supports at x not yet included (left limit).
    double moment(double x, int plane) const;
    double slope(double x, int plane) const;      // rad
    double deflection(double x, int plane) const; // mm
    // Slope and deflection of both planes (xy, xz) at x = 0, 1, 2, ... last mm into the tables,
    // which must hold last + 1 entries: on a cylinder's piece from the integrated polynomial of its
    // moment, on a cone's by integration from the point before. last must not lie beyond the shaft.
    // The values equal slope(x) and deflection(x) to rounding.
    void sampleMillimetres(long long last, const std::array<std::vector<double>*, 2>& slopes,
                           const std::array<std::vector<double>*, 2>& deflections) const;

    // The largest resultant deflection sqrt(xy^2 + xz^2) (mm) and its position: sampled on every
    // piece and refined to 1e-9 of the length around each sampled maximum.
    struct Extreme {
        double value = 0.0;
        double position = 0.0;
    };
    Extreme largestDeflection() const;

    // Integrals over the shaft for the energy of the xy plane: the strain energy term
    // int M^2/(E*I) dx (N*mm) and the kinetic term int m*w^2 dx (kg*mm^2) with m the mass per mm.
    double bendingEnergyIntegral() const;
    double massDeflectionIntegral(double spMassShaft) const;

private:
    // A stretch between two consecutive points where the moment's polynomial changes (0, section
    // ends, supports, loads, the length).
    struct Piece {
        double start = 0.0, end = 0.0;
        std::size_t section = 0;
        bool tapered = false;
        // The moment of both planes inside the piece: the sum of moment[plane][k] * (x - start)^k
        // (N*mm), of degree 4 on a cone (its weight grows with d^2) and 2 on a cylinder.
        std::array<std::array<double, 5>, 2> moment{};
        std::array<double, 2> slopeAtStart{};      // phi, particular solution (0 at x = 0)
        std::array<double, 2> deflectionAtStart{}; // u, particular solution
    };
    // Moments of both planes at x (N*mm), loads and supports at x not yet included.
    std::array<double, 2> momentsNmm(double x) const;
    // The moment polynomials of a piece from start inside section (see Piece::moment).
    std::array<std::array<double, 5>, 2> momentPolynomials(double start, std::size_t section) const;
    double inertiaAt(std::size_t section, double x) const;
    // How many intervals of the 8-point rule a..b inside the piece needs: one on a cylinder, on a
    // cone enough that d changes by at most kTaperRatio over each.
    int intervals(const Piece& piece, double a, double b) const;
    // int_a^b kappa and int_a^b (b - t) kappa, both planes, for a..b inside one piece.
    void integrate(const Piece& piece, double a, double b, std::array<double, 2>& first,
                   std::array<double, 2>& second) const;
    const Piece& pieceAt(double x) const;

    BeamModel model_;
    std::vector<Piece> pieces_;
    std::array<std::array<double, 2>, 2> reactions_{};
    std::vector<double> sectionWeight_;   // N
    std::vector<double> sectionCentroid_; // mm from the left end
    double weight_ = 0.0;
    // The line through the particular solution that puts the deflection to 0 at both supports:
    // w = u + offset + gradient * x.
    std::array<double, 2> offset_{}, gradient_{};
};

} // namespace zelm
