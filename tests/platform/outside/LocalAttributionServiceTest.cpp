// The local attribution service: callbacks held until the service starts and delivered on the main thread,
// the --attribution file forms, the reading of callback texts, and the lines of attribution.jsonl.
#include "platform/assets/Fields.h"
#include "platform/outside/LocalAttributionService.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "OutsideServicesFixture.h"
#include "platform/base/Console.h"

namespace {

// The tests push attribution data into the local service and compare what reaches a listener,
// which turns every callback into one prefixed string so that kind, text and order are checked
// together. Deliveries are queued: they need a listener from InitSDK, then StartSDK, then an
// engine frame. Data can come from direct calls, from a file or from the settings. Events, user
// ids and tokens take another path and are appended to a file in the data folder, without a frame
// in between.
struct RecordingListener : IConversionListener {
  std::vector<std::string> calls;
  void onConversionDataSuccess(const std::string& d) override { calls.push_back("conversion " + d); }
  void onConversionDataFail(const std::string& e) override { calls.push_back("conversion error " + e); }
  void onAppOpenAttribution(const std::string& d) override { calls.push_back("app open " + d); }
  void onAppOpenAttributionFailure(const std::string& e) override { calls.push_back("app open error " + e); }
};

class LocalAttributionServiceTest : public OutsideServicesFixture {
 protected:
  Engine engine;
  // The service is handed the address of this member. The base TearDown shuts the services down
  // before the fixture's members are destroyed.
  RecordingListener listener;
  LocalAttributionService& service = *LocalAttributionService::Local();
};

TEST_F(LocalAttributionServiceTest, DeliveriesWaitForTheStartAndArriveAtTheNextFrame) {
  // Delivered before there is a listener at all, so the service has to keep the text until later.
  service.DeliverConversionData(R"({"a":"1"})");
  service.InitSDK("key", "app", &listener);
  // Frames that run after InitSDK show that registering a listener does not release the queue;
  // StartSDK does.
  engine.RunFrames(2);
  EXPECT_TRUE(listener.calls.empty());

  service.StartSDK();
  EXPECT_TRUE(listener.calls.empty());  // never from inside the call
  // This one is queued behind the held conversion data, and a single frame then delivers both in
  // that order.
  service.DeliverAppOpenAttributionFailure("gone");
  engine.RunFrames(1);
  EXPECT_EQ(listener.calls, (std::vector<std::string>{R"(conversion {"a":"1"})", "app open error gone"}));

  // A listener that went away hears nothing more.
  service.ClearConversionListener(&listener);
  // The service is still started and the frame still runs, so the count staying at 2 is due to the
  // removed listener.
  service.DeliverConversionData("{}");
  engine.RunFrames(1);
  EXPECT_EQ(listener.calls.size(), 2u);
}

TEST_F(LocalAttributionServiceTest, AttributionFileFormsAreDeliveredInOrder) {
  service.InitSDK("key", "app", &listener);
  service.StartSDK();
  // An object without the named sections is taken whole as conversion data.
  WriteFile("plain.json", R"({"campaign_id":"c-1"})");
  // The sections stand here in another order than they are delivered in: conversion data first,
  // then its error, then the app-open data.
  WriteFile("full.json", R"({"appOpenAttribution":{"link":"x"},"conversionDataError":"late",
                             "conversionData":{"campaign_id":"c-2"}})");
  WriteFile("broken.json", "[1]");
  // The text is well-formed JSON, 65000 arrays deep, so it is the depth limit of 64 that must
  // refuse it and not a syntax error.
  WriteFile("deep.json", "{\"conversionData\":" + std::string(65000, '[') + std::string(65000, ']') + "}");
  // Opening a FIFO for reading normally blocks until a writer appears, and here none does. The
  // file type must therefore be checked before the open.
  ASSERT_EQ(::mkfifo((folder / "fifo.json").c_str(), 0600), 0);
  EXPECT_TRUE(service.DeliverFile((folder / "plain.json").string()));
  EXPECT_TRUE(service.DeliverFile((folder / "full.json").string()));
  EXPECT_FALSE(service.DeliverFile((folder / "broken.json").string()));
  EXPECT_FALSE(service.DeliverFile((folder / "missing.json").string()));
  {
    Console::Capture log;
    EXPECT_FALSE(service.DeliverFile((folder / "deep.json").string())) << "refused, not a stack overflow";
    EXPECT_FALSE(service.DeliverFile((folder / "fifo.json").string())) << "refused, not a blocked main thread";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "deep.json is nested deeper than 64 levels"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "fifo.json is not a regular file"));
  }
  // The refused files must add nothing: one call from plain.json and three from full.json make
  // four.
  engine.RunFrames(1);
  EXPECT_EQ(listener.calls,
            (std::vector<std::string>{R"(conversion {"campaign_id":"c-1"})", R"(conversion {"campaign_id":"c-2"})",
                                      "conversion error late", R"(app open {"link":"x"})"}));
}

