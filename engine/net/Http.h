#pragma once
// HTTP requests that never block a frame: send() hands the request to the backend and returns a
// job at once; the backend moves every job on once per frame (the Net subsystem's hook), and a
// routine waits with `co_await until([job] { return job->done(); })`.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine::net {

struct HttpRequest {
    std::string method = "GET";  // GET or POST
    std::string url;             // http:// or https:// only
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The whole exchange, connect to last byte: a slow drip ends here too.
    double timeoutSeconds = 5.0;
    // An answer larger than this is cut off and reported as an error.
    std::size_t maxResponseBytes = 64 * 1024;
};

struct HttpResponse {
    bool ok = false;     // the exchange completed with a 2xx status
    long status = 0;     // HTTP status, 0 when none arrived
    std::string body;    // what arrived (also on a 4xx/5xx)
    std::string error;   // one line saying what went wrong; empty when ok
    double seconds = 0;  // from send() to the end
};

class HttpJob {
  public:
    explicit HttpJob(HttpRequest request) : request_(std::move(request)) {}
    const HttpRequest& request() const { return request_; }
    bool done() const { return done_; }
    const HttpResponse& response() const { return response_; }

    // For backends: ends the job once.
    void finish(HttpResponse response);

  private:
    HttpRequest request_;
    HttpResponse response_;
    bool done_ = false;
};

class HttpBackend {
  public:
    virtual ~HttpBackend() = default;
    virtual void start(const std::shared_ptr<HttpJob>& job) = 0;
    // Moves running jobs on without waiting.
    virtual void poll() = 0;
    // Ends every running job with an error (the program is closing or the engine resets).
    virtual void cancelAll() = 0;
};

class Http {
  public:
    // Never null; with no backend installed the job has already failed ("no network").
    static std::shared_ptr<HttpJob> send(HttpRequest request);
    static void setBackend(std::unique_ptr<HttpBackend> backend);
    static bool available();
    static void poll();
    static void reset();
};

// True for an http:// or https:// URL with a host; requests to anything else fail at once.
bool isWebUrl(const std::string& url);

}  // namespace engine::net
