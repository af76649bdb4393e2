// Rayleigh's quotient and the finite-element eigenvalue of the first bending mode.
#include "checks/CriticalSpeed.h"

#include "support/Arithmetic.h"
#include "support/ZelmError.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace zelm {

namespace {

// Element count of the finite-element model per shaft length: the first eigenvalue of cubic
// elements converges with h^4, so 240 elements leave it within 1e-8.
constexpr int kElementsPerLength = 240;
constexpr int kHalfBand = 3; // two degrees of freedom per node, neighbours only
constexpr int kMaxIterations = 300;

// A symmetric band matrix: band[i][j] holds A(i, i + j).
using Band = std::vector<std::array<double, kHalfBand + 1>>;

void addElement(Band& matrix, std::size_t firstDof, const double (&element)[4][4]) {
    for (std::size_t r = 0; r < 4; ++r) {
        for (std::size_t c = r; c < 4; ++c) {
            matrix[firstDof + r][c - r] += element[r][c];
        }
    }
}

std::vector<double> multiply(const Band& matrix, const std::vector<double>& x) {
    const std::size_t n = x.size();
    std::vector<double> y(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        y[i] += matrix[i][0] * x[i];
        for (std::size_t j = 1; j <= kHalfBand && i + j < n; ++j) {
            y[i] += matrix[i][j] * x[i + j];
            y[i + j] += matrix[i][j] * x[i];
        }
    }
    return y;
}

// In place LDL^T factorisation of a positive definite band matrix: band[i][0] becomes D(i),
// band[i][j] L(i + j, i).
void factorise(Band& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = i >= kHalfBand ? i - kHalfBand : 0; k < i; ++k) {
            const double lik = a[k][i - k];
            a[i][0] -= lik * lik * a[k][0];
            for (std::size_t j = 1; j <= kHalfBand && i + j < n; ++j) {
                if (i + j - k <= kHalfBand) {
                    a[i][j] -= lik * a[k][i + j - k] * a[k][0];
                }
            }
        }
        if (!(a[i][0] > 0.0)) {
            throw ZelmError(ErrorKind::DivisionByZero, "the shaft is not held by its supports");
        }
        for (std::size_t j = 1; j <= kHalfBand && i + j < n; ++j) {
            a[i][j] /= a[i][0];
        }
    }
}

void solve(const Band& factors, std::vector<double>& x) {
    const std::size_t n = x.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 1; j <= kHalfBand && i + j < n; ++j) {
            x[i + j] -= factors[i][j] * x[i];
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        x[i] /= factors[i][0];
    }
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = 1; j <= kHalfBand && i + j < n; ++j) {
            x[i] -= factors[i][j] * x[i + j];
        }
    }
}

double dot(const std::vector<double>& a, const std::vector<double>& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sum += a[i] * b[i];
    }
    return sum;
}

} // namespace

double revolutionsPerMinute(double omega) {
    return 30.0 * omega / kPi;
}

