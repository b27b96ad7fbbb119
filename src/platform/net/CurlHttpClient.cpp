// The built-in HTTP client over libcurl's multi interface. Everything runs on the thread that calls Send
// and Poll (the main thread): libcurl does the socket work without threads of its own, so completions need
// no hand-off. Finished transfers are delivered in the order libcurl reports them; failures that need no
// network (offline device, empty address) are delivered at the next poll, never inside Send.
#include <curl/curl.h>

#include <cctype>
#include <map>
#include <memory>
#include <mutex>

#include "platform/base/Console.h"
#include "platform/net/HttpClient.h"
#include "platform/net/Reachability.h"
#include "platform/scene/Engine.h"
#include "platform/scene/FrameStartPoll.h"

namespace {

// libcurl's global set-up has to come before the first handle; the flag keeps it to one run
// however many clients are created.
void GlobalInitOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Collects one answer. The overflowed flag lets Poll tell an answer over the limit from any other
// write error.
struct BodySink {
  std::string body;
  size_t limit = 0;
  bool overflowed = false;
};

// Returning less than was handed over makes libcurl end the transfer with a write error.
size_t AppendBody(char* data, size_t size, size_t count, void* userData) {
  BodySink& sink = *static_cast<BodySink*>(userData);
  // The limit itself is still allowed: with a limit of 100 and 60 bytes held, 40 more are kept and
  // 41 end the transfer. What was collected is then freed at once.
  if (sink.body.size() + size * count > sink.limit) {
    sink.overflowed = true;
    sink.body.clear();
    sink.body.shrink_to_fit();
    return 0;
  }
  sink.body.append(data, size * count);
  return size * count;
}

long Milliseconds(double seconds) {
  if (!(seconds > 0)) return 0;  // 0 tells libcurl "no limit": a non-positive setting means none
  double ms = seconds * 1000.0;
  // 0.0004 seconds is 0.4 ms, which the cast would cut to 0 and so lose the short limit; it
  // becomes 1 instead.
  return ms < 1 ? 1 : static_cast<long>(ms);
}

// Header names are compared without regard to case, as HTTP treats them, so a caller's
// "content-type" counts too. Checking the length first keeps the index inside both strings.
bool HasHeader(const std::vector<HttpHeader>& headers, const char* name) {
  for (const HttpHeader& h : headers) {
    if (h.name.size() != std::char_traits<char>::length(name)) continue;
    bool same = true;
    for (size_t i = 0; i < h.name.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(h.name[i])) == std::tolower(static_cast<unsigned char>(name[i]));
    if (same) return true;
  }
  return false;
}

// A request waits in one of two places: transfers, keyed by its libcurl handle, or immediate, when
// it failed before reaching the network. Poll empties both into one batch and calls the
// completions from there.
class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient() {
    GlobalInitOnce();
    multi = curl_multi_init();
  }
  ~CurlHttpClient() override {
    // The poll callback captures this, so it goes first. The easy handles must leave the multi
    // handle before that is cleaned up; completions still waiting are dropped without being
    // called.
    framePoll.Detach();
    for (auto& [easy, transfer] : transfers) {
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
      curl_slist_free_all(transfer->headerList);
    }
    curl_multi_cleanup(multi);
  }

