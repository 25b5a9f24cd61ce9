// A problem of a given shape and density as the quiz would pose it, for
// tests of what is worked out from a problem's numbers (the key's working,
// the slips) on shapes chosen for the case rather than replayed from a set.
#pragma once

#include <cstdint>
#include <string>

#include "host/ProblemSet.h"

inline PosedProblem PosedBlock(int across, int deep, int layers, int density) {
    PosedProblem p;
    p.across = across;
    p.deep = deep;
    p.layers = layers;
    p.cubes = across * deep * layers;
    p.density = density;
    p.weight = std::int64_t{density} * p.cubes;
    p.weightText = std::to_string(p.weight);
    return p;
}
