// libcurl's multi interface: transfers run inside poll(), which never waits.
#include <curl/curl.h>

#include <chrono>
#include <map>
#include <memory>

#include "engine/net/CurlHttp.h"
#include "engine/net/Http.h"

namespace engine::net {
namespace {

using Clock = std::chrono::steady_clock;

// One running request. It sits behind a unique_ptr because curl holds its raw address as the write
// callback's user data, so it must not move while the transfer runs.
struct Transfer {
    std::shared_ptr<HttpJob> job;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool tooLarge = false;
    Clock::time_point started;
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Curl may deliver one answer in many chunks, so the limit is checked against the running
    // total. With a limit of 65536 and 65000 bytes held, a chunk of 536 still fits; one of 537 is
    // refused whole.
    if (t->body.size() + n > t->job->request().maxResponseBytes) {
        t->tooLarge = true;
        return 0;  // makes curl stop the transfer
    }
    t->body.append(data, n);
    return n;
}

class CurlHttp final : public HttpBackend {
  public:
    CurlHttp() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
    }
    ~CurlHttp() override {
        // Easy handles have to leave multi_ and be freed before multi_ itself is cleaned up.
        cancelAll();
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

    void start(const std::shared_ptr<HttpJob>& job) override {
        auto t = std::make_unique<Transfer>();
        t->job = job;
        t->started = Clock::now();
        t->easy = curl_easy_init();
        const auto& r = job->request();
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);  // a few requests per run; nothing left open
        // Curl takes whole milliseconds, so 5.0 becomes 5000. It reads 0 as no limit, so
        // timeoutSeconds has to be at least 0.001.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000.0));
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000.0));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &onData);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl_easy_setopt(e, CURLOPT_USERAGENT, "GateRush");
        if (r.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            // Set before COPYPOSTFIELDS, which copies this many bytes; without a size curl would
            // measure the body with strlen and stop at its first zero byte.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(r.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r.body.c_str());
        }
        // Curl copies each string into the list, so the temporary may go, but the list itself has
        // to last as long as the transfer; drop() frees it.
        for (const auto& [name, value] : r.headers)
            t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
        // no "Expect: 100-continue" round trip on small bodies
        t->headers = curl_slist_append(t->headers, "Expect:");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        curl_multi_add_handle(multi_, e);
        transfers_[e] = std::move(t);
    }

    void poll() override {
        if (transfers_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
            if (m->msg != CURLMSG_DONE) continue;
            auto it = transfers_.find(m->easy_handle);
            if (it == transfers_.end()) continue;
            // end() comes first: drop() destroys the transfer, and m is no longer valid once its
            // handle is removed.
            end(*it->second, m->data.result);
            drop(it);
        }
    }

    void cancelAll() override {
        while (!transfers_.empty()) {
            // Taken afresh each round, because drop() erases the entry.
            auto it = transfers_.begin();
            HttpResponse r;
            r.error = "cancelled";
            r.seconds = secondsSince(it->second->started);
            it->second->job->finish(std::move(r));
            drop(it);
        }
    }

  private:
    using Map = std::map<CURL*, std::unique_ptr<Transfer>>;

    static double secondsSince(Clock::time_point t) {
        return std::chrono::duration<double>(Clock::now() - t).count();
    }

    void end(Transfer& t, CURLcode code) {
        HttpResponse r;
        r.seconds = secondsSince(t.started);
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
        r.body = std::move(t.body);
        // Tested before the curl code, since a refused chunk also makes the transfer fail and
        // would show only as a general write error.
        if (t.tooLarge) {
            r.error = "answer larger than " + std::to_string(t.job->request().maxResponseBytes) + " bytes";
        } else if (code != CURLE_OK) {
            r.error = curl_easy_strerror(code);
        } else if (r.status < 200 || r.status > 299) {
            // Redirects are not followed, so a 302 ends here as an error, with its body still
            // handed over.
            r.error = "HTTP status " + std::to_string(r.status);
        } else {
            r.ok = true;
        }
        t.job->finish(std::move(r));
    }

    // Order matters: the handle leaves multi_ before it is freed, the headers go once no handle
    // uses them, and the map entry goes last because the earlier steps read it.
    void drop(Map::iterator it) {
        curl_multi_remove_handle(multi_, it->first);
        curl_easy_cleanup(it->first);
        curl_slist_free_all(it->second->headers);
        transfers_.erase(it);
    }

    CURLM* multi_ = nullptr;
    Map transfers_;
};

}  // namespace

void useCurlHttp() {
    Http::setBackend(std::make_unique<CurlHttp>());
}

}  // namespace engine::net
