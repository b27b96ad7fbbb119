// A fixture for the analytics, remote-configuration and start-up tests: a game context of the test's own,
// an in-memory store, a settable clock, fresh local outside services that answer without latency, an
// optional temporary data folder, and a pump that steps frames until the services' worker threads have
// answered.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <unistd.h>

#include "app/SDKInitializer.h"
#include "platform/base/GameContext.h"
#include "platform/clock/CheatClock.h"
#include "platform/outside/LocalAnalyticsService.h"
#include "platform/outside/LocalAttributionService.h"
#include "platform/outside/LocalRemoteConfigService.h"
#include "platform/outside/OutsideServices.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/Engine.h"
#include "services/GameAnalytics.h"
#include "services/MainThreadMailbox.h"
#include "services/OrvanePrefs.h"
#include "services/RemoteConfigManager.h"

// A folder under the system's temporary folder, removed with its contents at the end of the test.
class TempFolder {
 public:
  TempFolder() {
    static int counter = 0;
    path = std::filesystem::temp_directory_path() /
           ("spirebound-services-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string Path() const { return path.string(); }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(path / name, std::ios::trunc) << text;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(path / name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path path;
};

class AnalyticsStartupFixture : public ::testing::Test {
 protected:
  void SetUp() override { StartAfresh(); }
  // The services' workers stop before the test's folders and engines go.
  void TearDown() override { OutsideServices::Shutdown(); }

  // A launch of the game: a fresh game context with this test's store, clock and outside services.
  void StartLaunch() {
    OutsideServices::Shutdown();  // nothing of the last launch answers into this one
    context.reset();
    context = std::make_unique<GameContext>();
    PlayerPrefs::SetStore(&store);
    CheatClock::SetGlobal(&clock);
    AnalyticsService::Install(analyticsService);
    AttributionService::Install(attributionService);
    RemoteConfigService::Install(remoteConfigService);
  }
  // Fresh local services that answer without latency (nothing recorded), then a launch with them.
  void StartAfresh() {
    OutsideServices::Shutdown();
    analyticsService = std::make_shared<LocalAnalyticsService>();
    auto a = analyticsService->settings();
    a.checkLatencySeconds = a.repairLatencySeconds = 0;
    analyticsService->Configure(a);
    attributionService = std::make_shared<LocalAttributionService>();
    remoteConfigService = std::make_shared<LocalRemoteConfigService>();
    auto r = remoteConfigService->settings();
    r.fetchLatencySeconds = 0;
    remoteConfigService->Configure(r);
    StartLaunch();
  }

  static LocalAnalyticsService& analytics() { return *LocalAnalyticsService::Local(); }
  static LocalAttributionService& attribution() { return *LocalAttributionService::Local(); }
  static LocalRemoteConfigService& remoteConfig() { return *LocalRemoteConfigService::Local(); }

  // Steps frames until done() holds; the bound in real time only keeps a broken test from hanging.
  static bool Pump(Engine& engine, const std::function<bool()>& done, double maxSeconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine.Tick(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }

  // The analytics and remote-configuration services as the start-up leaves them once the fetch ended.
  void MakeRemoteConfigReady(Engine& engine) {
    RemoteConfigManager::State().isFirebaseInitialized = true;
    RemoteConfigManager::InitializeRemoteConfig();
    ASSERT_TRUE(Pump(engine, [] { return RemoteConfigManager::State().firebaseFectchComplete; }));
  }

  // The outside services stand outside the game: every launch of a test is handed the same ones.
  std::shared_ptr<LocalAnalyticsService> analyticsService;
  std::shared_ptr<LocalAttributionService> attributionService;
  std::shared_ptr<LocalRemoteConfigService> remoteConfigService;
  std::unique_ptr<GameContext> context;
  MemoryPrefStore store;
  DateTime wall = DateTime::FromParts(2024, 3, 1, 9, 0, 0, DateTimeKind::Utc);
  double mono = 0;
  CheatClock clock{nullptr, [this] { return wall; }, [this] { return mono; }};
};
