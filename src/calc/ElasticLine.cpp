// The elastic line by piecewise integration: see ElasticLine.h.
#include "calc/ElasticLine.h"

#include "model/ShaftGeometry.h"
#include "model/ShaftLayout.h"
#include "support/Arithmetic.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zelm {

namespace {

// Gauss-Legendre rule of 8 points on [-1, 1]: exact for polynomials up to degree 15, so exact
// for a cylinder's moment (degree 2) times the lever (degree 1).
constexpr std::array<double, 4> kNodes{0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                                       0.9602898564975363};
constexpr std::array<double, 4> kWeights{0.3626837833783620, 0.3137066458778873, 0.2223810344533745,
                                         0.1012285362903763};
// A cone's curvature is its moment (degree 4) over d(x)^4 with d linear in x. Integrated on
// intervals over which d changes by at most this factor, the pole at d = 0 lies at least 11
// half-intervals from each interval's middle, and the 8-point rule stays within about 1e-16 of the
// integral (its error falls as 22^-16 times the integrand's growth towards the pole).
constexpr double kTaperRatio = 1.2;
// Samples per piece in the search for the largest deflection.
constexpr int kDeflectionSamples = 16;

// Calls visit(t, weight) for the Gauss points of a..b.
template <typename Visit> void gaussPoints(double a, double b, int intervals, Visit visit) {
    // Maps each of the intervals equal parts of a..b onto [-1, 1] and scales the weights by the
    // half-width. For example, a = 0, b = 10 and two intervals give midpoints 2.5 and 7.5 with a
    // half-width of 2.5.
    const double step = (b - a) / intervals;
    for (int k = 0; k < intervals; ++k) {
        const double mid = a + step * (k + 0.5), half = step / 2.0;
        for (std::size_t i = 0; i < kNodes.size(); ++i) {
            // The nodes are symmetric, so each one is visited mirrored on both sides of the
            // midpoint with the same weight. That gives 8 points per interval.
            visit(mid - half * kNodes[i], half * kWeights[i]);
            visit(mid + half * kNodes[i], half * kWeights[i]);
        }
    }
}

// Every design that cannot be solved ends here as an InvalidValue error carrying the given reason.
[[noreturn]] void refuse(const std::string& why) {
    throw ZelmError(ErrorKind::InvalidValue, why);
}

// Element numbers are 1-based, so the valid range is 1..Count.
void requireSection(const ZELMShafts& shaft, int16_t element) {
    if (element < 1 || element > shaft.Count()) {
        refuse("a support or load stands on a section the shaft does not have");
    }
}

} // namespace

BeamModel BeamModel::fromShaft(const ZELMShafts& shaft, double modElasShaft, double spMassShaft,
                               bool withLoads) {
    BeamModel model;
    // Checked first, before the layout is built or any support is read.
    if (shaft.SupportCount() != 2) {
        refuse("the shaft needs exactly two supports");
    }
    const ShaftLayout layout(shaft);
    for (int16_t i = 1; i <= shaft.Count(); ++i) {
        const SectionGeometry s = sectionGeometry(shaft, layout, i);
        const double end = s.end(), d = 2.0 * s.startRadius, second = 2.0 * s.endRadius;
        // The comparisons are negated so that a NaN length or diameter is refused as well.
        if (!(end > s.start) || !std::isfinite(end) || !(d > 0.0) || !(second > 0.0)) {
            refuse("section " + std::to_string(i) + " has no length or no diameter");
        }
        model.sections.push_back({s.start, end, d, second});
    }
    if (model.sections.empty()) {
        refuse("the shaft has no sections");
    }
    // Positions up to length + margin are accepted and clamped to the length with min below.
    // Anything further out is refused.
    const double length = model.length(), margin = lengthMargin(length);
    for (int j = 0; j < 2; ++j) {
        const auto number = static_cast<int16_t>(j + 1);
        requireSection(shaft, shaft.Supports(number).ElementNumber());
        model.supports[static_cast<std::size_t>(j)] = std::min(layout.supportPosition(number), length);
    }
    // The negated comparison also refuses coinciding supports and NaN positions, which keeps the
    // span strictly positive for the reactions.
    if (!(model.supports[1] - model.supports[0] > 0.0) || model.supports[1] > length + margin) {
        refuse("the supports must stand apart on the shaft, support 1 left of support 2");
    }
    if (withLoads) {
        for (int16_t j = 1; j <= shaft.LoadCount(); ++j) {
            const ShaftsLoads& l = shaft.Loads(j);
            requireSection(shaft, l.ElementNumber());
            const double p = layout.loadPosition(j);
            // A load within the margin beyond the end is kept and clamped onto the end. Anything
            // further out is refused.
            if (p > length + margin) {
                refuse("load " + std::to_string(j) + " stands beyond the shaft");
            }
            model.loads.push_back({std::min(p, length),
                                   {l.RadialForce_XYPlane(), l.RadialForce_XZPlane()},
                                   {l.BendingMoment_XYPlane(), l.BendingMoment_XZPlane()}});
        }
    }
    model.modulusOfElasticity = modElasShaft;
    // With a density in kg/m^3, the factor 1e-9 turns the weight per m^3 into N/mm^3, the unit of
    // weightPerVolume.
    model.weightPerVolume = spMassShaft * (kGravity * 1e-9);
    return model;
}

