/*
 * Runs HTTP transfers side by side on one libcurl multi handle, without a thread of its own.
 * Start() pairs an easy handle with a Request and files both in the map that S() holds. KxHttpNode
 * calls Poll() once a frame, which advances the transfers, takes the ended ones out of the map,
 * frees their handles and only then lets Finish() log the outcome and run the callback. The shared
 * state has no lock, so calls belong on the thread that polls.
 */
#include "game/sdk/kx_http_request.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <exception>
#include <map>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/sdk/kx_utils.h"

namespace {

// libcurl keeps raw pointers to this object and to its errorText while the transfer runs, so it
// must stay at one address and outlive its easy handle. The limits are a copy: a later SetLimits()
// does not touch a request already started.
struct Request {
  int id = 0;
  bool post = false;
  std::string url;
  std::string body;
  bool tooLarge = false;
  KxHttpRequest::Limits limits;
  char errorText[CURL_ERROR_SIZE] = {};
  std::optional<HttpRequestCallBack> callback;
};

struct State {
  CURLM* multi = nullptr;
  std::map<CURL*, std::unique_ptr<Request>> requests;
  int lastId = 0;
  KxHttpRequest::Limits limits;
  engine::Ref<engine::GameObject> node;
  std::int64_t lastPollFrame = -1;
};

State& S() {
  // Like the timers, the transfers outlive the statics that may still start one on the way out.
  static State* state = new State();
  return *state;
}

// The global set-up is tried once and its result kept, so after a failure every later request ends
// as "HTTP client unavailable". The multi handle is made on first use and survives
// ResetStaticState().
CURLM* Multi() {
  static const bool globalReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  if (!globalReady) return nullptr;
  if (!S().multi) S().multi = curl_multi_init();
  return S().multi;
}

// Takes a chunk whole or not at all. With a limit of 1000 bytes and 900 held, a chunk of 100 fits
// exactly, while one of 101 sets tooLarge, by which Poll() tells this from other write errors.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* r = static_cast<Request*>(user);
  const size_t n = size * count;
  if (r->body.size() + n > r->limits.maxBodyBytes) {
    r->tooLarge = true;
    return 0;  // libcurl ends the transfer with a write error
  }
  r->body.append(data, n);
  return n;
}

// Without a runtime no node is made and the request waits in the map until something else calls
// Poll() or a later request finds a runtime.
void EnsureNode() {
  if (S().node || !engine::Runtime::CurrentOrNull()) return;
  engine::GameObject* go = engine::GameObject::Create("KxHttpNode");
  go->AddComponent<KxHttpNode>();
  S().node = go;
}

const char* Name(bool post) { return post ? "PostRequest" : "GetRequest"; }

void Finish(Request& r, bool ok, const std::string& error) {
  if (ok) {
    KxUtils::showLog(fmt::format("{} success result:{}", Name(r.post), KxHttpRequest::LogExcerpt(r.body)));
  } else {
    KxUtils::showLog(fmt::format("{} #url={} #erro:{}", Name(r.post), r.url, error));
  }
  if (!r.callback) return;
  // A throwing callback must not take the frame loop down with it; the request is already
  // released by the time it runs.
  try {
    if (ok) {
      if (r.callback->onSuccess) r.callback->onSuccess(r.body);
    } else if (r.callback->onFail) {
      r.callback->onFail(error);
    }
  } catch (const std::exception& e) {
    KxUtils::showLog(fmt::format("{} callback failed: {}", Name(r.post), e.what()), KxLogType::Error);
  } catch (...) {
    KxUtils::showLog(fmt::format("{} callback failed", Name(r.post)), KxLogType::Error);
  }
}

// A null form makes a GET; an empty one still makes a POST. When the start fails, the callback
// runs inside this call, before the caller has seen the returned 0.
int Start(std::string_view url, const KxHttpRequest::Form* form, std::optional<HttpRequestCallBack> callback,
          const KxHttpRequest::Limits& limits) {
  auto r = std::make_unique<Request>();
  r->limits = limits;
  r->post = form != nullptr;
  r->url = std::string(url);
  r->callback = std::move(callback);
  CURLM* multi = Multi();
  CURL* easy = multi ? curl_easy_init() : nullptr;
  if (!easy) {
    Finish(*r, false, "HTTP client unavailable");
    return 0;
  }
  const auto& lim = r->limits;
  curl_easy_setopt(easy, CURLOPT_URL, r->url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, lim.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, lim.totalTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, r.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, r->errorText);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, r.get());
  if (form) {
    const std::string fields = KxHttpRequest::EncodeForm(*form);
    // The size has to be set before COPYPOSTFIELDS, which uses it to know how much to copy. The
    // copy is needed because fields is gone before the transfer runs.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, static_cast<long>(fields.size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, fields.c_str());
  }
  if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    Finish(*r, false, "HTTP client refused the request");
    return 0;
  }
  // Counting up before use makes the first id 1 and keeps 0 for requests that never started.
  r->id = ++S().lastId;
  const int id = r->id;
  // Moving the unique_ptr leaves the Request where it is, so the pointers given to libcurl stay
  // valid. The id was copied out first because r is null from here on.
  S().requests.emplace(easy, std::move(r));
  EnsureNode();
  return id;
}

}  // namespace

