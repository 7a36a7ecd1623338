/*
 * Turns the program's arguments into a CommandLine that either asks for a run with filled options
 * or carries text to print. ParseCommandLine walks the arguments once from left to right, fetching
 * a single value in one shared step before the chain of branches stores it. Errors and the help
 * request return a fresh result, so options gathered so far are dropped. Only syntax is checked
 * here: paths are not opened, and headless-only options are accepted without --headless.
 */
#include "app/engine_options.h"

#include <cstdlib>
#include <cstring>

namespace {

// A new option needs its text here and a branch in ParseCommandLine; nothing derives one from the
// other.
const char kUsage[] =
    "usage: morvane [options] [GAMEDIR]\n"
    "Runs the game in GAMEDIR (default: the current folder).\n"
    "\n"
    "options:\n"
    "  --headless          no window, no audio device, virtual clock\n"
    "  --max-time MS       headless: stop with exit status 3 when virtual time passes MS\n"
    "  --max-statements N  headless: stop with exit status 3 after N interpreter steps\n"
    "  --dump-state FILE   on exit, write variables that are not at their defaults to FILE\n"
    "                      (- for standard output): one a line, %N=value then $N=text\n"
    "                      (UTF-8), in ascending order\n"
    "  --input FILE        headless: timed input events, one a line: \"<ms> <event>\" with\n"
    "                      click, rclick, mclick, ldown, lup, move X Y, wheel N,\n"
    "                      key NAME [HOLD_MS], keydown NAME, keyup NAME, pad BUTTON\n"
    "                      [HOLD_MS], paddown BUTTON, padup BUTTON (a game controller:\n"
    "                      up, down, left, right, south, east, west, north, back, start),\n"
    "                      text TEXT (typed into a dialog or field, UTF-8, the rest of\n"
    "                      the line), focus out, focus in, close, menu ID (times in\n"
    "                      virtual milliseconds; a press lasts at least 5 ms)\n"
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
    "  --allow-outside-files\n"
    "                      let readfile, fileexist, filecreate, fileremove, csvopen, getini\n"
    "                      and the archive folders reach files outside the game folder\n"
    "                      (for trusted games; by default such a file counts as missing)\n"
    "  --audio-out FILE    write everything the sound mixer played, from the start of the\n"
    "                      run to its end, to FILE as a WAV file (44100 Hz, 16-bit stereo),\n"
    "                      whatever the exit status; headless it is sample-exact on the\n"
    "                      virtual clock (millisecond n starts at frame floor(44.1 n))\n"
    "  --help              show this text\n"
    "\n"
    "exit status: 0 after end, 1 after a script or run-time error (the caption and the\n"
    "message go to stderr, first as one line \"caption: message\"; also when the state dump\n"
    "cannot be written), 2 for a bad command line, 3 when a headless limit ran out, 255 when\n"
    "the script's global-variable option is out of range, 128 + N when ended by signal N\n"
    "(SIGTERM 143, SIGINT 130, SIGHUP 129).\n"
    "\n"
    "headless runs never open documents or URLs: the shell command prints \"[shell] TARGET\"\n"
    "to stderr instead of starting xdg-open; programs started with winexec do run.\n";

// The match is exact and case-sensitive, so "Yes" is refused; on failure out keeps whatever it
// held.
bool ParseAnswer(const char* text, int32_t& out) {
  if (!std::strcmp(text, "yes")) out = kIdYes;
  else if (!std::strcmp(text, "no")) out = kIdNo;
  else if (!std::strcmp(text, "ok")) out = kIdOk;
  else if (!std::strcmp(text, "cancel")) out = kIdCancel;
  else return false;
  return true;
}

// A non-negative decimal number and nothing else.
bool ParseCount(const char* text, int64_t& out) {
  // Needed because strtoll on an empty string converts nothing and leaves end at the terminator,
  // which would pass the test below as 0.
  if (!*text) return false;
  char* end = nullptr;
  // A number too large for long long comes back as LLONG_MAX and is accepted as that limit.
  long long v = std::strtoll(text, &end, 10);
  // end stops at the first character that is not part of the number, so "20s" fails on the s, and
  // "-5" fails on its sign.
  if (!end || *end || v < 0) return false;
  out = v;
  return true;
}

// Leaves run at its default, since only the end of ParseCommandLine sets it.
CommandLine Fail(std::string text) {
  CommandLine result;
  result.exit_status = kExitUsage;
  result.error_text = std::move(text);
  return result;
}

}  // namespace

const char* EngineUsage() { return kUsage; }

// Starts at index 1 because argv[0] is the program's name; with no further arguments the default
// options are returned, ready to run. A repeated single-value option overwrites the earlier one,
// while answers and timed screenshots add up.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine result;
  EngineOptions& options = result.options;
  bool have_dir = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Options that take a value: the next argument, whatever it looks like.
    const char* value = nullptr;
    // Each branch below that reads value must have its option named here, or it would get a null
    // pointer. Because the value is consumed, "--dump-state --headless" writes to a file called
    // "--headless" and does not turn headless mode on.
    if (a == "--max-time" || a == "--max-statements" || a == "--dump-state" || a == "--ini-folder" ||
        a == "--input" || a == "--answer" || a == "--screenshot" || a == "--audio-out") {
      if (i + 1 >= argc) return Fail("morvane: " + a + " needs a value\n" + kUsage);
      value = argv[++i];
    }
    // Takes effect at once: arguments after it are not looked at, but a bad one before it has
    // already failed.
    if (a == "--help" || a == "-h") {
      CommandLine help;
      help.out_text = kUsage;
      return help;
    } else if (a == "--headless") {
      options.headless = true;
    } else if (a == "--allow-outside-files") {
      options.allow_outside_files = true;
    } else if (a == "--max-time") {
      if (!ParseCount(value, options.max_time_ms)) return Fail("morvane: bad --max-time\n");
    } else if (a == "--max-statements") {
      if (!ParseCount(value, options.max_statements)) return Fail("morvane: bad --max-statements\n");
    } else if (a == "--dump-state") {
      options.dump_state_path = value;
    } else if (a == "--ini-folder") {
      options.ini_folder = value;
    } else if (a == "--screenshot") {
      options.screenshot_path = value;
    } else if (a == "--audio-out") {
      options.audio_out_path = value;
    } else if (a == "--screenshot-at") {
      // Two values follow, so this option stays out of the shared step. With argc 4 and the option
      // at index 2, only index 3 is left, and 4 >= 4 refuses it before either increment.
      if (i + 2 >= argc) return Fail("morvane: --screenshot-at needs a time and a file\n" + std::string(kUsage));
      TimedScreenshot shot;
      if (!ParseCount(argv[++i], shot.at_ms)) return Fail("morvane: bad --screenshot-at time\n");
      shot.path = argv[++i];
      // Kept in command-line order, not sorted by time.
      options.screenshots_at.push_back(shot);
    } else if (a == "--input") {
      options.input_path = value;
    } else if (a == "--answer") {
      int32_t answer;
      if (!ParseAnswer(value, answer)) return Fail("morvane: --answer takes yes, no, ok or cancel\n");
      options.answers.push_back(answer);
    } else if (!a.empty() && a[0] == '-') {
      return Fail("morvane: unknown option " + a + "\n" + kUsage);
    } else if (!have_dir) {
      options.game_dir = a;
      // A separate flag, because an empty argument also lands here and counts as the folder, which
      // an empty game_dir could not show.
      have_dir = true;
    } else {
      return Fail(std::string("morvane: only one game folder\n") + kUsage);
    }
  }
  // Reached only when every argument was accepted.
  result.run = true;
  return result;
}