BeamModel BeamModel::cutAtSupports() const {
    // Copies supports, loads and material, then rebuilds the sections. Each cut piece keeps its
    // section's weightFactor.
    BeamModel cut = *this;
    cut.sections.clear();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        Section rest = sections[i];
        // Support 1 lies left of support 2, so rest.start only moves right. For example, a section
        // from 0 to 100 with d going 20 to 40 and a support at 50 becomes 0..50 (20 to 30) and
        // 50..100 (30 to 40).
        for (double s : supports) {
            if (s > rest.start && s < rest.end) {
                // The diameter comes from the uncut section i of this model, so both halves stay
                // on the same straight taper.
                const double d = diameterAt(i, s);
                cut.sections.push_back({rest.start, s, rest.startDiameter, d, rest.weightFactor});
                rest.start = s;
                rest.startDiameter = d;
            }
        }
        cut.sections.push_back(rest);
    }
    return cut;
}

double BeamModel::diameterAt(std::size_t i, double x) const {
    const Section& s = sections[i];
    // Linear interpolation between the section's end diameters. It relies on end > start, which
    // fromShaft guarantees.
    return s.startDiameter + (s.endDiameter - s.startDiameter) * (x - s.start) / (s.end - s.start);
}

ElasticLine::ElasticLine(BeamModel model) : model_(std::move(model)) {
    const auto& sections = model_.sections;
    if (sections.empty() || !(model_.modulusOfElasticity > 0.0)) {
        refuse("the shaft cannot be solved without sections and a modulus of elasticity");
    }

    // Weights and centroids: a section's load per mm is c*d(u)^2 with d = alpha + beta*u.
    const double c = model_.weightPerVolume * kPi / 4.0;
    for (const auto& s : sections) {
        const double L = s.end - s.start, alpha = s.startDiameter, beta = (s.endDiameter - alpha) / L;
        const double cs = c * s.weightFactor;
        // The weight is the integral of cs*(alpha + beta*u)^2 over 0..L. For a cylinder with alpha
        // = 10 and L = 100 this gives 10000*cs.
        const double w = cs * (alpha * alpha * L + alpha * beta * L * L + beta * beta * L * L * L / 3.0);
        // This is the integral of u*(alpha + beta*u)^2. For a cylinder it is alpha^2*L^2/2, which
        // puts the centroid at L/2.
        const double firstMoment = cs * (alpha * alpha * L * L / 2.0 + 2.0 * alpha * beta * L * L * L / 3.0 +
                                         beta * beta * L * L * L * L / 4.0);
        sectionWeight_.push_back(w);
        // A weightless section (for example with weightPerVolume 0) takes its midpoint, so that no
        // division by zero occurs.
        sectionCentroid_.push_back(w != 0.0 ? s.start + firstMoment / w : (s.start + s.end) / 2.0);
        weight_ += w;
    }

    // Reactions from equilibrium about support 1: R2*Ls = sum F*(p - s1) + W*(c - s1) - 1000*sum B.
    const double s1 = model_.supports[0], span = model_.supports[1] - s1;
    for (int plane = 0; plane < 2; ++plane) {
        double total = 0.0, aboutFirst = 0.0;
        for (const auto& l : model_.loads) {
            total += l.force[plane];
            // Load moments are given in N*m; the factor 1000 brings them to N*mm like the force
            // levers.
            aboutFirst += l.force[plane] * (l.position - s1) - 1000.0 * l.moment[plane];
        }
        // The self-weight acts in the xy plane only.
        if (plane == 0) {
            total += weight_;
            for (std::size_t i = 0; i < sections.size(); ++i) {
                aboutFirst += sectionWeight_[i] * (sectionCentroid_[i] - s1);
            }
        }
        reactions_[plane][1] = checkedDivide(aboutFirst, span);
        // Vertical equilibrium gives the first reaction. For example, 100 N at x = 100 with
        // supports at 0 and 200 and no weight gives R2 = 100*100/200 = 50 and R1 = 50.
        reactions_[plane][0] = total - reactions_[plane][1];
    }

    // The points where the moment's polynomial changes.
    std::vector<double> breakpoints{0.0};
    for (const auto& s : sections) {
        breakpoints.push_back(s.end);
    }
    for (double s : model_.supports) {
        breakpoints.push_back(s);
    }
    for (const auto& l : model_.loads) {
        breakpoints.push_back(l.position);
    }
    // Sorting and removing duplicates leaves strictly increasing points. A load standing on a
    // section end or support then adds no empty piece.
    std::sort(breakpoints.begin(), breakpoints.end());
    breakpoints.erase(std::unique(breakpoints.begin(), breakpoints.end()), breakpoints.end());

    // The particular solution u with u(0) = u'(0) = 0, piece by piece.
    std::array<double, 2> phi{}, u{};
    std::size_t section = 0;
    for (std::size_t k = 0; k + 1 < breakpoints.size(); ++k) {
        Piece piece;
        piece.start = breakpoints[k];
        piece.end = breakpoints[k + 1];
        // Every section end is a breakpoint, so each piece lies inside one section. This loop
        // finds that section.
        while (section + 1 < sections.size() && sections[section].end <= piece.start) {
            ++section;
        }
        piece.section = section;
        piece.tapered = sections[section].startDiameter != sections[section].endDiameter;
        // The polynomial is built at the piece's start, so its variable is t = x - piece.start.
        piece.moment = momentPolynomials(piece.start, section);
        piece.slopeAtStart = phi;
        piece.deflectionAtStart = u;
        std::array<double, 2> first{}, second{};
        integrate(piece, piece.start, piece.end, first, second);
        for (int plane = 0; plane < 2; ++plane) {
            // The deflection must be advanced with the slope from the piece's start before phi
            // moves on: u(b) = u(a) + phi(a)*(b - a) + int (b - t)*kappa.
            u[plane] += phi[plane] * (piece.end - piece.start) + second[plane];
            phi[plane] += first[plane];
        }
        pieces_.push_back(piece);
    }

    // w = u + offset + gradient*x with w = 0 at both supports.
    for (int plane = 0; plane < 2; ++plane) {
        // deflection() adds offset_ and gradient_, so they are zeroed here so that atSupport reads
        // the particular solution alone.
        offset_[plane] = 0.0;
        gradient_[plane] = 0.0;
    }
    std::array<std::array<double, 2>, 2> atSupport{};
    for (int j = 0; j < 2; ++j) {
        for (int plane = 0; plane < 2; ++plane) {
            atSupport[j][plane] = deflection(model_.supports[j], plane);
        }
    }
    for (int plane = 0; plane < 2; ++plane) {
        // With g = -(u2 - u1)/span and offset = -u1 - g*s1, w(s1) = u1 - u1 = 0 and w(s2) = u2 -
        // u1 + g*span = 0.
        gradient_[plane] = checkedDivide(-(atSupport[1][plane] - atSupport[0][plane]), span);
        offset_[plane] = checkedResult(-atSupport[0][plane] - gradient_[plane] * s1);
    }
}

