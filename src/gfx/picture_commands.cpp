// Picture-loading settings of the define block (transmode, jpegmode, noloaderror) and the
// placeholder-picture tool command createdummy.
#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "gfx/bmp_file.h"
#include "gfx/dummy_picture.h"
#include "script/command_table.h"
#include "script/scanner.h"

namespace {

// Sets the mode LoadOnce gives a fresh Surface before its tag is applied, so a tag such as ":c;"
// still overrides it for one picture.
void cmd_transmode(EngineState& s) {
  std::string word;
  ReadWord(s, word);
  if (word == "leftup") s.pictures.default_trans_mode = TransMode::LEFTUP;
  else if (word == "copy") s.pictures.default_trans_mode = TransMode::COPY;
  else if (word == "alpha") s.pictures.default_trans_mode = TransMode::ALPHA;
  else FatalErrorf(s, "パラメータエラー", "transmodeにはleftup、copy、alphaのいずれかを指定してください。");
}

void cmd_jpegmode(EngineState& s) { s.pictures.jpeg_mode = 1; }

// Silences only files that are not found; one that is found but yields no picture remains fatal
// outside jpegmode.
void cmd_noloaderror(EngineState& s) { s.pictures.no_load_error = 1; }

// The picture is completed in memory before the file is written, so a failure to draw it is
// reported before SaveBmpFile runs.
void cmd_createdummy(EngineState& s) {
  std::string name;
  ReadStringExpression(s, name);
  DibImage picture;
  if (!MakeDummyPicture(name, picture)) FatalErrorf(s, "エラー", "%sを作れません。文字を描くフォントがありません。", name.c_str());
  if (!SaveBmpFile(picture, name)) FatalErrorf(s, "エラー", "%sが開けませんでした。", name.c_str());
}

}  // namespace

void RegisterPictureCommands(CommandTable& t) {
  BindCommand(t, "transmode", cmd_transmode);
  BindCommand(t, "jpegmode", cmd_jpegmode);
  BindCommand(t, "noloaderror", cmd_noloaderror);
  BindCommand(t, "createdummy", cmd_createdummy);
}
