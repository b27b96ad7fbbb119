// The built-in HTTP client of the browser build, over the browser's fetch. The browser calls back from its
// event loop between frames; the answers wait in a queue and their completions run at the next frame start,
// as on the desktop, never inside Send. Cancelling aborts the fetch and drops its completion.
#include <emscripten/fetch.h>

#include <cstring>
#include <map>
#include <memory>

#include "platform/net/HttpClient.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FrameStartPoll.h"

namespace {

class FetchHttpClient;

struct Transfer {
  FetchHttpClient* owner = nullptr;
  HttpRequestId id = 0;
  size_t maxResponseBytes = 0;
  std::vector<std::string> headerStrings;
  std::vector<const char*> headerPointers;
  std::string body;
  std::string method;
};

class FetchHttpClient final : public HttpClient {
 public:
  ~FetchHttpClient() override {
    CancelAll();
    framePoll.Detach();
  }

  HttpRequestId Send(HttpRequest request, HttpCompletion done) override {
    framePoll.AttachToCurrent([this] { Poll(0); });
    HttpRequestId id = ++lastId;
    auto t = std::make_unique<Transfer>();
    t->owner = this;
    t->id = id;
    t->maxResponseBytes = request.maxResponseBytes;
    t->method = request.method;
    t->body = std::move(request.body);
    for (const HttpHeader& h : request.headers) {
      t->headerStrings.push_back(h.name);
      t->headerStrings.push_back(h.value);
    }
    for (const std::string& s : t->headerStrings) t->headerPointers.push_back(s.c_str());
    t->headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, t->method.c_str(), sizeof(attr.requestMethod) - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = t->headerPointers.data();
    if (!t->body.empty()) {
      attr.requestData = t->body.data();
      attr.requestDataSize = t->body.size();
    }
    attr.timeoutMSecs = static_cast<unsigned long>(request.timeoutSeconds > 0 ? request.timeoutSeconds * 1000 : 0);
    attr.userData = t.get();
    attr.onsuccess = &FetchHttpClient::OnDone;
    attr.onerror = &FetchHttpClient::OnDone;
    Pending& p = pending[id];
    p.transfer = std::move(t);
    p.done = std::move(done);
    p.fetch = emscripten_fetch(&attr, request.url.c_str());
    return id;
  }

  void Cancel(HttpRequestId id) override {
    auto it = pending.find(id);
    if (it != pending.end()) {
      if (it->second.fetch) emscripten_fetch_close(it->second.fetch);
      pending.erase(it);
    }
    for (auto f = finished.begin(); f != finished.end();) f = f->id == id ? finished.erase(f) : f + 1;
    // Cancelled from another completion of the same poll: it must not run either.
    for (Finished& f : delivering)
      if (f.id == id) f.id = 0;
  }

  void CancelAll() override {
    for (auto& [id, p] : pending)
      if (p.fetch) emscripten_fetch_close(p.fetch);
    pending.clear();
    finished.clear();
    for (Finished& f : delivering) f.id = 0;
  }

  size_t InFlight() const override { return pending.size() + finished.size(); }

  void Poll(int) override {
    // A completion may send or cancel requests: deliver from a batch taken now.
    delivering.swap(finished);
    for (size_t i = 0; i < delivering.size(); ++i) {
      Finished f = std::move(delivering[i]);
      if (f.id != 0 && f.done) f.done(f.response);
    }
    delivering.clear();
  }

 private:
  struct Pending {
    std::unique_ptr<Transfer> transfer;
    HttpCompletion done;
    emscripten_fetch_t* fetch = nullptr;
  };
  struct Finished {
    HttpRequestId id = 0;
    HttpCompletion done;
    HttpResponse response;
  };

  // Both outcomes arrive here: an answer of any status, or none (status 0: no route, refused, time-out).
  static void OnDone(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    FetchHttpClient* self = t->owner;
    auto it = self->pending.find(t->id);
    if (it == self->pending.end()) {
      emscripten_fetch_close(fetch);
      return;
    }
    Finished f;
    f.id = t->id;
    f.done = std::move(it->second.done);
    if (fetch->status == 0) {
      f.response.error = "The request got no answer";
    } else if (static_cast<size_t>(fetch->numBytes) > t->maxResponseBytes) {
      f.response.error = "The answer is longer than " + std::to_string(t->maxResponseBytes) + " bytes";
    } else {
      f.response.statusCode = fetch->status;
      f.response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    self->pending.erase(it);
    emscripten_fetch_close(fetch);
    self->finished.push_back(std::move(f));
  }

  std::map<HttpRequestId, Pending> pending;
  std::vector<Finished> finished;
  std::vector<Finished> delivering;
  HttpRequestId lastId = 0;
  FrameStartPoll framePoll;  // Poll(0) at every frame start of the current engine
};

}  // namespace

// Callers ask for "the built-in client"; in the browser that is the fetch one.
std::unique_ptr<HttpClient> HttpClient::CreateCurlClient() { return std::make_unique<FetchHttpClient>(); }
