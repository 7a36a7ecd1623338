// morvane [options] [GAMEDIR]: runs a game folder (default: the current folder).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/engine_options.h"
#include "app/run_loop.h"
#include "platform/backend.h"

namespace {

const char kUsage[] =
    "usage: morvane [options] [GAMEDIR]\n"
    "Runs the game in GAMEDIR (default: the current folder).\n"
    "\n"
    "options:\n"
    "  --headless          no window, no audio device, virtual clock\n"
    "  --max-time MS       headless: stop with exit status 3 when virtual time passes MS\n"
    "  --max-statements N  headless: stop with exit status 3 after N interpreter steps\n"
    "  --dump-state FILE   on exit, write variables that are not at their defaults to FILE:\n"
    "                      one a line, %N=value then $N=text (UTF-8), in ascending order\n"
    "  --input FILE        headless: timed input events, one a line: \"<ms> <event>\" with\n"
    "                      click, rclick, move X Y, wheel N, key NAME, keydown NAME,\n"
    "                      keyup NAME, close, menu ID (times in virtual milliseconds)\n"
    "  --answer A          headless: answer of the next message box: yes, no, ok or cancel\n"
    "                      (repeatable; answers are used in order)\n"
    "  --screenshot FILE   when the run ends (whatever the exit status), write what the\n"
    "                      window shows to FILE: a 24-bit RGB PNG of the screen size\n"
    "  --screenshot-at MS FILE\n"
    "                      write what the window shows to FILE when the clock first\n"
    "                      reaches MS milliseconds since the start (virtual time when\n"
    "                      headless); repeatable\n"
    "  --ini-folder DIR    where getini finds ini files named without a folder (the\n"
    "                      system folder of the original platform; default: none)\n"
    "  --help              show this text\n"
    "\n"
    "exit status: 0 after end, 1 after a script or run-time error (the caption and the\n"
    "message go to stderr, first as one line \"caption: message\"), 3 when a headless limit\n"
    "ran out, 255 when the script's global-variable option is out of range.\n"
    "\n"
    "headless runs never open documents or URLs: the shell command prints \"[shell] TARGET\"\n"
    "to stderr instead of starting xdg-open; programs started with winexec do run.\n";

bool ParseAnswer(const char* text, int32_t& out) {
  if (!std::strcmp(text, "yes")) out = kIdYes;
  else if (!std::strcmp(text, "no")) out = kIdNo;
  else if (!std::strcmp(text, "ok")) out = kIdOk;
  else if (!std::strcmp(text, "cancel")) out = kIdCancel;
  else return false;
  return true;
}

bool ParseNumber(const char* text, int64_t& out) {
  char* end = nullptr;
  long long v = std::strtoll(text, &end, 10);
  if (!end || *end || v < 0) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  EngineOptions options;
  bool have_dir = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "morvane: %s needs a value\n%s", name, kUsage);
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--headless") {
      options.headless = true;
    } else if (a == "--max-time") {
      if (!ParseNumber(value("--max-time"), options.max_time_ms)) {
        std::fprintf(stderr, "morvane: bad --max-time\n");
        return 2;
      }
    } else if (a == "--max-statements") {
      if (!ParseNumber(value("--max-statements"), options.max_statements)) {
        std::fprintf(stderr, "morvane: bad --max-statements\n");
        return 2;
      }
    } else if (a == "--dump-state") {
      options.dump_state_path = value("--dump-state");
    } else if (a == "--ini-folder") {
      std::error_code ec;
      auto folder = std::filesystem::absolute(value("--ini-folder"), ec);  // before entering the game folder
      options.ini_folder = ec ? std::string() : folder.string();
    } else if (a == "--screenshot") {
      options.screenshot_path = value("--screenshot");
    } else if (a == "--screenshot-at") {
      TimedScreenshot shot;
      if (!ParseNumber(value("--screenshot-at"), shot.at_ms)) {
        std::fprintf(stderr, "morvane: bad --screenshot-at time\n");
        return 2;
      }
      shot.path = value("--screenshot-at");
      options.screenshots_at.push_back(shot);
    } else if (a == "--input") {
      options.input_path = value("--input");
    } else if (a == "--answer") {
      int32_t answer;
      if (!ParseAnswer(value("--answer"), answer)) {
        std::fprintf(stderr, "morvane: --answer takes yes, no, ok or cancel\n");
        return 2;
      }
      options.answers.push_back(answer);
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "morvane: unknown option %s\n%s", a.c_str(), kUsage);
      return 2;
    } else if (!have_dir) {
      options.game_dir = a;
      have_dir = true;
    } else {
      std::fprintf(stderr, "morvane: only one game folder\n%s", kUsage);
      return 2;
    }
  }
  return RunEngine(options);
}
