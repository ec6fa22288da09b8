#pragma once
// A row of wagons moving along a spline at one speed. The train record carries the shared
// motion settings, the ramp clock, the keyboard state and the events; each wagon is placed like
// a follower on its own branch and distance. The head wagon (last while IsForward, else first)
// chooses at forks; the others take the branch of the wagon ahead.
#include <vector>

#include "splines/Follower.h"

namespace Tarnwick {

struct Train : Follower {
  std::vector<Follower> Wagons;
  float Step = 0;  // kept for the scene files; nothing reads it

  template <class Archive> void Reflect(Archive& a) {
    Follower::Reflect(a);
    a("Wagons", Wagons);
    a("Step", Step);
  }
};

}  // namespace Tarnwick
