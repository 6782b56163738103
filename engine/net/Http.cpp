/*
 * Passes requests to one installed backend and reports each outcome, early refusals included,
 * through the returned job. send() checks the method, the address and the backend in turn; a
 * failed check returns a job that is already done, otherwise the backend takes the job over. From
 * then on poll(), hooked into the Input phase, gives the backend its chance to move jobs on.
 */
#include "engine/net/Http.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Engine.h"

namespace engine::net {
namespace {

std::unique_ptr<HttpBackend>& backend() {
    static std::unique_ptr<HttpBackend> b;
    return b;
}

Engine::HookId& pollHook() {
    static Engine::HookId id = 0;
    return id;
}

void install() {
    pollHook() = Engine::addHook(Engine::Phase::Input, [] { Http::poll(); });
}

const bool defined = Engine::defineSubsystem(SubsystemId::Net, {&install, &Http::reset});

}  // namespace

void HttpJob::finish(HttpResponse response) {
    // The first result wins: a cancel that comes after completion changes nothing.
    if (done_) return;
    response_ = std::move(response);
    if (response_.ok) response_.error.clear();
    done_ = true;
}

bool isWebUrl(const std::string& url) {
    std::string lower(url.size(), ' ');
    std::transform(url.begin(), url.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* scheme : {"http://", "https://"}) {
        const std::string s(scheme);
        if (lower.rfind(s, 0) == 0 && lower.size() > s.size() && lower[s.size()] != '/') return true;
    }
    return false;
}

std::shared_ptr<HttpJob> Http::send(HttpRequest request) {
    auto job = std::make_shared<HttpJob>(std::move(request));
    const auto& r = job->request();
    HttpResponse fail;
    if (r.method != "GET" && r.method != "POST")
        fail.error = "unsupported method " + r.method;
    else if (!isWebUrl(r.url))
        fail.error = r.url.empty() ? "no address set" : "not an http(s) address";
    else if (!backend())
        fail.error = "no network on this build";
    if (!fail.error.empty()) {
        job->finish(std::move(fail));
        return job;
    }
    backend()->start(job);
    return job;
}

void Http::setBackend(std::unique_ptr<HttpBackend> b) {
    // The old backend's jobs are cancelled while it still exists; a null b then leaves the program
    // without a network.
    if (backend()) backend()->cancelAll();
    backend() = std::move(b);
}

bool Http::available() {
    return static_cast<bool>(backend());
}

void Http::poll() {
    if (backend()) backend()->poll();
}

// Running jobs end (the scene waiting on them is gone); the backend stays, as a program keeps its
// network across tests of one process.
void Http::reset() {
    if (backend()) backend()->cancelAll();
    pollHook() = 0;
}

}  // namespace engine::net
