// Shared set-up of the local outside-service tests: fresh services (a game context of the test's own), a
// temporary data folder, and a pump that steps an engine until the services' worker threads have answered.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "platform/base/GameContext.h"
#include "platform/outside/OutsideServices.h"
#include "platform/scene/Engine.h"

class OutsideServicesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    folder = std::filesystem::temp_directory_path() /
             ("spirebound-outside-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    OutsideServices::SetDataFolder(folder.string());
  }
  void TearDown() override {
    // No worker writes into the folder once it is gone.
    OutsideServices::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }

  void WriteFile(const std::string& name, const std::string& text) const {
    std::ofstream(folder / name, std::ios::trunc) << text;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(folder / name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The lines of a data-folder file.
  std::vector<std::string> Lines(const std::string& name) const {
    std::ifstream in(folder / name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Steps frames until done() holds; the real-time bound only keeps a broken test from hanging.
  static bool Pump(Engine& engine, const std::function<bool()>& done, double maxSeconds = 10) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine.Tick(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }

  GameContext context;
  std::filesystem::path folder;
};
