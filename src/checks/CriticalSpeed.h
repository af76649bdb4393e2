// The first bending critical speed of the shaft on its two supports, from its own mass and
// stiffness only (attached gears, pulleys and couplings would lower it), by two methods side by
// side: Rayleigh's quotient on the static deflection line of the self-weight (on an overhang
// reversed, as the first mode swings it), and the lowest eigenvalue of a finite-element model of
// cubic beam elements with consistent masses.
#pragma once

#include "calc/ElasticLine.h"

namespace zelm {

struct CriticalSpeed {
    double rayleighRpm = 0.0;      // an upper bound of the first critical speed
    double finiteElementRpm = 0.0; // converges from above as the elements shrink
    int elements = 0;              // of the finite-element model
};

// Both methods on the beam (its loads are ignored: only the self-weight line and the masses of
// the shaft count). spMassShaft in kg/m^3. Throws ZelmError when the shaft cannot be solved.
CriticalSpeed criticalSpeed(const BeamModel& beam, double spMassShaft);

// The first eigenvalue alone, with elements no longer than length/elementsPerLength (at least one
// per piece between section ends and supports), in rpm.
double finiteElementCriticalSpeed(const BeamModel& beam, double spMassShaft, int elementsPerLength,
                                  int* elementCount = nullptr);

// Revolutions per minute of an angular frequency (rad/s): 30*omega/pi.
double revolutionsPerMinute(double omega);

} // namespace zelm
