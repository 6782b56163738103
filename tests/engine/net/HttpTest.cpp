/*
 * Sends real HTTP requests through the curl backend to a small local server and checks that each
 * job ends with either the answer or a readable error. The fixture installs the backend, gives the
 * server one route per behaviour and starts it; afterwards it stops the server and removes the
 * backend. Tests build a request with get and hand it to await, which polls until the job is done
 * or its own limit passes. The backend is shared by the whole program, so the last test clears it
 * itself.
 */
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/net/CurlHttp.h"
#include "engine/net/Http.h"
#include "tests/support/StandInServer.h"

namespace {

using engine::net::Http;
using engine::net::HttpRequest;

HttpRequest get(std::string url, double timeout = 5) {
    HttpRequest r;
    r.url = std::move(url);
    r.timeoutSeconds = timeout;
    return r;
}

// Polls the backend as the frame hook would, for at most `limit` seconds.
std::shared_ptr<engine::net::HttpJob> await(HttpRequest r, double limit = 10) {
    // The job may come back unfinished when the limit runs out, so callers check done before they
    // read the response.
    auto job = Http::send(std::move(r));
    // A steady clock, so that a change of the system time cannot stretch or cut the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (!job->done() && std::chrono::steady_clock::now() < until) {
        Http::poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return job;
}

class HttpTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::net::useCurlHttp();
        auto& s = stand.server();
        s.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("0;DE;x", "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
        s.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
        s.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1 << 20, 'x'), "text/plain");
        });
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Three times the 0.5 s that the fault test allows for this route.
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        s.Get("/drip", [](const httplib::Request&, httplib::Response& res) {
            // Sends one byte every 0.1 s for up to 3 s. The connection is never idle for long, so
            // only a limit on the whole transfer ends it within the 1 s allowed.
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                // The check for a writable sink ends the loop early once the client has gone,
                // instead of sleeping through the remaining rounds.
                for (int i = 0; i < 30 && sink.is_writable(); ++i) {
                    sink.write("x", 1);
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
                sink.done();
                return true;
            });
        });
        s.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Returns the headers and body in one string, so the test can see exactly what
            // arrived.
            res.set_content(
                req.get_header_value("Content-Type") + "|" + req.get_header_value("ApiKey") + "|" + req.body,
                "text/plain");
        });
        stand.start();
    }
    void TearDown() override {
        stand.stop();
        Http::setBackend(nullptr);
    }
    testsupport::StandInServer stand;
};

TEST_F(HttpTest, GetAndPostReachTheServiceWithTheirHeaders) {
    auto ok = await(get(stand.url("/ok")));
    ASSERT_TRUE(ok->done());
    EXPECT_TRUE(ok->response().ok) << ok->response().error;
    EXPECT_EQ(ok->response().status, 200);
    EXPECT_EQ(ok->response().body, "0;DE;x");

    HttpRequest post = get(stand.url("/echo"));
    post.method = "POST";
    post.headers = {{"Content-Type", "application/json"}, {"ApiKey", "k123"}};
    post.body = "{\"a\":1}";
    auto p = await(post);
    EXPECT_TRUE(p->response().ok);
    EXPECT_EQ(p->response().body, "application/json|k123|{\"a\":1}");
}

// Every fault ends the job with ok == false, an error line, and within its timeout plus a margin.
TEST_F(HttpTest, EveryFaultEndsTheJobWithAnErrorInTime) {
    struct Case {
        const char* what;
        std::string url;
        double timeout;
        // A piece of the expected message. Some leave out the first letter so that they match in
        // either case.
        const char* errorHas;
    };
    // Picks port 1, or 2 if the server itself has 1, so the request cannot reach the test's own
    // server.
    const std::string refused = "http://127.0.0.1:" + std::to_string(stand.port() == 1 ? 2 : 1) + "/";
    const Case cases[] = {
        {"404", stand.url("/missing"), 5, "HTTP status 404"},
        {"503", stand.url("/broken"), 5, "HTTP status 503"},
        {"huge body", stand.url("/huge"), 5, "larger than"},
        {"slow answer", stand.url("/slow"), 0.5, "imeout"},
        {"slow drip", stand.url("/drip"), 1.0, "imeout"},
        {"refused", refused, 5, "onnect"},
        {"not a web address", "file:///etc/passwd", 5, "not an http(s) address"},
        {"no address", "", 5, "no address set"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Waits longer than the margin checked below, so a job that ends late still finishes and
        // is reported with its time rather than as never done.
        auto job = await(get(c.url, c.timeout), c.timeout + 3);
        ASSERT_TRUE(job->done());
        EXPECT_FALSE(job->response().ok);
        EXPECT_NE(job->response().error.find(c.errorHas), std::string::npos) << job->response().error;
        EXPECT_LT(job->response().seconds, c.timeout + 1.0);
    }
}

TEST(HttpWithoutBackend, FailsAtOnceSayingSo) {
    Http::setBackend(nullptr);
    auto job = Http::send(get("http://127.0.0.1:9/"));
    // No poll comes before this: without a backend, send returns a job that has already failed.
    ASSERT_TRUE(job->done());
    EXPECT_FALSE(job->response().ok);
    EXPECT_EQ(job->response().error, "no network on this build");
}

}  // namespace
