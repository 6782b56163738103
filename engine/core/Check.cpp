#include "engine/core/Check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine::detail {

void checkFailed(std::string_view condition, std::string_view message, const char* file, int line) {
    std::string text = "internal error: ";
    text += message;
    text += " (" + std::string(condition) + " failed at " + file + ":" + std::to_string(line) + ")";
    Log::error(text);
    // the log may go to a sink that is not the console; this line must reach someone
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::detail
