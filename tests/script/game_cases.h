#pragma once
// Table-driven game runs for the command tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_harness.h"

// A game whose *start block is `lines`, expected to leave `dump` and `error` ("" for a clean end).
struct GameCase {
  const char* name;
  std::string start_lines;
  std::string dump;
  std::string error;
  std::string define_lines = "";
};

inline void RunCases(const std::vector<GameCase>& cases) {
  // A runaway script ends with the statement limit (exit 3) rather than hanging the test.
  EngineOptions options;
  options.max_statements = 1000000;
  for (const auto& c : cases) {
    GameRun run = RunGame({{"0.txt", GameScript(c.define_lines, c.start_lines)}}, options);
    EXPECT_EQ(run.error, c.error) << c.name;
    EXPECT_EQ(run.exit_code, c.error.empty() ? 0 : 1) << c.name;
    EXPECT_EQ(run.dump, c.dump) << c.name << "\n" << c.start_lines;
  }
}
