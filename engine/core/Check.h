#pragma once
// ENGINE_CHECK(cond, msg): an internal invariant of the engine or the game. When it does not hold
// the program is wrong, not its input: the log gets the message, the condition and the place, and
// the program stops there rather than run on with a broken state. Never for bad input from
// outside (files, network, command line): those get a clear message and the game goes on.
#include <string_view>

namespace engine::detail {
[[noreturn]] void checkFailed(std::string_view condition, std::string_view message, const char* file,
                              int line);
}  // namespace engine::detail

#define ENGINE_CHECK(cond, msg)                                                       \
    do {                                                                              \
        if (!(cond)) ::engine::detail::checkFailed(#cond, (msg), __FILE__, __LINE__); \
    } while (false)
