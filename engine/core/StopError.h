#pragma once
#include <stdexcept>

namespace engine {

// An error after which the program must not go on (the player's data cannot be reached safely).
// A lifecycle call that throws it is reported like any other, then the error leaves the frame so
// the program ends with its message; every other exception is reported and the frame goes on.
struct StopError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace engine
