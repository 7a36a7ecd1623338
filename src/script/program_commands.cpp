// shell and winexec: opening a document or URL, and starting a program of the game folder.
#include <cstdio>

#include "app/command_registry.h"
#include "app/engine_state.h"
#include "sound/music_player.h"
#include "app/message_pump.h"
#include "platform/child_process.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "script/command_table.h"
#include "script/expression.h"
#include "script/program_arguments.h"
#include "script/program_launch.h"
#include "script/scanner.h"

namespace {

// The host path of a program of the game folder. A name ending in ".exe" also finds the native
// program of the same name without the extension.
std::string FindGameProgram(const std::string& name) {
  if (!StaysInGameFolder(name)) return std::string();
  std::vector<std::string> candidates = {name};
  if (name.size() > 4 && SjisLowerAscii(name.substr(name.size() - 4)) == ".exe")
    candidates.push_back(name.substr(0, name.size() - 4));
  for (const std::string& c : candidates) {
    if (!GameFileExists(c)) continue;
    std::string host = ResolveGamePath(c).value_or(std::string());
    if (!host.empty()) return host.find('/') == std::string::npos ? "./" + host : host;
  }
  return std::string();
}

void OpenDocument(EngineState& s, const std::string& target) {
  ProgramLaunch& launch = s.launch;
  if (launch.open_document) {
    launch.open_document(target);
  } else if (s.platform->IsHeadless()) {
    launch.opened_documents.push_back(target);
    std::fprintf(stderr, "[shell] %s\n", target.c_str());
  } else {
    ReapChildProcessInBackground(StartChildProcess({"xdg-open", target}, true));
  }
}

void cmd_shell(EngineState& s) {
  std::string target;
  ReadStringExpression(s, target);
  if (target.empty()) return;
  // A file of the game folder is handed over by its host path, anything else (a URL) as written.
  std::string host = GameFileExists(target) ? ResolveGamePath(target).value_or(std::string()) : std::string();
  if (!host.empty() && host[0] != '/') host = "./" + host;
  std::string document = host.empty() ? SjisToUtf8(target) : host;
  // The opener would read a target that starts with "-" as one of its options; such a target
  // can be no file of the game (those start with "./" or "/") and no URL, so nothing is opened.
  if (document[0] == '-') return;
  OpenDocument(s, document);
}

// A child is left to the background reaper when the command is done with it. One whose wait was
// given up (reset, closing, a run limit or an error) is also ended when the engine exits; one
// started without a wait is a program of its own and outlives the engine.
struct ChildWait {
  int32_t pid;
  bool waited = false;
  ~ChildWait() {
    if (pid > 0) ReapChildProcessInBackground(pid, waited);
  }
};

void cmd_winexec(EngineState& s) {
  std::string command_line;
  ReadStringExpression(s, command_line);
  ExpectComma(s);
  int32_t wait = ReadExpression(s);

  // The wave player stops (the CD never plays in this version).
  StopWave(s);
  std::vector<std::string> args = SplitCommandLine(command_line);
  int32_t pid = -1;
  if (!args.empty()) {
    std::string program = FindGameProgram(args[0]);
    if (!program.empty()) {
      std::vector<std::string> argv = {program};
      for (size_t i = 1; i < args.size(); ++i) argv.push_back(SjisToUtf8(args[i]));
      pid = s.launch.start_program ? s.launch.start_program(argv) : StartChildProcess(argv, false);
    }
  }
  ChildWait child{pid};
  // A program that could not be started ends the wait at once; one that ends, when it ends.
  if (wait == 0 || pid <= 0) return;
  child.waited = true;
  const bool virtual_clock = s.platform->IsHeadless();
  for (;;) {
    SleepThenPumpMessage(s);
    if (s.run.restart_request || s.run.quitting) return;
    // The virtual clock would run far ahead of the real child; so each round also waits for it
    // in real time.
    if (WaitChildProcess(pid, virtual_clock ? 10 : 0) != kChildStillRunning) {
      child.pid = -1;
      // The program may have made or removed files the folder listings do not know about.
      InvalidateDirectoryCache();
      return;
    }
    SleepMs(s, 10);
  }
}

}  // namespace

void RegisterProgramCommands(CommandTable& t) {
  BindCommand(t, "shell", cmd_shell);
  BindCommand(t, "winexec", cmd_winexec);
}