std::array<double, 2> ElasticLine::momentsNmm(double x) const {
    std::array<double, 2> m{};
    for (int j = 0; j < 2; ++j) {
        // The strict comparison leaves out a support standing exactly at x, which makes this the
        // left limit.
        if (model_.supports[j] < x) {
            for (int plane = 0; plane < 2; ++plane) {
                m[plane] += reactions_[plane][j] * (x - model_.supports[j]);
            }
        }
    }
    for (const auto& l : model_.loads) {
        if (l.position < x) {
            for (int plane = 0; plane < 2; ++plane) {
                // A load's applied moment and its force lever both count against the reactions.
                m[plane] -= 1000.0 * l.moment[plane] + l.force[plane] * (x - l.position);
            }
        }
    }
    const double c = model_.weightPerVolume * kPi / 4.0;
    for (std::size_t i = 0; i < model_.sections.size(); ++i) {
        const auto& s = model_.sections[i];
        // The sections are in order: those wholly left of x act at their centroid, and the one
        // containing x contributes only its part left of x.
        if (s.end <= x) {
            m[0] -= sectionWeight_[i] * (x - sectionCentroid_[i]);
        } else {
            if (s.start < x) {
                const double u = x - s.start, alpha = s.startDiameter;
                const double beta = (s.endDiameter - alpha) / (s.end - s.start);
                // This is int_0^u c*(alpha + beta*v)^2*(u - v) dv. Later sections lie right of x,
                // hence the break.
                m[0] -= c * s.weightFactor *
                        (alpha * alpha * u * u / 2.0 + alpha * beta * u * u * u / 3.0 +
                         beta * beta * u * u * u * u / 12.0);
            }
            break;
        }
    }
    return m;
}

