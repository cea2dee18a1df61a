#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"

// What a request does with its outcome: the body on success, the error text otherwise.
class HttpRequestCallBack {
 public:
  HttpRequestCallBack() = default;
  HttpRequestCallBack(std::function<void(const std::string&)> success, std::function<void(const std::string&)> fail)
      : onSuccess(std::move(success)), onFail(std::move(fail)) {}

  std::function<void(const std::string& body)> onSuccess;
  std::function<void(const std::string& error)> onFail;
};

// HTTP GET and POST for the services, on libcurl's multi interface. Nothing here blocks:
// a request is started at once and advanced by Poll(), which the persistent object
// "KxHttpNode" calls once a frame, so a dead, slow or half-answering server never holds up
// a frame. Completions run on the main thread from inside Poll(), in any order.
class KxHttpRequest {
 public:
  using Form = std::vector<std::pair<std::string, std::string>>;

  // The answers are outside input: a request that takes longer than `totalTimeoutMs`, or
  // whose body grows past `maxBodyBytes`, fails instead of waiting or filling memory.
  struct Limits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    std::size_t maxBodyBytes = 1u << 20;
  };

  /// Starts a GET; the request's id (0 when it could not even be started, which fails the
  /// callback at once).
  static int GetRequest(std::string_view url, std::optional<HttpRequestCallBack> callback);
  /// A GET with limits of its own (a download far larger than any service answer).
  static int GetRequest(std::string_view url, std::optional<HttpRequestCallBack> callback, const Limits& limits);
  /// Starts a POST of the URL-encoded form; the id as above.
  static int PostRequest(std::string_view url, const Form& form, std::optional<HttpRequestCallBack> callback);

  /// Advances every request without waiting and runs the completions of those that ended.
  static void Poll();
  /// Requests started and not yet completed.
  static int inFlight();

  static void SetLimits(const Limits& limits);
  static const Limits& limits();
  /// "data=%7B%22a%22%3A1%7D": the form as it goes on the wire.
  static std::string EncodeForm(const Form& form);
  /// The body's first characters for a log line; long answers would swamp the log.
  static std::string LogExcerpt(std::string_view body);

  /// Drops every request without running its callback (tests, the end of a run).
  static void ResetStaticState();
};

// Serves KxHttpRequest::Poll once a frame from the persistent object "KxHttpNode", which
// the first request creates when a runtime exists.
class KxHttpNode final : public engine::Component {
 protected:
  void Start() override;
  void Update() override;
};
