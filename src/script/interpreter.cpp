#include "script/interpreter.h"

#include "app/command_registry.h"
#include "app/compute_service.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/run_loop.h"
#include "input/traps.h"
#include "platform/sjis.h"
#include "save/read_marks.h"
#include "script/call_stack.h"
#include "script/command_table.h"
#include "sound/sound_commands.h"
#include "script/labels.h"
#include "script/scanner.h"
#include "script/script_buffer.h"
#include "script/statement_cache.h"
#include "text/display_text.h"
#include "text/name_logs.h"

namespace {

void CountStatement(EngineState& s) {
  if (s.options.max_statements >= 0 && ++s.run.statements_run > s.options.max_statements) throw EngineExit{kExitTimeLimit};
}

// Voice shortcuts: a word that names no command but starts with v, dv or mv plays a voice file.
// Words from the script are lower-cased already; plug-ins and Lua may pass their own.
bool IsVoiceShortcut(std::string_view w) {
  auto lower = LowerAsciiChar;
  if (w.empty()) return false;
  if (lower(w[0]) == 'v') return true;
  return w.size() >= 2 && (lower(w[0]) == 'd' || lower(w[0]) == 'm') && lower(w[1]) == 'v';
}

}  // namespace

namespace {

const CommandTable& Builtins() {
  static const CommandTable& table = BuiltinCommands();
  return table;
}

// Runs a command word whose built-in index is known (-1: no built-in of that name). `memo`, when
// given, keeps the user-command decision for the word between calls.
void DispatchWord(EngineState& s, const std::string& word, int32_t builtin, int define_mode, CachedWord* memo) {
  if (s.run.title_return_request) {
    StartExecution(s);
    return;
  }
  std::string_view name = word;
  if (!word.empty() && word[0] == '_') {
    name.remove_prefix(1);
  } else if (!s.dispatch.defsub_names.empty()) {
    // The defsub list only grows between resets, and a reset empties the cache: its size tells
    // whether a kept decision is current.
    const uint32_t defsubs = static_cast<uint32_t>(s.dispatch.defsub_list.size());
    bool defsub;
    if (memo && memo->checked && memo->defsub_count == defsubs) {
      defsub = memo->defsub;
    } else {
      defsub = s.dispatch.defsub_names.count(word) != 0;
      if (memo) {
        memo->defsub_count = defsubs;
        memo->defsub = defsub;
        memo->checked = true;
      }
    }
    if (defsub) {
      CallLabel(s, word, "defsub文のせいでスタックが溢れました。");
      return;
    }
  }
  if (builtin >= 0 && (define_mode || kCommandNames[builtin].phase == CommandPhase::Both)) {
    CommandHandler h = Builtins().handlers[static_cast<size_t>(builtin)];
    if (!h) CommandNotAvailable(s, std::string(name).c_str());
    h(s);
    return;
  }
  std::string text(name);
  if (IsVoiceShortcut(text)) {
    PlayVoiceWord(s, text);
    return;
  }
  FatalErrorf(s, "構文エラー", "不正な命令\"%s\"です。", text.c_str());
}

int32_t BuiltinIndex(const std::string& word) {
  std::string_view name = word;
  if (!name.empty() && name[0] == '_') name.remove_prefix(1);
  return FindCommandIndex(Builtins(), name);
}


// A command at the cursor: its word read, or taken from the statement cache.
void RunCommand(EngineState& s, std::string& word, int define_mode) {
  ScriptBuffer& b = s.script;
  StatementCache& c = b.cache;
  const int32_t start = b.cursor;
  s.dispatch.command_start = start;
  const CacheSlot* slot = FindCached(c, start, CacheKind::Command);
  if (slot && slot->end >= 0) {
    b.cursor = slot->end;
    const int32_t kept = slot->a;
    // The common case straight to the handler: a built-in command that no user command hides.
    if (slot->handler && !s.run.title_return_request && (define_mode || !(kept & kCommandDefineOnly)) &&
        ((kept & kCommandUnderscore) || s.dispatch.defsub_names.empty()))
      return slot->handler(s);
    CachedWord& memo = c.words[static_cast<size_t>(slot->b)];
    DispatchWord(s, memo.text, kept < 0 ? -1 : kept & kCommandIndexMask, define_mode, &memo);
    return;
  }
  const bool seen = slot != nullptr;
  ReadWord(s, word);
  const int32_t builtin = BuiltinIndex(word);
  if (!seen) {
    MarkSeenOnce(c, start, CacheKind::Command);
  } else if (CacheSlot* entry = StoreSlot(c, start, b.cursor, CacheKind::Command)) {
    entry->a = -1;
    if (builtin >= 0) {
      entry->a = builtin | (word[0] == '_' ? kCommandUnderscore : 0) |
                 (kCommandNames[builtin].phase == CommandPhase::DefineOnly ? kCommandDefineOnly : 0);
      entry->handler = Builtins().handlers[static_cast<size_t>(builtin)];
    }
    entry->b = KeepWord(c, word);
  }
  DispatchWord(s, word, builtin, define_mode, nullptr);
}

// A label line: its name goes to the label log, once.
void RunLabelLine(EngineState& s, std::string& word) {
  ScriptBuffer& b = s.script;
  StatementCache& c = b.cache;
  const int32_t start = b.cursor;
  CacheSlot* slot = FindCached(c, start, CacheKind::LabelLine);
  if (slot && slot->end >= 0) {
    b.cursor = slot->end;
    if (!slot->b) {
      RecordNameKey(s.logs.label_log, c.words[static_cast<size_t>(slot->a)].text);
      slot->b = 1;
    }
    return;
  }
  const bool seen = slot != nullptr;
  ReadLabelName(s, word);
  std::string key = NameLogKey(word);
  RecordNameKey(s.logs.label_log, key);
  if (!seen) {
    MarkSeenOnce(c, start, CacheKind::LabelLine);
  } else if (CacheSlot* entry = StoreSlot(c, start, b.cursor, CacheKind::LabelLine)) {
    entry->a = KeepWord(c, key);
    entry->b = 1;
  }
}

}  // namespace

