// KxHttpRequest against a real server on the loopback address: what reaches onSuccess and
// onFail for good, empty, missing, refused, oversized and late answers, the form on the
// wire, and that no frame waits on the network meanwhile.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "http_fixture.h"

namespace {

// Holds what one request reported. Both members start unset, and done() asks only whether one is
// set, so an empty body from a 200 answer still counts as done.
struct Outcome {
  std::optional<std::string> body;
  std::optional<std::string> error;
  bool done() const { return body || error; }
};

// Builds the success and failure callbacks around a reference to the caller's Outcome, so that
// Outcome must stay alive until the request has answered. Each callback overwrites its own member
// and leaves the other alone.
HttpRequestCallBack Into(Outcome& o) {
  return HttpRequestCallBack([&o](const std::string& b) { o.body = b; }, [&o](const std::string& e) { o.error = e; });
}

class HttpRequestTest : public HttpTest {
 protected:
  void SetUp() override {
    HttpTest::SetUp();
    KxUtils::directShowLog = true;  // the request's own log lines are asserted
  }
};

TEST_F(HttpRequestTest, EachKindOfAnswerReachesTheRightCallback) {
  server.Answer("/ok", 200, R"({"code":0})");
  server.Answer("/empty", 200, "");
  server.Answer("/gone", 404, "not here");
  server.Answer("/broken", 500, "oops");
  const std::string dead = "http://127.0.0.1:" + std::to_string(LocalHttpServer::DeadPort()) + "/x";
  struct Case {
    const char* name;
    std::string url;
    bool post;
    std::optional<std::string> body;  // success with this body, else a failure
    const char* errorHas;
  };
  const Case cases[] = {
      {"good GET", server.base() + "ok", false, R"({"code":0})", ""},
      {"good POST", server.base() + "ok", true, R"({"code":0})", ""},
      {"empty 200 POST", server.base() + "empty", true, "", ""},
      {"404 GET", server.base() + "gone", false, std::nullopt, "404"},
      {"500 POST", server.base() + "broken", true, std::nullopt, "500"},
      {"refused", dead, false, std::nullopt, ""},
      {"not http", "file:///etc/passwd", false, std::nullopt, ""},
  };
  // One request at a time: each case waits for its answer before the next begins, which is what
  // lets the in-flight count be compared with zero at the end of each pass.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so a line logged for an earlier request cannot satisfy this
    // one's checks.
    engine::ScopedLogCapture cap;
    Outcome o;
    if (c.post) {
      KxUtils::sendPostRequest(c.url, {{"data", "{}"}}, Into(o));
    } else {
      KxUtils::sendGetRequest(c.url, Into(o));
    }
    ASSERT_TRUE(RunUntil([&] { return o.done(); }));
    // Tests whether a body is expected, not whether it has text. The empty 200 case holds "" and
    // goes down the success branch, while the failures hold nullopt.
    if (c.body) {
      ASSERT_TRUE(o.body.has_value()) << o.error.value_or("");
      EXPECT_EQ(*o.body, *c.body);
      EXPECT_TRUE(cap->Contains(std::string(c.post ? "PostRequest" : "GetRequest") + " success result:" + *c.body));
    } else {
      ASSERT_TRUE(o.error.has_value()) << "answered " << o.body.value_or("");
      EXPECT_FALSE(o.error->empty());
      // Searching for an empty string finds it at position 0, so the refused and not-http cases
      // accept any non-empty message. Only the 404 and 500 cases pin part of the wording.
      EXPECT_NE(o.error->find(c.errorHas), std::string::npos) << *o.error;
      EXPECT_TRUE(cap->Contains(std::string(c.post ? "PostRequest" : "GetRequest") + " #url=" + c.url + " #erro:"));
    }
    // A GET also logs its address whatever the outcome, so this is checked for successes and
    // failures alike.
    if (!c.post) {
      EXPECT_TRUE(cap->Contains("GetRequest #url=" + c.url));
    }
    EXPECT_EQ(KxHttpRequest::inFlight(), 0);
  }
  EXPECT_LT(longestFrameMs, kFrameBudgetMs);
}

TEST_F(HttpRequestTest, TheFormGoesUrlEncodedWithItsOneField) {
  server.Answer("/form", 200, "ok");
  Outcome o;
  // The space, &, = and Chinese characters are there to need escaping: a raw & would end the field
  // early, and the server would read a second field named c.
  const std::string json = R"({"k":"a b&c=d","z":"中文"})";
  KxUtils::sendPostRequest(server.base() + "form", {{"data", json}}, Into(o));
  ASSERT_TRUE(RunUntil([&] { return o.done(); }));
  const auto seen = server.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
  // data is compared with the original JSON and body with the encoded form, so the pair shows that
  // the text survives the trip and that it was really encoded.
  EXPECT_EQ(seen[0].data, json);
  EXPECT_EQ(seen[0].body, KxHttpRequest::EncodeForm({{"data", json}}));
  // Leaves open how a space is written, as + or as an escape, but a bare one must not go out.
  EXPECT_EQ(seen[0].body.find(' '), std::string::npos);
}

