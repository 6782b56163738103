/*
 * Hands setWindowBackend the OGRE factory's address; no backend is created here.
 */
#include "engine/render/RenderBackend.h"

namespace engine {

std::unique_ptr<RenderBackend> createOgreBackend();

void useOgreBackend() {
    setWindowBackend(&createOgreBackend);
}

}  // namespace engine
