// morvane-tool: builds and inspects the engine's archives and scrambled scripts.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "archive_tool.h"
#include "platform/sjis.h"
#include "script/script_buffer.h"

namespace {

// Turns a command line into one call of the archive and script functions and reports the result as
// text and an exit status. Parse fills an Arguments record, then main checks the count of
// positional arguments, settles the archive kind or the scramble key, and calls the matching
// function. A failing step leaves its message in a shared error string, which Fail prints to
// stderr. The status is 0 on success, 2 for a missing command or a wrong argument count, and 1 for
// other failures.
const char kUsage[] =
    "usage: morvane-tool COMMAND [OPTIONS] ARGS\n"
    "\n"
    "commands:\n"
    "  pack [OPTIONS] FOLDER ARCHIVE   pack every file under FOLDER into ARCHIVE\n"
    "  unpack [OPTIONS] ARCHIVE FOLDER write every entry of ARCHIVE under FOLDER\n"
    "  list [OPTIONS] ARCHIVE          print name, compression, position, stored and\n"
    "                                  unpacked size of each entry\n"
    "  scramble [--zat|--dat] SOURCE OUT\n"
    "                                  scramble a script (one text file, or a game folder\n"
    "                                  with 0.txt ... 99.txt) into OUT, e.g. morvtxt.dat;\n"
    "                                  CR LF is written as LF\n"
    "  unscramble [--zat|--dat] IN OUT undo scramble\n"
    "\n"
    "archive options:\n"
    "  --format mva|mv2|arc  archive kind (default: from the extension .mva, .mv2, .arc);\n"
    "                        MV2 archives are named 00.mv2 ... 99.mv2 in the game folder,\n"
    "                        MVA archives arc.mva, arc1.mva ... arc9.mva\n"
    "  --compress            MVA: LZSS-compress entries that shrink (JPEG, PNG and Lua\n"
    "                        files stay stored, as their readers need)\n"
    "  --spb                 MVA: store 24-bit BMP pictures as SPB pictures\n"
    "  --prefix-a            MVA: one prefix byte, for games whose script uses mv2\n"
    "  --prefix-b            MVA: two prefix bytes, for games whose script uses mv3\n"
    "BMP pictures in MVA archives are always compressed (LZSS unless --spb).\n"
    "\n"
    "scramble options:\n"
    "  --zat / --dat         key of morvtxt.zat or morvtxt.dat (default: from OUT's or IN's\n"
    "                        extension)\n";

// Options are recorded whatever the command is, so one that the chosen command does not read has
// no effect.
struct Arguments {
  std::string command;
  std::vector<std::string> positional;
  std::string format;
  bool compress = false, spb = false, prefix_a = false, prefix_b = false, zat = false, dat = false, help = false;
};

// Options may stand before, between or after the other words, since only the order of the bare
// words counts: the first becomes the command, the rest go to positional.
bool Parse(int argc, char** argv, Arguments& a, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") a.help = true;
    else if (arg == "--compress") a.compress = true;
    else if (arg == "--spb") a.spb = true;
    else if (arg == "--prefix-a") a.prefix_a = true;
    else if (arg == "--prefix-b") a.prefix_b = true;
    else if (arg == "--zat") a.zat = true;
    else if (arg == "--dat") a.dat = true;
    else if (arg == "--format") {
      // The extra step of i consumes the value, so the loop does not see it again as a bare word.
      // The value is checked later, in KindOf.
      if (++i >= argc) {
        error = "--format needs a value";
        return false;
      }
      a.format = argv[i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" does not get here, because of the size test; it counts as a bare word.
      error = "unknown option " + arg;
      return false;
    } else if (a.command.empty()) {
      a.command = arg;
    } else {
      a.positional.push_back(arg);
    }
  }
  return true;
}

// An explicit --format wins over the extension of path. Callers may use kind only after a true
// result.
bool KindOf(const Arguments& a, const std::string& path, ArchiveKind& kind, std::string& error) {
  if (a.format == "mva") kind = ArchiveKind::Mva;
  else if (a.format == "mv2") kind = ArchiveKind::Mv2;
  else if (a.format == "arc") kind = ArchiveKind::Morvunarc;
  else if (!a.format.empty()) {
    error = "unknown format " + a.format + " (mva, mv2 or arc)";
    return false;
  } else if (!ArchiveKindFromName(path, kind)) {
    error = "cannot tell the archive kind of " + path + "; give --format";
    return false;
  }
  return true;
}

void PrintEntries(const std::vector<ToolEntry>& entries) {
  static const char* kCompression[] = {"stored", "spb", "lzss"};
  for (const ToolEntry& e : entries) {
    // The compression byte indexes the table only when it is 0, 1 or 2; a value such as 3 prints
    // as "unknown".
    const char* how = e.compression < 3 ? kCompression[e.compression] : "unknown";
    std::printf("%s\t%s\t%llu\t%u\t%u\n", PrintableEntryName(e.name).c_str(), how, static_cast<unsigned long long>(e.position),
                e.stored_size, e.unpacked_size);
  }
}

// Returns 1 so that main can print and exit in one statement; want ignores the value, as its
// callers return 2.
int Fail(const std::string& error) {
  std::fprintf(stderr, "morvane-tool: %s\n", error.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments a;
  std::string error;
  if (!Parse(argc, argv, a, error)) return Fail(error + "\n\n" + kUsage);
  // Tested before the command, so "pack --help" prints the usage to stdout and succeeds.
  if (a.help || a.command.empty()) {
    std::fputs(kUsage, a.help ? stdout : stderr);
    return a.help ? 0 : 2;
  }
  // Gives 0 without options, 1 for --prefix-a, 2 for --prefix-b and 3 for both. Only list and
  // unpack use it; pack passes the two flags on.
  int32_t prefix = (a.prefix_a ? 1 : 0) + (a.prefix_b ? 2 : 0);
  const std::vector<std::string>& p = a.positional;
  auto want = [&](size_t n) {
    if (p.size() == n) return true;
    Fail(a.command + " takes " + std::to_string(n) + " arguments\n\n" + kUsage);
    return false;
  };
  if (a.command == "pack") {
    if (!want(2)) return 2;
    PackOptions options;
    if (!KindOf(a, p[1], options.kind, error)) return Fail(error);
    options.compress = a.compress;
    options.spb = a.spb;
    options.prefix_a = a.prefix_a;
    options.prefix_b = a.prefix_b;
    std::vector<ToolEntry> packed;
    if (!PackFolder(p[0], p[1], options, packed, error)) return Fail(error);
    PrintEntries(packed);
    return 0;
  }
  if (a.command == "list" || a.command == "unpack") {
    if (!want(a.command == "list" ? 1 : 2)) return 2;
    // Has no value until KindOf succeeds.
    ArchiveKind kind;
    if (!KindOf(a, p[0], kind, error)) return Fail(error);
    if (a.command == "unpack") return UnpackArchive(p[0], kind, prefix, p[1], error) ? 0 : Fail(error);
    std::vector<ToolEntry> entries;
    if (!ListArchive(p[0], kind, prefix, entries, error)) return Fail(error);
    PrintEntries(entries);
    return 0;
  }
  if (a.command == "scramble" || a.command == "unscramble") {
    if (!want(2)) return 2;
    // The key follows the name of the scrambled file, which is the output of scramble but the
    // input of unscramble.
    const std::string& keyed = a.command == "scramble" ? p[1] : p[0];
    // An option overrides the file name, and --zat wins if both are given. Without either,
    // "unscramble morvtxt.zat out.txt" takes kScrambleKeyZat from the extension.
    unsigned char key = a.zat ? kScrambleKeyZat : a.dat ? kScrambleKeyDat : ScrambleKeyFor(keyed);
    bool ok = a.command == "scramble" ? ScrambleScript(p[0], p[1], key, error) : UnscrambleScript(p[0], p[1], key, error);
    return ok ? 0 : Fail(error);
  }
  return Fail("unknown command " + a.command + "\n\n" + kUsage);
}