TEST_F(HttpRequestTest, ASlowServerFailsAtTheTimeLimitWithoutHoldingAFrame) {
  KxHttpRequest::Limits limits;
  // The limit of 1.2 s lies well below the 10 s the server waits, so only the time limit can end
  // the slow request.
  limits.totalTimeoutMs = 1200;
  KxHttpRequest::SetLimits(limits);
  server.AnswerLate("/slow", 10.0, R"({"code":0})");
  Outcome slow;
  Outcome quick;
  server.Answer("/quick", 200, "fast");
  // The slow request goes first, so the quick one has to get its answer while another is already
  // waiting.
  KxUtils::sendPostRequest(server.base() + "slow", {{"data", "{}"}}, Into(slow));
  KxUtils::sendGetRequest(server.base() + "quick", Into(quick));
  int framesWhileWaiting = 0;
  // Counts each time the condition is asked. The 5 s bound is shorter than the server's 10 s
  // delay, so a request that ignored its limit would fail here instead of passing late.
  ASSERT_TRUE(RunUntil([&] {
    ++framesWhileWaiting;
    return slow.done();
  }, 5.0));
  EXPECT_TRUE(quick.body.has_value()) << "a late answer holds up no other request";
  ASSERT_TRUE(slow.error.has_value());
  EXPECT_GT(framesWhileWaiting, 30) << "frames kept coming while the server sat on the answer";
  EXPECT_LT(longestFrameMs, kFrameBudgetMs);
}

TEST_F(HttpRequestTest, AnAnswerPastTheSizeLimitIsDropped) {
  KxHttpRequest::Limits limits;
  limits.maxBodyBytes = 64 * 1024;
  KxHttpRequest::SetLimits(limits);
  // 200 KiB against a limit of 64 KiB: 204800 bytes where 65536 are allowed. The status is 200, so
  // the failure can only come from the size.
  server.Answer("/huge", 200, std::string(200 * 1024, 'x'));
  Outcome o;
  KxUtils::sendGetRequest(server.base() + "huge", Into(o));
  ASSERT_TRUE(RunUntil([&] { return o.done(); }));
  ASSERT_TRUE(o.error.has_value());
  EXPECT_NE(o.error->find("larger than"), std::string::npos) << *o.error;
}

TEST_F(HttpRequestTest, CallbacksMayStartRequestsOrThrowWithoutHarmingTheLoop) {
  server.Answer("/a", 200, "a");
  server.Answer("/b", 200, "b");
  Outcome second;
  // The handler starts the second request before it throws; the other way round, /b would never be
  // asked for. The second answer then shows that the loop went on after the exception.
  KxUtils::sendGetRequest(server.base() + "a", HttpRequestCallBack(
                                                   [&](const std::string&) {
                                                     KxUtils::sendGetRequest(server.base() + "b", Into(second));
                                                     throw std::runtime_error("handler bug");
                                                   },
                                                   nullptr));
  // Opened after the send but before RunUntil, where the handler runs, so the line about its
  // exception is caught.
  engine::ScopedLogCapture cap;
  ASSERT_TRUE(RunUntil([&] { return second.done(); }));
  EXPECT_EQ(second.body.value_or(""), "b");
  EXPECT_TRUE(cap->Contains("handler bug"));
  // No callback at all: the outcome is only logged.
  KxUtils::sendGetRequest(server.base() + "a", std::nullopt);
  // With no callback there is no Outcome to watch, so the end of the request shows only in the
  // count falling back to 0.
  ASSERT_TRUE(RunUntil([&] { return KxHttpRequest::inFlight() == 0; }));
}

TEST_F(HttpRequestTest, TheFramePumpIsOnePersistentObject) {
  server.Answer("/ok", 200, "1");
  Outcome a;
  Outcome b;
  KxUtils::sendGetRequest(server.base() + "ok", Into(a));
  KxUtils::sendGetRequest(server.base() + "ok", Into(b));
  ASSERT_TRUE(RunUntil([&] { return a.done() && b.done(); }));
  // Two requests were made, yet there is one node, so the second found the first one's node and
  // reused it.
  EXPECT_EQ(rt.FindObjectsOfType<KxHttpNode>().size(), 1u);
  EXPECT_NE(engine::GameObject::Find("KxHttpNode"), nullptr);
}

}  // namespace
