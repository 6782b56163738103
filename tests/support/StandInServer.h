#pragma once
// A stand-in web service on 127.0.0.1 for tests: cpp-httplib on a free port, in its own thread,
// stopped by the destructor.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace testsupport {

class StandInServer {
  public:
    StandInServer() = default;
    ~StandInServer() { stop(); }
    httplib::Server& server() { return server_; }
    // Binds 127.0.0.1 on a free port and serves in the background.
    void start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void stop() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace testsupport
