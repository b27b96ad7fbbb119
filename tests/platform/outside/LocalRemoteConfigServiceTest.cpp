// The local remote-configuration service: value conversions, fetch from the data folder or an address,
// the cache lifetime, activation, and failures.
#include "platform/assets/Fields.h"
#include "platform/outside/LocalRemoteConfigService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cfloat>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>

#include "OutsideServicesFixture.h"
#include "platform/net/HttpClient.h"
#include "platform/net/TestHttpServer.h"

namespace {

// The tests check how a configuration value converts between kinds, and how values travel through
// the service. A fetch takes a document from the data folder, or from an address when one is set,
// and puts it aside; Activate then makes it visible, and keys it lacks fall back to the defaults.
// FetchNow turns the asynchronous fetch into a blocking call by stepping the engine until the
// answer is in. A failed or cached fetch leaves nothing to activate, so the earlier values stay.
TEST(RemoteConfigValueTest, ConvertsBetweenKinds) {
  using H = RemoteConfigValue::Holder;
  struct Case {
    H value;
    int64_t asLong;
    double asDouble;
    bool asBool;
    std::string asText;
  };
  // Fractions are cut toward zero (2.75 gives 2, -2.75 gives -2) and 1e300 is clamped to the
  // largest integer. Text counts as a number with spaces around it, so " 1.5 " gives 1 and 1.5,
  // while other text gives 0. Truth differs by kind: the number -12 is true, but the text "42" is
  // false although "1" and "TRUE" are true.
  const Case cases[] = {
      {H(true), 1, 1.0, true, "true"},
      {H(int64_t{-12}), -12, -12.0, true, "-12"},
      {H(2.75), 2, 2.75, true, "2.75"},
      {H(-2.75), -2, -2.75, true, "-2.75"},
      {H(static_cast<double>(0.00001f)), 0, static_cast<double>(0.00001f), true, "9.999999747378752e-06"},
      {H(1e300), std::numeric_limits<int64_t>::max(), 1e300, true, "1e+300"},
      {H(std::string("42")), 42, 42.0, false, "42"},
      {H(std::string(" 1.5 ")), 1, 1.5, false, " 1.5 "},
      {H(std::string("TRUE")), 0, 0.0, true, "TRUE"},
      {H(std::string("1")), 1, 1.0, true, "1"},
      {H(std::string("")), 0, 0.0, false, ""},
      {H(std::string("{\"a\":1}")), 0, 0.0, false, "{\"a\":1}"},
  };
  for (const Case& c : cases) {
    RemoteConfigValue v(c.value, RemoteConfigValue::Source::Remote);
    SCOPED_TRACE(c.asText);
    EXPECT_EQ(v.LongValue(), c.asLong);
    EXPECT_EQ(v.DoubleValue(), c.asDouble);
    EXPECT_EQ(v.BooleanValue(), c.asBool);
    EXPECT_EQ(v.StringValue(), c.asText);
  }
}

class LocalRemoteConfigServiceTest : public OutsideServicesFixture {
 protected:
  void SetUp() override {
    OutsideServicesFixture::SetUp();
    // Changes a copy of the current settings and hands it back, so the members not named here keep
    // their values.
    auto s = service.settings();
    s.fetchLatencySeconds = 0;
    service.Configure(s);
  }
  // Fetches and waits for the answer, stepping the engine (an address fetch completes through it).
  RemoteFetchResult FetchNow(double cacheLifetime = 0) {
    // The answer may come from a worker thread or from an engine frame, so result is touched only
    // under the lock.
    std::mutex m;
    std::optional<RemoteFetchResult> result;
    service.Fetch(cacheLifetime, [&](const RemoteFetchResult& r) {
      std::lock_guard<std::mutex> g(m);
      result = r;
    });
    Pump(engine, [&] {
      std::lock_guard<std::mutex> g(m);
      return result.has_value();
    });
    std::lock_guard<std::mutex> g(m);
    // If the pump ran out of time there is no result. A failed one is returned instead, so the
    // caller's check fails with a readable message.
    return result.value_or(RemoteFetchResult{false, "no answer"});
  }
  std::optional<std::string> Text(const std::string& key) {
    auto v = service.GetValue(key);
    // A missing key gives nullopt, which a test can tell from a key whose text is empty.
    return v ? std::optional<std::string>(v->StringValue()) : std::nullopt;
  }