double ElasticLine::moment(double x, int plane) const {
    // Converts N*mm to the N*m of the public interface.
    return momentsNmm(x)[plane] / 1000.0;
}

std::array<std::array<double, 5>, 2> ElasticLine::momentPolynomials(double start, std::size_t section) const {
    // Everything at or left of start acts on the whole piece (see momentsNmm): a support's or
    // load's lever x - p is t + (start - p), a whole section's x - centroid likewise.
    std::array<std::array<double, 5>, 2> m{};
    for (int j = 0; j < 2; ++j) {
        // Unlike momentsNmm this uses <=, because a support at the piece's start acts on every x
        // inside the piece. Its lever x - p is t + (start - p).
        if (model_.supports[j] <= start) {
            for (int plane = 0; plane < 2; ++plane) {
                m[plane][0] += reactions_[plane][j] * (start - model_.supports[j]);
                m[plane][1] += reactions_[plane][j];
            }
        }
    }
    for (const auto& l : model_.loads) {
        if (l.position <= start) {
            for (int plane = 0; plane < 2; ++plane) {
                m[plane][0] -= 1000.0 * l.moment[plane] + l.force[plane] * (start - l.position);
                m[plane][1] -= l.force[plane];
            }
        }
    }
    // Every section before the piece's own one lies wholly left of start.
    for (std::size_t i = 0; i < section; ++i) {
        m[0][0] -= sectionWeight_[i] * (start - sectionCentroid_[i]);
        m[0][1] -= sectionWeight_[i];
    }
    // The piece's own section from its start: c*(alpha^2 u^2/2 + alpha beta u^3/3 + beta^2 u^4/12)
    // with u = t + u0, expanded in powers of t (t, u0 >= 0: each power's terms add up without
    // cancellation).
    const auto& s = model_.sections[section];
    const double c = model_.weightPerVolume * kPi / 4.0 * s.weightFactor;
    const double alpha = s.startDiameter, beta = (s.endDiameter - alpha) / (s.end - s.start);
    const std::array<double, 5> a{0.0, 0.0, c * alpha * alpha / 2.0, c * alpha * beta / 3.0,
                                  c * beta * beta / 12.0};
    const double u0 = start - s.start;
    constexpr std::array<std::array<double, 5>, 5> kBinomial{
        {{1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 2, 1, 0, 0}, {1, 3, 3, 1, 0}, {1, 4, 6, 4, 1}}};
    for (std::size_t k = 2; k < 5; ++k) {
        double power = 1.0; // u0^(k - j)
        // The term (t + u0)^k is expanded as the sum of C(k, j)*t^j*u0^(k - j). j counts down
        // while power gains a factor u0. For k = 2 this gives t^2 + 2*u0*t + u0^2.
        for (std::size_t j = k + 1; j-- > 0;) {
            m[0][j] -= a[k] * kBinomial[k][j] * power;
            power *= u0;
        }
    }
    return m;
}