TEST_F(LocalAttributionServiceTest, ConfiguredConversionDataArriveAtEveryStart) {
  LocalAttributionService::Settings s;
  // The object in the settings is delivered as compact text, so the space after each colon is gone
  // in the expected call.
  s.Read(Fields(nlohmann::json::parse(R"({"conversionData": {"media_source": "net"}})")));
  service.Configure(s);
  service.InitSDK("key", "app", &listener);
  // No Deliver call is made in this test; starting the service is what queues the configured data.
  service.StartSDK();
  engine.RunFrames(1);
  EXPECT_EQ(listener.calls, (std::vector<std::string>{R"(conversion {"media_source":"net"})"}));
}

TEST_F(LocalAttributionServiceTest, CallbackTextsBecomeEntriesInTheirOrder) {
  // Entries keep the order of the text, with z first. Strings lose their quotes, false becomes
  // "False", null becomes an entry without a value, and a nested object stays as JSON text.
  AttributionData d = AttributionService::CallbackStringToDictionary(
      R"({"z":"last?","is_first_launch":false,"cost":1.5,"n":null,"nested":{"k":[1]}})");
  EXPECT_EQ(d, (AttributionData{{"z", "last?"},
                                {"is_first_launch", "False"},
                                {"cost", "1.5"},
                                {"n", std::nullopt},
                                {"nested", R"({"k":[1]})"}}));
  EXPECT_TRUE(AttributionService::CallbackStringToDictionary("not json").empty());
  EXPECT_TRUE(AttributionService::CallbackStringToDictionary("").empty());
}

TEST_F(LocalAttributionServiceTest, EventsIdsAndTokensAreAppendedAsJsonLines) {
  EXPECT_EQ(service.InstallId(), "");
  service.InitSDK("key", "app", nullptr);
  std::string id = service.InstallId();
  EXPECT_NE(id.find('-'), std::string::npos);
  // The file ends in a newline that is not part of the id, so reading it back must strip it for
  // the comparison after the restart to hold.
  EXPECT_EQ(ReadFile(LocalAttributionService::InstallIdFileName), id + "\n");

  // Each of these three calls appends a line of its own, told apart by the member it carries.
  service.SendEvent("af_login", {{"session_id", "1"}});
  service.SetCustomerUserId("17");
  service.UpdateServerUninstallToken("tok");
  auto lines = Lines(LocalAttributionService::FileName);
  ASSERT_EQ(lines.size(), 3u);
  auto first = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(first["event"], "af_login");
  EXPECT_EQ(first["values"], nlohmann::json::parse(R"({"session_id":"1"})"));
  EXPECT_EQ(nlohmann::json::parse(lines[1])["customerUserId"], "17");
  EXPECT_EQ(nlohmann::json::parse(lines[2])["uninstallToken"], "tok");

  // The same install keeps its id across launches: a fresh service reads it back from the data folder.
  service.Reset();
  OutsideServices::SetDataFolder("");
  OutsideServices::SetDataFolder(folder.string());
  service.InitSDK("key", "app", nullptr);
  EXPECT_EQ(service.InstallId(), id);
}

}  // namespace