int KxHttpRequest::GetRequest(std::string_view url, std::optional<HttpRequestCallBack> callback) {
  KxUtils::showLog("GetRequest #url=" + std::string(url));
  return Start(url, nullptr, std::move(callback), S().limits);
}

int KxHttpRequest::GetRequest(std::string_view url, std::optional<HttpRequestCallBack> callback,
                              const Limits& limits) {
  KxUtils::showLog("GetRequest #url=" + std::string(url));
  return Start(url, nullptr, std::move(callback), limits);
}

int KxHttpRequest::PostRequest(std::string_view url, const Form& form, std::optional<HttpRequestCallBack> callback) {
  return Start(url, &form, std::move(callback), S().limits);
}

void KxHttpRequest::Poll() {
  State& s = S();
  if (!s.multi || s.requests.empty()) return;
  int running = 0;
  curl_multi_perform(s.multi, &running);
  // Completions are gathered first: a callback may start the next request.
  std::vector<std::pair<std::unique_ptr<Request>, std::string>> done;
  std::vector<bool> okFlags;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    // Handle and result are copied now because the message is no longer valid once the handle is
    // removed from the multi handle.
    CURL* easy = msg->easy_handle;
    const CURLcode result = msg->data.result;
    auto it = s.requests.find(easy);
    if (it == s.requests.end()) continue;
    std::unique_ptr<Request> r = std::move(it->second);
    s.requests.erase(it);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(s.multi, easy);
    curl_easy_cleanup(easy);
    std::string error;
    // The size check comes first, as libcurl would report only a general write error. A 404 is a
    // completed transfer for libcurl, so the status is tested as well; it becomes the error
    // "HTTP/1.1 404" and the body is not passed on.
    if (r->tooLarge) {
      error = fmt::format("answer larger than {} bytes", r->limits.maxBodyBytes);
    } else if (result != CURLE_OK) {
      error = r->errorText[0] ? std::string(r->errorText) : std::string(curl_easy_strerror(result));
    } else if (status >= 400) {
      error = fmt::format("HTTP/1.1 {}", status);
    }
    // The flag must be taken before error is moved into done; both vectors share one index.
    okFlags.push_back(error.empty());
    done.emplace_back(std::move(r), std::move(error));
  }
  // These requests have already left the map, so inFlight() no longer counts them and a callback
  // may start or reset requests without disturbing this loop.
  for (size_t i = 0; i < done.size(); ++i) Finish(*done[i].first, okFlags[i], done[i].second);
}

int KxHttpRequest::inFlight() { return static_cast<int>(S().requests.size()); }

void KxHttpRequest::SetLimits(const Limits& limits) { S().limits = limits; }
const KxHttpRequest::Limits& KxHttpRequest::limits() { return S().limits; }

// {"a", "1"} and {"b", "x y"} give "a=1&b=x%20y". Names and values are escaped separately, so an
// '&' or '=' inside them cannot be taken for a separator.
std::string KxHttpRequest::EncodeForm(const Form& form) {
  std::string out;
  for (const auto& [name, value] : form) {
    if (!out.empty()) out += '&';
    char* n = curl_easy_escape(nullptr, name.data(), static_cast<int>(name.size()));
    char* v = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
    if (n) out += n;
    out += '=';
    if (v) out += v;
    curl_free(n);
    curl_free(v);
  }
  return out;
}

// Counted in bytes: 512 are returned unchanged, while 600 give the first 512 followed by "…(600
// bytes)".
std::string KxHttpRequest::LogExcerpt(std::string_view body) {
  constexpr size_t kMax = 512;
  if (body.size() <= kMax) return std::string(body);
  return fmt::format("{}…({} bytes)", body.substr(0, kMax), body.size());
}

// Each handle is detached and freed before the map lets go of the Request it points to. lastId is
// kept, so ids are not reused after a reset.
void KxHttpRequest::ResetStaticState() {
  State& s = S();
  for (auto& [easy, r] : s.requests) {
    if (s.multi) curl_multi_remove_handle(s.multi, easy);
    curl_easy_cleanup(easy);
  }
  s.requests.clear();
  s.node.Reset();
  s.lastPollFrame = -1;
  s.limits = Limits();
}

void KxHttpNode::Start() { engine::DontDestroyOnLoad(&gameObject()); }

void KxHttpNode::Update() {
  // Another node placed in a scene would otherwise advance the transfers twice a frame.
  const std::int64_t frame = engine::Time::frameCount();
  if (frame == S().lastPollFrame) return;
  S().lastPollFrame = frame;
  KxHttpRequest::Poll();
}