  Engine engine;
  LocalRemoteConfigService& service = *LocalRemoteConfigService::Local();
};

TEST_F(LocalRemoteConfigServiceTest, FetchedValuesShowOnlyAfterActivation) {
  service.SetDefaults({{"level_cap", int64_t{50}}, {"title", std::string("Spirebound")}});
  // The document overrides level_cap, leaves out title and sets gone to null, to cover the three
  // ways a lookup can end.
  WriteFile(LocalRemoteConfigService::FileName, R"({"level_cap": 9, "ratio": 0.5, "on": true, "gone": null})");

  RemoteFetchResult r = FetchNow();
  EXPECT_TRUE(r.success) << r.error;
  // The fetch has succeeded with 9 in the document, yet the default of 50 still shows because
  // nothing was activated.
  EXPECT_EQ(Text("level_cap"), "50");
  EXPECT_EQ(service.GetValue("level_cap")->ValueSource(), RemoteConfigValue::Source::Default);

  EXPECT_TRUE(service.Activate());
  EXPECT_EQ(service.GetValue("level_cap")->LongValue(), 9);
  EXPECT_EQ(service.GetValue("level_cap")->ValueSource(), RemoteConfigValue::Source::Remote);
  EXPECT_EQ(service.GetValue("ratio")->DoubleValue(), 0.5);
  EXPECT_TRUE(service.GetValue("on")->BooleanValue());
  EXPECT_EQ(Text("title"), "Spirebound");
  // A null in the document counts as no value, the same as a key that was never there.
  EXPECT_EQ(Text("gone"), std::nullopt);
  EXPECT_EQ(Text("unknown"), std::nullopt);
  EXPECT_FALSE(service.Activate());  // nothing new
}

TEST_F(LocalRemoteConfigServiceTest, CacheLifetimeDecidesWhetherAFetchGoesOut) {
  WriteFile(LocalRemoteConfigService::FileName, R"({"v": 1})");
  ASSERT_TRUE(FetchNow(0).success);
  service.Activate();
  WriteFile(LocalRemoteConfigService::FileName, R"({"v": 2})");

  EXPECT_TRUE(FetchNow(3600).success);  // the last fetch is younger than an hour: answered from the cache
  // An answer from the cache is a success but not a counted fetch, and it brings nothing new to
  // activate.
  EXPECT_EQ(service.FetchCount(), 1);
  EXPECT_FALSE(service.Activate());
  EXPECT_EQ(Text("v"), "1");

  // A lifetime of 0 makes any earlier fetch too old, so the changed file is read at last.
  EXPECT_TRUE(FetchNow(0).success);
  EXPECT_EQ(service.FetchCount(), 2);
  service.Activate();
  EXPECT_EQ(Text("v"), "2");
}

TEST_F(LocalRemoteConfigServiceTest, FailuresKeepWhatWasActivated) {
  WriteFile(LocalRemoteConfigService::FileName, R"({"v": 1})");
  ASSERT_TRUE(FetchNow().success);
  service.Activate();

  struct Case {
    const char* name;
    bool serviceFails;
    const char* document;
  };
  // The first case has a valid document with v at 5, so that failure can come from the setting
  // alone. The other two fail through their content.
  for (const Case& c : {Case{"service failure", true, R"({"v": 5})"}, Case{"not an object", false, "[1, 2]"},
                        Case{"not JSON", false, "{v: 5"}}) {
    SCOPED_TRACE(c.name);
    auto s = service.settings();
    s.fetchFails = c.serviceFails;
    service.Configure(s);
    WriteFile(LocalRemoteConfigService::FileName, c.document);
    RemoteFetchResult r = FetchNow();
    EXPECT_FALSE(r.success);
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(service.Activate());
    EXPECT_EQ(Text("v"), "1");
  }
}

TEST_F(LocalRemoteConfigServiceTest, NoDocumentIsASuccessfulFetchWithNoRemoteValues) {
  service.SetDefaults({{"v", int64_t{3}}});
  EXPECT_TRUE(FetchNow().success);
  // The first fetch counts as something to activate even though it brought no values.
  EXPECT_TRUE(service.Activate());
  EXPECT_EQ(service.GetValue("v")->ValueSource(), RemoteConfigValue::Source::Default);
}

TEST_F(LocalRemoteConfigServiceTest, FetchesFromTheAddressInTheSettings) {
  TestHttpServer server;
  server.Respond(200, R"({"v": "from the server"})");
  auto s = service.settings();
  s.url = server.BaseUrl() + "/remote-config";
  service.Configure(s);
  // The file holds a different text, so the value read later shows that the address takes
  // precedence over it.
  WriteFile(LocalRemoteConfigService::FileName, R"({"v": "from the file"})");

  ASSERT_TRUE(FetchNow().success);
  service.Activate();
  EXPECT_EQ(Text("v"), "from the server");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].method, "GET");
  EXPECT_EQ(server.Requests()[0].target, "/remote-config");

  // The server does answer here, but a 503 status must count as a failure and be named in the
  // error text.
  server.Respond(503, "busy");
  RemoteFetchResult r = FetchNow();
  EXPECT_FALSE(r.success);
  EXPECT_NE(r.error.find("503"), std::string::npos);
  // The client outlives the server of this test, so whatever it still has under way is cancelled
  // before the server is destroyed.
  HttpClient::Global().CancelAll();
}

TEST_F(LocalRemoteConfigServiceTest, SettingsReadTheirMembersAndSkipBadOnes) {
  LocalRemoteConfigService::Settings s;
  // A negative latency and a text in place of a bool are skipped one by one: both members keep
  // their defaults, and the valid url beside them is still taken.
  s.Read(Fields(
      nlohmann::json::parse(R"({"url": "http://127.0.0.1:9/rc", "fetchLatencySeconds": -1, "fetchFails": "yes"})")));
  EXPECT_EQ(s.url, "http://127.0.0.1:9/rc");
  EXPECT_EQ(s.fetchLatencySeconds, LocalRemoteConfigService::Settings{}.fetchLatencySeconds);
  EXPECT_FALSE(s.fetchFails);
}

}  // namespace
