#include "script/interpreter.h"

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/command_registry.h"
#include "app/run_loop.h"
#include "script/call_stack.h"
#include "script/command_table.h"
#include "script/labels.h"
#include "script/scanner.h"
#include "platform/sjis.h"
#include "text/display_text.h"

namespace {

void CountStatement(EngineState& s) {
  if (s.options.max_statements >= 0 && ++s.run.statements_run > s.options.max_statements) throw EngineExit{kExitTimeLimit};
}

// Voice shortcuts: a word that names no command but starts with v, dv or mv plays a voice file.
// Words from the script are lower-cased already; plug-ins and Lua may pass their own.
bool IsVoiceShortcut(std::string_view w) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  if (w.empty()) return false;
  if (lower(w[0]) == 'v') return true;
  return w.size() >= 2 && (lower(w[0]) == 'd' || lower(w[0]) == 'm') && lower(w[1]) == 'v';
}

}  // namespace

void CommandDispatcher(EngineState& s, const std::string& word, int define_mode) {
  if (s.run.title_return_request) {
    StartExecution(s);
    return;
  }
  std::string_view name = word;
  if (!word.empty() && word[0] == '_') {
    name.remove_prefix(1);
  } else if (!s.dispatch.defsub_names.empty() && s.dispatch.defsub_names.count(word)) {
    CallLabel(s, word, "defsub文のせいでスタックが溢れました。");
    return;
  }
  static const CommandTable& table = BuiltinCommands();
  int32_t i = FindCommandIndex(table, name);
  if (i >= 0 && (define_mode || kCommandNames[i].phase == CommandPhase::Both)) {
    CommandHandler h = table.handlers[static_cast<size_t>(i)];
    if (!h) CommandNotAvailable(s, std::string(name).c_str());
    h(s);
    return;
  }
  std::string text(name);
  if (IsVoiceShortcut(text)) FatalErrorf(s, "命令エラー", "音声の再生命令\"%s\"はこの版ではまだ使えません。", text.c_str());
  FatalErrorf(s, "構文エラー", "不正な命令\"%s\"です。", text.c_str());
}

void InterpreterLoop(EngineState& s, int define_mode) {
  if (define_mode) {
    JumpToLabel(s, "define");
    s.run.define_end_flag = 0;
  }
  SkipBlanks(s);
  std::string word;
  while (!s.run.full_reset_request) {
    if (s.run.restart_request) {
      StartExecution(s);
      s.run.restart_request = 0;
    }
    CountStatement(s);
    char* p = s.script.bytes.data();
    int32_t& cur = s.script.cursor;
    unsigned char c = static_cast<unsigned char>(p[cur]);
    switch (c) {
      case 0:
        FatalErrorf(s, "スクリプトエラー", "ファイルの終端に達しました。");
      case '\t':
      case '\n':
      case ' ':
      case ':':
      case '~':
        ++cur;
        continue;
      case '*': {
        ReadLabelName(s, word);
        RecordName(s.logs.label_log, word);
        continue;
      }
      case ';':
        while (p[cur] != '\n' && p[cur] != '\0') ++cur;
        continue;
      case '[':
        if (s.dispatch.tag_mode) {
          RunTagLine(s);
          continue;
        }
        break;
      case '>':
        if (s.dispatch.english_mode) {
          RunEnglishLine(s);
          continue;
        }
        break;
      default:
        break;
    }
    if (c == 0x81 && static_cast<unsigned char>(p[cur + 1]) == 0x79 && s.dispatch.fullwidth_tag_mode &&
        s.dispatch.tag_mode) {
      // 【 … 】 is rewritten in place to [[ … ]] and handled as a tag.
      p[cur] = p[cur + 1] = '[';
      for (int32_t i = cur + 2; p[i] != '\0'; ++i) {
        if (static_cast<unsigned char>(p[i]) == 0x81 && static_cast<unsigned char>(p[i + 1]) == 0x7A) {
          p[i] = p[i + 1] = ']';
          break;
        }
        if (IsSjisLeadByte(static_cast<unsigned char>(p[i]))) ++i;
      }
      RunTagLine(s);
      continue;
    }
    unsigned char lower = (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
    if ((lower >= 'a' && lower <= 'z') || lower == '_') {
      ReadWord(s, word);
      CommandDispatcher(s, word, define_mode);
      if ((define_mode && s.run.define_end_flag) || s.run.closing_request) return;
      continue;
    }
    RunDisplayText(s, define_mode);
  }
}
