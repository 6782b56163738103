/*
 * Owns the single advertising provider and ties its lifetime to the engine's subsystem reset.
 */
#include "engine/services/Advertising.h"

namespace engine::services {
namespace {
// A function-local static is built on first use, so it is ready even during static initialisation.
std::unique_ptr<AdProvider>& holder() {
    static std::unique_ptr<AdProvider> p;
    return p;
}
}  // namespace

AdProvider* Advertising::provider() {
    return holder().get();
}
// The previous provider is destroyed here, so pointers obtained earlier from provider() become
// invalid.
void Advertising::setProvider(std::unique_ptr<AdProvider> provider) {
    holder() = std::move(provider);
}
void Advertising::reset() {
    holder().reset();
}

}  // namespace engine::services

#include "engine/core/Engine.h"
namespace engine::services {
namespace {
const bool defined = Engine::defineSubsystem(SubsystemId::Net, {nullptr, &Advertising::reset});
}
}  // namespace engine::services