double ElasticLine::inertiaAt(std::size_t section, double x) const {
    return circleSecondMoment(model_.diameterAt(section, x));
}

int ElasticLine::intervals(const Piece& piece, double a, double b) const {
    // On a cylinder the curvature is a polynomial of degree at most 4, and the weighted one of
    // degree 5, which a single 8-point interval integrates exactly.
    if (!piece.tapered) {
        return 1;
    }
    const double da = model_.diameterAt(piece.section, a), db = model_.diameterAt(piece.section, b);
    // Equal intervals: the one at the small end sees the largest ratio.
    const double needed = std::ceil(std::fabs(db - da) / (std::fmin(da, db) * (kTaperRatio - 1.0)));
    return static_cast<int>(std::clamp(needed, 1.0, 100000.0));
}

namespace {

double polynomialAt(const std::array<double, 5>& c, double t) {
    // Horner evaluation of c[0] + c[1]*t + ... + c[4]*t^4.
    return c[0] + t * (c[1] + t * (c[2] + t * (c[3] + t * c[4])));
}

} // namespace

void ElasticLine::integrate(const Piece& piece, double a, double b, std::array<double, 2>& first,
                            std::array<double, 2>& second) const {
    first = {};
    second = {};
    // An empty or reversed range leaves both integrals at zero.
    if (!(b > a)) {
        return;
    }
    // The second moment grows with d^4, and d linearly from d(a): I(x) = I(a)*(1 + taper*(x - a))^4
    // with taper the relative growth of d per mm (0 on a cylinder).
    const auto& s = model_.sections[piece.section];
    const double stiffnessAtA = model_.modulusOfElasticity * inertiaAt(piece.section, a);
    // d(x) = d(a)*(1 + taper*(x - a)). For example, d(a) = 10 growing 0.1 per mm gives taper 0.01,
    // so 10 mm further on r = 1.1 and the stiffness is 1.4641 times as high.
    const double taper =
        (s.endDiameter - s.startDiameter) / (s.end - s.start) / model_.diameterAt(piece.section, a);
    gaussPoints(a, b, intervals(piece, a, b), [&](double x, double weight) {
        const double r = 1.0 + taper * (x - a);
        const double stiffness = stiffnessAtA * (r * r) * (r * r);
        for (int plane = 0; plane < 2; ++plane) {
            // The polynomial is always evaluated in x - piece.start, even when a lies inside the
            // piece, as it does for slope() and sampleMillimetres.
            const double kappa = polynomialAt(piece.moment[plane], x - piece.start) / stiffness;
            first[plane] += weight * kappa;
            // Weighting by (b - x) turns the double integral of kappa from a into a single one.
            second[plane] += weight * (b - x) * kappa;
        }
    });
    for (int plane = 0; plane < 2; ++plane) {
        checkedResult(first[plane]);
        checkedResult(second[plane]);
    }
}