void CommandDispatcher(EngineState& s, const std::string& word, int define_mode) {
  DispatchWord(s, word, BuiltinIndex(word), define_mode, nullptr);
}

void InterpreterLoop(EngineState& s, int define_mode) {
  if (define_mode) {
    JumpToLabel(s, "define");
    s.traps.click_label.clear();
    s.run.define_end_flag = 0;
  }
  SkipBlanks(s);
  std::string word;
  while (!s.run.full_reset_request) {
    if (s.run.restart_request) {
      StartExecution(s);
      s.run.restart_request = 0;
    }
    ServiceTraps(s);
    CountStatement(s);
    char* p = s.script.bytes.data();
    int32_t& cur = s.script.cursor;
    unsigned char c = static_cast<unsigned char>(p[cur]);
    if (!s.read_marks.bits.empty()) NoteStatementRead(s, cur);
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
      case '*':
        RunLabelLine(s, word);
        continue;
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
      WriteScriptBytes(s.script, cur, "[[", 2);
      for (int32_t i = cur + 2; p[i] != '\0'; ++i) {
        if (static_cast<unsigned char>(p[i]) == 0x81 && static_cast<unsigned char>(p[i + 1]) == 0x7A) {
          WriteScriptBytes(s.script, i, "]]", 2);
          break;
        }
        if (IsSjisLeadByte(static_cast<unsigned char>(p[i]))) ++i;
      }
      RunTagLine(s);
      continue;
    }
    unsigned char lower = static_cast<unsigned char>(LowerAsciiChar(static_cast<char>(c)));
    if ((lower >= 'a' && lower <= 'z') || lower == '_') {
      // Every loop that does not wait runs commands (its jump at least), so counting commands is
      // enough to look at signals and the window regularly.
      CountTowardsService(s, s.compute_service);
      RunCommand(s, word, define_mode);
      if ((define_mode && s.run.define_end_flag) || s.run.closing_request) return;
      continue;
    }
    RunDisplayText(s, define_mode);
  }
}