  HttpRequestId Send(HttpRequest request, HttpCompletion done) override {
    HttpRequestId id = ++lastId;
    // Attached before the early returns below, because their failures also need a poll to be
    // delivered.
    framePoll.AttachToCurrent([this] { Poll(0); });
    if (!Reachability::IsReachable()) {
      Fail(id, std::move(done), "Network is unreachable: the device is offline");
      return id;
    }
    if (request.url.empty()) {
      Fail(id, std::move(done), "No address to send the request to");
      return id;
    }
    CURL* easy = curl_easy_init();
    if (!easy || !multi) {
      if (easy) curl_easy_cleanup(easy);
      Fail(id, std::move(done), "The HTTP client could not start a request");
      return id;
    }
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->done = std::move(done);
    transfer->body = std::move(request.body);
    transfer->response.limit = request.maxResponseBytes;
    transfer->errorBuffer[0] = '\0';

    // libcurl copies the address and method strings, so they may end with the request when Send
    // returns. The body and the header list are not copied and live in the transfer.
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.connectTimeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(request.timeoutSeconds));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer->response);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    // CURLOPT_CUSTOMREQUEST only changes the method word; without this option libcurl would wait
    // for a body that a HEAD answer never carries.
    if (request.method == "HEAD") curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);

    for (const HttpHeader& h : request.headers)
      transfer->headerList = curl_slist_append(transfer->headerList, (h.name + ": " + h.value).c_str());
    // A body goes out exactly as given: libcurl would otherwise add a form Content-Type of its own and an
    // "Expect: 100-continue" round trip for larger bodies.
    transfer->headerList = curl_slist_append(transfer->headerList, "Expect:");
    if (!transfer->body.empty()) {
      // A name with a colon and no value tells libcurl to leave out the header it would add
      // itself.
      if (!HasHeader(request.headers, "Content-Type"))
        transfer->headerList = curl_slist_append(transfer->headerList, "Content-Type:");
      // The explicit size lets the body hold zero bytes; without it libcurl would measure the text
      // up to the first one.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
    } else if (request.method == "POST" || request.method == "PUT" || request.method == "PATCH") {
      // No body, said explicitly: some servers wait for one from these methods unless told its length.
      transfer->headerList = curl_slist_append(transfer->headerList, "Content-Length: 0");
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);

    CURLMcode added = curl_multi_add_handle(multi, easy);
    // A handle that was not added is still ours alone, so it is freed here directly, without the
    // removal that Release does.
    if (added != CURLM_OK) {
      curl_easy_cleanup(easy);
      curl_slist_free_all(transfer->headerList);
      Fail(id, std::move(transfer->done), curl_multi_strerror(added));
      return id;
    }
    transfers.emplace(easy, std::move(transfer));
    return id;
  }

  void Cancel(HttpRequestId id) override {
    for (auto it = immediate.begin(); it != immediate.end(); ++it) {
      if (it->id == id) {
        immediate.erase(it);
        return;
      }
    }
    for (auto it = transfers.begin(); it != transfers.end(); ++it) {
      if (it->second->id == id) {
        Release(it->first, *it->second);
        transfers.erase(it);
        return;
      }
    }
  }

  void CancelAll() override {
    immediate.clear();
    // Release needs the handles and header lists that the map holds, so the map is cleared only
    // afterwards.
    for (auto& [easy, transfer] : transfers) Release(easy, *transfer);
    transfers.clear();
  }

  size_t InFlight() const override { return transfers.size() + immediate.size(); }

  void Poll(int waitMilliseconds) override {
    if (polling) return;  // a completion that polls again would re-enter libcurl
    polling = true;
    std::vector<Finished> finished;
    // Taking the list now means a request that fails at once inside a completion lands in the
    // emptied list and waits for the next poll.
    finished.swap(immediate);

    if (!transfers.empty()) {
      int running = 0;
      curl_multi_perform(multi, &running);
      // Poll(0), the call made at each frame start, never blocks here. With a wait, the second
      // perform handles whatever socket activity ended it.
      if (waitMilliseconds > 0 && running > 0) {
        curl_multi_poll(multi, nullptr, 0, waitMilliseconds, nullptr);
        curl_multi_perform(multi, &running);
      }
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = transfers.find(msg->easy_handle);
        if (it == transfers.end()) continue;
        Transfer& t = *it->second;
        Finished f;
        f.id = t.id;
        f.done = std::move(t.done);
        // Success means an answer arrived, whatever its status: a 404 comes through here with its
        // code and body and no error text.
        if (msg->data.result == CURLE_OK) {
          long status = 0;
          curl_easy_getinfo(msg->easy_handle, CURLINFO_RESPONSE_CODE, &status);
          f.response.statusCode = status;
          f.response.body = std::move(t.response.body);
        } else if (t.response.overflowed) {
          f.response.statusCode = 0;
          f.response.error = "The answer is larger than " + std::to_string(t.response.limit) + " bytes";
        } else {
          f.response.statusCode = 0;
          // Send blanks the buffer, so an empty one means libcurl gave no details and the general
          // text for the code is used.
          f.response.error = t.errorBuffer[0] ? std::string(t.errorBuffer) : curl_easy_strerror(msg->data.result);
          f.response.body = std::move(t.response.body);
        }
        // The message may not be read after its handle is removed, so the result and status are
        // taken above. The entry is erased last because the handle points into it.
        Release(it->first, t);
        transfers.erase(it);
        finished.push_back(std::move(f));
      }
    }
    polling = false;
    // Completions run after the bookkeeping so they may start (or cancel) requests freely.
    for (Finished& f : finished)
      if (f.done) f.done(f.response);
  }

 private:
  // libcurl keeps pointers to the body, the response sink and the error buffer, so a transfer is
  // held by unique_ptr and must not move until its handle is released.
  struct Transfer {
    HttpRequestId id = 0;
    HttpCompletion done;
    std::string body;
    BodySink response;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE];
  };
  struct Finished {
    HttpRequestId id = 0;
    HttpCompletion done;
    HttpResponse response;
  };

  void Fail(HttpRequestId id, HttpCompletion done, std::string error) {
    Finished f;
    f.id = id;
    f.done = std::move(done);
    f.response.error = std::move(error);
    immediate.push_back(std::move(f));
  }

  // The header list is freed after the handle that uses it. The map entry stays, and the caller
  // has to erase it.
  void Release(CURL* easy, Transfer& t) {
    curl_multi_remove_handle(multi, easy);
    curl_easy_cleanup(easy);
    curl_slist_free_all(t.headerList);
    t.headerList = nullptr;
  }

  CURLM* multi = nullptr;
  std::map<CURL*, std::unique_ptr<Transfer>> transfers;
  std::vector<Finished> immediate;
  // Raised before use, so the first request gets 1 and 0 stays the value of an id not yet set.
  HttpRequestId lastId = 0;
  bool polling = false;
  FrameStartPoll framePoll;  // Poll(0) at every frame start of the current engine
};

}  // namespace

std::unique_ptr<HttpClient> HttpClient::CreateCurlClient() { return std::make_unique<CurlHttpClient>(); }