double finiteElementCriticalSpeed(const BeamModel& beam, double spMassShaft, int elementsPerLength,
                                  int* elementCount) {
    // Nodes at section ends and supports, each piece cut into elements of at most hMax.
    const double length = beam.length(), hMax = length / elementsPerLength;
    std::vector<double> cuts{0.0};
    for (const auto& s : beam.sections) {
        cuts.push_back(s.end);
    }
    cuts.insert(cuts.end(), beam.supports.begin(), beam.supports.end());
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<double> nodes{0.0};
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const int count = std::max(1, static_cast<int>(std::ceil((cuts[k + 1] - cuts[k]) / hMax)));
        for (int e = 1; e <= count; ++e) {
            nodes.push_back(e == count ? cuts[k + 1] : cuts[k] + (cuts[k + 1] - cuts[k]) * e / count);
        }
    }

    // Units: mm, N, kg; K in N/mm, M in kg, so an eigenvalue lambda is omega^2/1000.
    const std::size_t dofs = 2 * nodes.size();
    Band stiffness(dofs, {0.0, 0.0, 0.0, 0.0}), mass(dofs, {0.0, 0.0, 0.0, 0.0});
    std::size_t section = 0;
    for (std::size_t e = 0; e + 1 < nodes.size(); ++e) {
        const double a = nodes[e], b = nodes[e + 1], h = b - a;
        while (section + 1 < beam.sections.size() && beam.sections[section].end <= a) {
            ++section;
        }
        const double da = beam.diameterAt(section, a), db = beam.diameterAt(section, b);
        const double dm = (da + db) / 2.0;
        const double EI = beam.modulusOfElasticity * circleSecondMoment(dm);
        // The exact mass of the (possibly tapered) element.
        const double m = spMassShaft * 1e-9 * kPi / 4.0 * (da * da + da * db + db * db) / 3.0;
        const double k = EI / (h * h * h), q = m * h / 420.0;
        const double ke[4][4] = {{12 * k, 6 * h * k, -12 * k, 6 * h * k},
                                 {6 * h * k, 4 * h * h * k, -6 * h * k, 2 * h * h * k},
                                 {-12 * k, -6 * h * k, 12 * k, -6 * h * k},
                                 {6 * h * k, 2 * h * h * k, -6 * h * k, 4 * h * h * k}};
        const double me[4][4] = {{156 * q, 22 * h * q, 54 * q, -13 * h * q},
                                 {22 * h * q, 4 * h * h * q, 13 * h * q, -3 * h * h * q},
                                 {54 * q, 13 * h * q, 156 * q, -22 * h * q},
                                 {-13 * h * q, -3 * h * h * q, -22 * h * q, 4 * h * h * q}};
        addElement(stiffness, 2 * e, ke);
        addElement(mass, 2 * e, me);
    }
    // Pinned supports: the deflection there is held at 0 (a unit stiffness, no mass).
    for (double s : beam.supports) {
        const auto node =
            static_cast<std::size_t>(std::lower_bound(nodes.begin(), nodes.end(), s) - nodes.begin());
        const std::size_t dof = 2 * node;
        for (std::size_t j = 0; j <= kHalfBand; ++j) {
            if (dof + j < dofs) {
                stiffness[dof][j] = mass[dof][j] = 0.0;
            }
            if (j > 0 && dof >= j) {
                stiffness[dof - j][j] = mass[dof - j][j] = 0.0;
            }
        }
        stiffness[dof][0] = 1.0;
    }

    // Inverse iteration from the self-weight line (the first step from a uniform load).
    factorise(stiffness);
    std::vector<double> x(dofs, 0.0);
    for (std::size_t i = 0; i < dofs; i += 2) {
        x[i] = 1.0;
    }
    double lambda = 0.0;
    for (int iteration = 0; iteration < kMaxIterations; ++iteration) {
        // K y = M x, so y'Ky = y'Mx and the quotient needs no K.
        const std::vector<double> mx = multiply(mass, x);
        std::vector<double> y = mx;
        solve(stiffness, y);
        const std::vector<double> my = multiply(mass, y);
        const double next = dot(y, mx) / dot(y, my);
        const double norm = std::sqrt(dot(y, my));
        if (!(norm > 0.0) || !std::isfinite(norm)) {
            throw ZelmError(ErrorKind::Overflow, "the eigenvalue of the shaft cannot be found");
        }
        for (double& v : y) {
            v /= norm;
        }
        x = std::move(y);
        const bool converged = iteration > 2 && std::fabs(next - lambda) <= 1e-14 * next;
        lambda = next;
        if (converged) {
            break;
        }
    }
    if (elementCount) {
        *elementCount = static_cast<int>(nodes.size() - 1);
    }
    return revolutionsPerMinute(std::sqrt(checkedResult(1000.0 * lambda)));
}

CriticalSpeed criticalSpeed(const BeamModel& beam, double spMassShaft) {
    BeamModel selfWeight = beam;
    selfWeight.loads.clear();
    if (!(spMassShaft > 0.0)) {
        throw ZelmError(ErrorKind::InvalidValue, "a critical speed needs the specific mass");
    }
    selfWeight.weightPerVolume = spMassShaft * (kGravity * 1e-9);
    // The classical shape for overhangs: their weight acts against the span's, so that they swing
    // opposite to it as in the first mode; with gravity alone an overhang would hang the same
    // way as the span and the quotient would lie far above the critical speed.
    selfWeight = selfWeight.cutAtSupports();
    for (auto& s : selfWeight.sections) {
        if (s.end <= selfWeight.supports[0] || s.start >= selfWeight.supports[1]) {
            s.weightFactor = -1.0;
        }
    }
    const ElasticLine line(selfWeight);
    CriticalSpeed result;
    // omega^2 = int M^2/(EI) / int m w^2, N*mm over kg*mm^2: times 1000 for 1/s^2.
    const double omegaSquared =
        checkedDivide(1000.0 * line.bendingEnergyIntegral(), line.massDeflectionIntegral(spMassShaft));
    result.rayleighRpm = revolutionsPerMinute(std::sqrt(omegaSquared));
    result.finiteElementRpm =
        finiteElementCriticalSpeed(beam, spMassShaft, kElementsPerLength, &result.elements);
    return result;
}

} // namespace zelm
