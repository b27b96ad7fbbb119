// The outside services as a whole: settings from the asset and the data folder's override, device
// information and reachability, the advertising-id request, the push token, and the worker's order.
#include "platform/assets/Fields.h"
#include "platform/outside/OutsideServices.h"

#include <gtest/gtest.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "OutsideServicesFixture.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/base/Console.h"
#include "platform/net/Reachability.h"
#include "platform/outside/AdvertisingId.h"
#include "platform/outside/DeviceInformation.h"
#include "platform/outside/LocalAnalyticsService.h"
#include "platform/outside/LocalRemoteConfigService.h"
#include "platform/outside/OutsideWorker.h"
#include "platform/outside/PushMessaging.h"

namespace {

// The tests cover what the outside services share: settings that are read from the asset and then
// overridden from the data folder, and the answers that depend on them. Identifiers are generated
// once and kept in files, so several checks compare a returned id with the file. Advertising ids
// and the first push token arrive through engine frames, which is why the fixture owns an engine.
// The worker is tested alone, without services or frames, for the order and the thread of its
// jobs.
class OutsideServicesTest : public OutsideServicesFixture {
 protected:
  void TearDown() override {
    // Removes the reachability source before the services shut down, so an offline setting is not
    // carried into the next test.
    Reachability::SetSource(nullptr);
    OutsideServicesFixture::TearDown();
  }
  Engine engine;
};

TEST_F(OutsideServicesTest, StartReadsTheAssetThenTheDataFolderOverride) {
  // The override must exist before Start, which reads it. It mixes good members with one of the
  // wrong type to show that they are judged singly.
  WriteFile(OutsideServices::OverrideFileName,
            R"({"analytics": {"start": "needs_repair"}, "device": {"offline": true},
                "remoteConfig": {"fetchFails": true, "fetchLatencySeconds": "slow"}})");
  // The capture has to be in place before Start, as the bad member is reported while the settings
  // are read.
  Console::Capture capture;
  OutsideServices::Start(engine.assets());

  auto analytics = LocalAnalyticsService::Local()->settings();
  EXPECT_EQ(analytics.start, LocalAnalyticsService::StartMode::NeedsRepair);
  auto remote = LocalRemoteConfigService::Local()->settings();
  EXPECT_TRUE(remote.fetchFails);
  EXPECT_EQ(remote.fetchLatencySeconds, 0.3);  // the asset's value: the override's is not a number
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "fetchLatencySeconds"));
  EXPECT_TRUE(DeviceInformation::IsOffline());
  // The offline setting of the device must also reach the separate reachability query.
  EXPECT_FALSE(Reachability::IsReachable());
}

TEST_F(OutsideServicesTest, UnreadableSettingsAreReportedAndChangeNothing) {
  WriteFile("bad.json", "{nope");
  Console::Capture capture;
  EXPECT_FALSE(OutsideServices::LoadSettingsFile((folder / "bad.json").string()));
  EXPECT_FALSE(OutsideServices::LoadSettingsFile((folder / "absent.json").string()));
  OutsideServices::LoadSettings(nlohmann::json::parse(R"({"analytics": 3})"));
  // One report for each bad input: a file that does not parse, a file that is absent, and a
  // section that is a number instead of an object.
  EXPECT_EQ(capture.Count("Outside services settings"), 3);
  EXPECT_EQ(LocalAnalyticsService::Local()->settings().start, LocalAnalyticsService::StartMode::Available);
}

TEST_F(OutsideServicesTest, DeviceInformationComesFromTheMachineUnlessSet) {
  DeviceInfo machine = DeviceInformation::Current();
  EXPECT_FALSE(machine.deviceModel.empty());
  EXPECT_FALSE(machine.deviceName.empty());
  EXPECT_FALSE(machine.operatingSystem.empty());
  EXPECT_GE(machine.processorCount, 1);
  EXPECT_GT(machine.systemMemorySize, 0);
  EXPECT_EQ(machine.deviceUniqueIdentifier.size(), 32u);
  // A second call must give the same identifier, and the file must hold it followed by a newline.
  EXPECT_EQ(DeviceInformation::Current().deviceUniqueIdentifier, machine.deviceUniqueIdentifier);
  EXPECT_EQ(ReadFile(DeviceInformation::IdFileName), machine.deviceUniqueIdentifier + "\n");

  DeviceInformation::Settings s;
  s.Read(
      Fields(nlohmann::json::parse(R"({"deviceModel": "Pixel 8", "processorCount": 4, "systemLanguage": "French"})")));
  DeviceInformation::Configure(s);
  DeviceInfo set = DeviceInformation::Current();
  EXPECT_EQ(set.deviceModel, "Pixel 8");
  EXPECT_EQ(set.processorCount, 4);
  EXPECT_EQ(set.systemLanguage, "French");
  // Three members were set; one that was not set still comes from the machine.
  EXPECT_EQ(set.deviceName, machine.deviceName);

  EXPECT_EQ(DeviceInformation::LanguageName("en"), "English");
  EXPECT_EQ(DeviceInformation::LanguageName("xx"), "Unknown");
}

