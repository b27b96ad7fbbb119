// HTTPS requests for the game: method, headers, body, and a completion that always runs on the main thread
// at the start of a frame (never inside Send). The built-in client drives libcurl's multi interface once
// per frame from the engine's frame-start hook, with certificate checks on. A request that gets no answer
// (no route, refused, time-out, offline device) completes with status 0 and the transport error text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct HttpHeader {
  std::string name;
  std::string value;
};

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  std::vector<HttpHeader> headers;
  std::string body;  // sent only when not empty
  double connectTimeoutSeconds = 15;
  double timeoutSeconds = 60;  // the whole transfer, connection included
  // An answer longer than this is cut off: the request fails (status 0) with an error saying so, and
  // nothing of the body is kept. Far above any real answer of the game's server.
  size_t maxResponseBytes = 8u << 20;
};

struct HttpResponse {
  int64_t statusCode = 0;  // 0: no response arrived
  std::string error;       // transport failure text; empty whenever a response arrived (any status)
  std::string body;
};

using HttpCompletion = std::function<void(const HttpResponse&)>;
using HttpRequestId = uint64_t;

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Starts a request; `done` runs once, on the main thread, when it ends (unless cancelled first).
  virtual HttpRequestId Send(HttpRequest request, HttpCompletion done) = 0;
  // Forgets a request: its completion never runs. Unknown ids are ignored.
  virtual void Cancel(HttpRequestId id) = 0;
  virtual void CancelAll() = 0;
  // Requests started and not yet completed or cancelled.
  virtual size_t InFlight() const = 0;
  // Advances the transfers and runs the completions of those that ended. The engine's frame-start hook
  // calls it with 0; a caller draining requests before exit may wait up to waitMilliseconds for activity.
  virtual void Poll(int waitMilliseconds = 0) = 0;

  // The client game code uses: the one set in the current game context, else that context's built-in
  // libcurl client (created on first use, hooked to the current engine's frame start, destroyed with the
  // context: requests still under way then never complete).
  static HttpClient& Global();
  static void SetGlobal(HttpClient* client);
  // A fresh libcurl-backed client; it polls only when told to (Poll) or once attached to the engine.
  static std::unique_ptr<HttpClient> CreateCurlClient();
};
