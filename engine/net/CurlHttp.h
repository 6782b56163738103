#pragma once

namespace engine::net {

// Installs the libcurl backend (in engine_net_curl): TLS verification on, http(s) only, no
// redirects followed, every request bounded by its own timeout and answer size.
void useCurlHttp();

}  // namespace engine::net