TEST_F(OutsideServicesTest, AdvertisingIdAnswersOnTheMainThreadAtTheNextFrame) {
  struct Case {
    const char* name;
    const char* settings;
    bool supported;
    bool expectStoredId;
    std::string error;
  };
  const Case cases[] = {
      {"generated", R"({})", true, true, ""},
      {"configured", R"({"id": "cafe-0001"})", true, false, ""},
      {"error", R"({"error": "limit ad tracking"})", true, false, "limit ad tracking"},
      {"refused", R"({"supported": false})", false, false, ""},
  };
  // The order of the cases matters: the first one leaves a stored id in the folder, so the second
  // also shows that a configured id wins over the stored one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdvertisingId::Settings s;
    s.Read(Fields(nlohmann::json::parse(c.settings)));
    AdvertisingId::Configure(s);
    int answers = 0;
    std::string id, error;
    bool asked = AdvertisingId::Request([&](const std::string& i, bool, const std::string& e) {
      ++answers;
      id = i;
      error = e;
    });
    EXPECT_EQ(asked, c.supported);
    // Request must not call back from inside itself, even when the answer is already known.
    EXPECT_EQ(answers, 0);
    engine.RunFrames(1);
    // When the request is refused, the return value is the whole answer and the callback stays
    // silent after the frame too.
    EXPECT_EQ(answers, c.supported ? 1 : 0);
    EXPECT_EQ(error, c.error);
    if (c.expectStoredId) {
      EXPECT_EQ(id.size(), 36u);
      EXPECT_EQ(ReadFile(AdvertisingId::FileName), id + "\n");
    } else if (c.supported && c.error.empty()) {
      EXPECT_EQ(id, "cafe-0001");
    } else {
      EXPECT_EQ(id, "");
    }
  }
}

TEST_F(OutsideServicesTest, PushTokenIsRaisedOnceAfterTheFirstSubscription) {
  PushMessaging::Settings s;
  s.token = "token-9";
  PushMessaging::Global().Configure(s);
  std::vector<std::string> first, second;
  // Both listeners are added before any frame runs, so the second must not miss the token that the
  // first subscription set off.
  PushMessaging::Global().AddTokenReceived([&](const std::string& t) { first.push_back(t); });
  PushMessaging::Global().AddTokenReceived([&](const std::string& t) { second.push_back(t); });
  EXPECT_TRUE(first.empty());
  // Three frames leave room for a repeat, and one entry in each list proves there was none.
  engine.RunFrames(3);
  EXPECT_EQ(first, std::vector<std::string>{"token-9"});
  EXPECT_EQ(second, std::vector<std::string>{"token-9"});
  // A token raised by hand reaches the listeners during the call, with no frame needed, and
  // replaces the stored one.
  PushMessaging::Global().RaiseTokenReceived("token-10");
  EXPECT_EQ(first.back(), "token-10");
  EXPECT_EQ(PushMessaging::Global().Token(), "token-10");
}

TEST(OutsideWorkerTest, JobsRunInDueOrderOffTheCallingThread) {
  OutsideWorker worker;
  std::mutex m;
  std::vector<std::string> ran;
  bool offThread = false;
  // Builds a job that appends its name. The name is copied into the job because the argument is
  // gone by the time the worker runs it.
  auto record = [&](std::string what) {
    return [&, what] {
      std::lock_guard<std::mutex> g(m);
      ran.push_back(what);
    };
  };
  const auto caller = std::this_thread::get_id();
  // The worker is held while the jobs are posted, so none can run before all four are queued and
  // the order depends on the queue alone.
  worker.SetHeld(true);
  // Posted first but due 20 ms later, so it must run after the jobs that are due at once. Those
  // keep the order in which they were posted.
  worker.Post(0.02, record("late"));
  worker.Post(0, record("first"));
  worker.Post(0, record("second"));
  worker.Post(0, [&] {
    std::lock_guard<std::mutex> g(m);
    offThread = std::this_thread::get_id() != caller;
  });
  worker.SetHeld(false);
  for (int i = 0; i < 10000 && worker.Pending() > 0; ++i) std::this_thread::sleep_for(std::chrono::microseconds(100));
  worker.Stop();
  // The lock is taken after Stop, because a job that was still running would need it to finish.
  std::lock_guard<std::mutex> g(m);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "late"}));
  EXPECT_TRUE(offThread);
}

}  // namespace