const ElasticLine::Piece& ElasticLine::pieceAt(double x) const {
    // Finds the first piece starting after x; the one before it contains x. An x left of 0 falls
    // to the first piece.
    auto it = std::upper_bound(pieces_.begin(), pieces_.end(), x,
                               [](double value, const Piece& p) { return value < p.start; });
    return it == pieces_.begin() ? pieces_.front() : *std::prev(it);
}

double ElasticLine::slope(double x, int plane) const {
    const Piece& p = pieceAt(x);
    std::array<double, 2> first{}, second{};
    integrate(p, p.start, x, first, second);
    // Adds only the gradient, because the constant offset has no slope.
    return p.slopeAtStart[plane] + first[plane] + gradient_[plane];
}

double ElasticLine::deflection(double x, int plane) const {
    const Piece& p = pieceAt(x);
    std::array<double, 2> first{}, second{};
    integrate(p, p.start, x, first, second);
    return p.deflectionAtStart[plane] + p.slopeAtStart[plane] * (x - p.start) + second[plane] +
           offset_[plane] + gradient_[plane] * x;
}

void ElasticLine::sampleMillimetres(long long last, const std::array<std::vector<double>*, 2>& slopes,
                                    const std::array<std::vector<double>*, 2>& deflections) const {
    const double E = model_.modulusOfElasticity;
    std::size_t index = 0;
    bool fresh = true;
    // A cylinder's piece: the moment's polynomial integrated once and twice from the piece's start
    // and divided by E*I, as coefficients of t = x - start (slope: t^1..t^5, deflection: t^2..t^6).
    std::array<std::array<double, 5>, 2> once{}, twice{};
    // A cone's piece: the particular solution at the point before.
    double from = 0.0;
    std::array<double, 2> phi{}, u{};
    for (long long k = 0; k <= last; ++k) {
        const double x = static_cast<double>(k);
        // A sample exactly at a piece's end stays in that piece, where the end value is still
        // reached.
        while (index + 1 < pieces_.size() && pieces_[index].end < x) {
            ++index;
            fresh = true;
        }
        const Piece& p = pieces_[index];
        if (fresh) {
            fresh = false;
            from = p.start;
            phi = p.slopeAtStart;
            u = p.deflectionAtStart;
            // A cylinder's stiffness is the same all along the piece, so its value at the start
            // serves for every sample.
            const double stiffness = E * inertiaAt(p.section, p.start);
            for (int plane = 0; plane < 2; ++plane) {
                for (std::size_t j = 0; j < 5; ++j) {
                    const auto power = static_cast<double>(j + 1);
                    // Integrating m_j*t^j gives t^(j+1)/(j+1), stored one power lower. For a
                    // constant moment M, once = M/(E*I) and twice = M/(2*E*I), so the slope gains
                    // t*M/(E*I) and the deflection t^2*M/(2*E*I).
                    once[plane][j] = p.moment[plane][j] / (power * stiffness);
                    twice[plane][j] = p.moment[plane][j] / (power * (power + 1.0) * stiffness);
                }
            }
        }
        const auto i = static_cast<std::size_t>(k);
        if (p.tapered) {
            std::array<double, 2> first{}, second{};
            // On a cone the integration steps from the previous sample, or from the piece's start
            // after a change, so each step spans at most 1 mm.
            integrate(p, from, x, first, second);
            for (int plane = 0; plane < 2; ++plane) {
                u[plane] += phi[plane] * (x - from) + second[plane];
                phi[plane] += first[plane];
            }
        }
        for (int plane = 0; plane < 2; ++plane) {
            double slope = phi[plane], deflection = u[plane];
            if (!p.tapered) {
                const double t = x - p.start;
                slope = p.slopeAtStart[plane] + t * polynomialAt(once[plane], t);
                deflection = p.deflectionAtStart[plane] + p.slopeAtStart[plane] * t +
                             t * t * polynomialAt(twice[plane], t);
            }
            (*slopes[static_cast<std::size_t>(plane)])[i] = checkedResult(slope + gradient_[plane]);
            (*deflections[static_cast<std::size_t>(plane)])[i] =
                checkedResult(deflection + offset_[plane] + gradient_[plane] * x);
        }
        from = x;
    }
}

