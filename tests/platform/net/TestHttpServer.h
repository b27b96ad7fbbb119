// A recording HTTP server on 127.0.0.1 for tests that send real requests: every method and path is
// answered with the set status and body (after the set delay) and kept for inspection. Also a pump that
// steps an engine's frames until a condition holds, with a real-time bound so a broken test cannot hang.
#pragma once

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/scene/Engine.h"

struct RecordedRequest {
  std::string method;
  std::string target;  // path and query exactly as sent
  std::string body;
  httplib::Headers headers;

  bool HasHeader(const std::string& name) const { return headers.find(name) != headers.end(); }
  std::string Header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
  }
};

class TestHttpServer {
 public:
  TestHttpServer() {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
    const char* any = ".*";
    server.Get(any, handler);
    server.Post(any, handler);
    server.Put(any, handler);
    server.Delete(any, handler);
    server.Patch(any, handler);
    server.set_tcp_nodelay(true);
    // One request per connection: a kept-alive connection of a client that outlives the server would hold
    // its shutdown for the keep-alive time-out.
    server.set_keep_alive_max_count(1);
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
  }
  ~TestHttpServer() {
    {
      std::lock_guard<std::mutex> guard(mutex);
      released = true;
    }
    wake.notify_all();
    for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    server.stop();
    thread.join();
  }

  int Port() const { return port; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port); }

  void Respond(int status, std::string body) {
    std::lock_guard<std::mutex> guard(mutex);
    responseStatus = status;
    responseBody = std::move(body);
  }
  // The answer for one path (without query); other paths get the general answer.
  void RespondTo(const std::string& path, int status, std::string body) {
    std::lock_guard<std::mutex> guard(mutex);
    perPath[path] = {status, std::move(body)};
  }
  // Handlers hold their answer this long (released early when the server shuts down).
  void Delay(double seconds) {
    std::lock_guard<std::mutex> guard(mutex);
    delaySeconds = seconds;
  }
  std::vector<RecordedRequest> Requests() const {
    std::lock_guard<std::mutex> guard(mutex);
    return requests;
  }

 private:
  void Handle(const httplib::Request& req, httplib::Response& res) {
    std::unique_lock<std::mutex> lock(mutex);
    requests.push_back({req.method, req.target, req.body, req.headers});
    if (delaySeconds > 0) wake.wait_for(lock, std::chrono::duration<double>(delaySeconds), [this] { return released; });
    auto it = perPath.find(req.path);
    res.status = it != perPath.end() ? it->second.first : responseStatus;
    res.set_content(it != perPath.end() ? it->second.second : responseBody, "application/json");
  }

  httplib::Server server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  std::condition_variable wake;
  bool released = false;
  int responseStatus = 200;
  std::string responseBody = "{}";
  double delaySeconds = 0;
  std::map<std::string, std::pair<int, std::string>> perPath;
  std::vector<RecordedRequest> requests;
};

// Steps frames of the engine until done() holds or maxSeconds of real time passed; answers done().
inline bool PumpFramesUntil(Engine& engine, const std::function<bool()>& done, double maxSeconds = 10) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    engine.Tick(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// A port on 127.0.0.1 with nothing listening (bound once, then released).
inline int ClosedLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);  // never listened on: connecting is refused
  return port;
}
