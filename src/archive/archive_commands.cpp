// mva, mv2, mv3, mvadir, addmvadir, arc, spi, soundpressplgin: the define block's archive and
// plug-in settings.
#include "app/command_registry.h"
#include "app/engine_options.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "archive/archive_names.h"
#include "platform/sjis.h"
#include "script/command_table.h"
#include "script/scanner.h"

namespace {

void cmd_mva(EngineState& s) { s.archives.mva_on = true; }

// Both mv2 and mv3 switch MVA on as well, so a script needs no separate mva. Their prefix flags
// are independent, and using both commands sets both.
void cmd_mv2(EngineState& s) {
  s.archives.mva_on = true;
  s.archives.prefix_a = true;
}

void cmd_mv3(EngineState& s) {
  s.archives.mva_on = true;
  s.archives.prefix_b = true;
}

void ReadFolder(EngineState& s, std::string& folder, bool& refused, const char* too_long_message) {
  std::string text;
  ReadStringExpression(s, text);
  // The limit counts Shift_JIS bytes and is tested before the trailing backslash goes, so that
  // backslash counts too.
  if (text.size() > static_cast<size_t>(kMaxArchiveFolderBytes)) FatalErrorf(s, "エラー", "%s", Sjis(too_long_message).c_str());
  RemoveTrailingBackslash(text);
  folder = text;
  // A refused folder is no error here: its name is stored all the same and the flag records the
  // refusal.
  refused = RefusesOutsideFile(s.options, text);
}

void cmd_mvadir(EngineState& s) {
  ReadFolder(s, s.archives.mva_dir, s.archives.mva_dir_refused, "ディレクトリが長すぎます。");
}
void cmd_addmvadir(EngineState& s) {
  ReadFolder(s, s.archives.add_mva_dir, s.archives.add_mva_dir_refused, "ディレクトリ名が長すぎます");
}

void AddPluginEntry(EngineState& s, std::vector<std::string>& table, const char* too_many_message) {
  std::string text;
  ReadStringExpression(s, text);
  // Testing before the push keeps the table at kMaxPluginTableEntries at most; the entry after
  // that is fatal.
  if (table.size() >= static_cast<size_t>(kMaxPluginTableEntries)) FatalErrorf(s, "エラー", "%s", Sjis(too_many_message).c_str());
  // Lower-casing the whole entry lets its extension match the lower-cased result of ExtensionOf:
  // "Foo.dll|BMP" is kept as "foo.dll|bmp" and found for "bmp".
  table.push_back(SjisLowerAscii(text));
}

// The two tables order their entries differently: arc takes "archive|module", spi takes
// "module|extension".
void cmd_arc(EngineState& s) { AddPluginEntry(s, s.archives.archive_plugins, "SPI設定が多すぎます。"); }
void cmd_spi(EngineState& s) { AddPluginEntry(s, s.archives.picture_plugins, "SPI設定が多すぎます。"); }
void cmd_soundpressplgin(EngineState& s) {
  AddPluginEntry(s, s.archives.sound_plugins, "Sound press plug-in設定が多すぎます。");
}

}  // namespace

void RegisterArchiveCommands(CommandTable& t) {
  BindCommand(t, "mva", cmd_mva);
  BindCommand(t, "mv2", cmd_mv2);
  BindCommand(t, "mv3", cmd_mv3);
  BindCommand(t, "mvadir", cmd_mvadir);
  BindCommand(t, "addmvadir", cmd_addmvadir);
  BindCommand(t, "arc", cmd_arc);
  BindCommand(t, "spi", cmd_spi);
  BindCommand(t, "soundpressplgin", cmd_soundpressplgin);
}