ElasticLine::Extreme ElasticLine::largestDeflection() const {
    auto resultant = [&](double x) { return std::hypot(deflection(x, 0), deflection(x, 1)); };
    std::vector<double> xs, values;
    for (const Piece& p : pieces_) {
        // Only the first piece samples its start; every later piece begins at the previous end, so
        // its k = 0 would be a duplicate.
        for (int k = xs.empty() ? 0 : 1; k <= kDeflectionSamples; ++k) {
            const double x =
                k == kDeflectionSamples ? p.end : p.start + (p.end - p.start) * k / kDeflectionSamples;
            xs.push_back(x);
            values.push_back(resultant(x));
        }
    }
    Extreme best;
    // The search stops at 1e-9 of the length, and at no less than 1e-9 mm.
    const double tolerance = 1e-9 * std::fmax(1.0, model_.length());
    for (std::size_t k = 0; k < xs.size(); ++k) {
        // The >= comparisons count plateaus and both ends of the shaft as peaks.
        const bool peak =
            (k == 0 || values[k] >= values[k - 1]) && (k + 1 == xs.size() || values[k] >= values[k + 1]);
        if (!peak) {
            continue;
        }
        if (values[k] > best.value) {
            best = {values[k], xs[k]};
        }
        // Golden-section search between the neighbouring samples.
        double a = xs[k == 0 ? 0 : k - 1], b = xs[k + 1 == xs.size() ? k : k + 1];
        const double ratio = 0.6180339887498949;
        // Interior points at 0.382 and 0.618 of the bracket. Each step keeps the side of the
        // larger value and reuses one point, so only one new evaluation is needed.
        double c = b - ratio * (b - a), d = a + ratio * (b - a);
        double fc = resultant(c), fd = resultant(d);
        while (b - a > tolerance) {
            if (fc >= fd) {
                b = d;
                d = c;
                fd = fc;
                c = b - ratio * (b - a);
                fc = resultant(c);
            } else {
                a = c;
                c = d;
                fc = fd;
                d = a + ratio * (b - a);
                fd = resultant(d);
            }
        }
        // The final interior points are compared with the best value found so far, which already
        // holds the sampled peak.
        for (const auto& [x, v] : {std::pair{c, fc}, std::pair{d, fd}}) {
            if (v > best.value) {
                best = {v, x};
            }
        }
    }
    return best;
}

double ElasticLine::bendingEnergyIntegral() const {
    double sum = 0.0;
    for (const Piece& p : pieces_) {
        gaussPoints(p.start, p.end, intervals(p, p.start, p.end), [&](double x, double weight) {
            const double m = polynomialAt(p.moment[0], x - p.start);
            sum += weight * m * m / (model_.modulusOfElasticity * inertiaAt(p.section, x));
        });
    }
    return checkedResult(sum);
}

double ElasticLine::massDeflectionIntegral(double spMassShaft) const {
    double sum = 0.0;
    for (const Piece& p : pieces_) {
        // m*w^2 is a polynomial of degree 8 on a cylinder's piece: the 8-point rule is exact.
        gaussPoints(p.start, p.end, intervals(p, p.start, p.end), [&](double x, double weight) {
            const double d = model_.diameterAt(p.section, x);
            // A density in kg/m^3 times an area in mm^2 times 1e-9 gives kg per mm.
            const double massPerMm = spMassShaft * kPi * d * d / 4.0 * 1e-9;
            // Each call integrates again from its piece's start, so this costs one integration per
            // Gauss point.
            const double w = deflection(x, 0);
            sum += weight * massPerMm * w * w;
        });
    }
    return checkedResult(sum);
}

} // namespace zelm
