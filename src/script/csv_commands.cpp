// csvopen, csvclose, csvread, csveof, csvwrite: one CSV file at a time, plain or scrambled.
#include <algorithm>

#include "app/command_registry.h"
#include "app/engine_options.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "archive/resource_lookup.h"
#include "platform/exclusive_file.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "script/command_table.h"
#include "script/command_targets.h"
#include "script/csv_file.h"
#include "script/expression.h"
#include "script/scanner.h"

namespace {

constexpr int kEndOfFile = -1;
constexpr int64_t kCsvReadPiece = 64 * 1024;

// The path is cleared as well, so that a later close does not delete the same path again.
void RemoveTemporaryCopy(CsvFile& csv) {
  RemoveHostFile(csv.temporary_path);
  csv.temporary_path.clear();
}

[[noreturn]] void CannotOpen(EngineState& s) { FatalErrorf(s, "エラー", "csvファイルが開けません。"); }

// A non-empty name is what marks a file as open; the commands that need one test it here before
// touching the file.
void RequireOpen(EngineState& s) {
  if (s.csv.name.empty()) FatalErrorf(s, "エラー", "csvファイルを開いていません。");
}

// The next byte of the file, descrambled, or kEndOfFile (which sets the end-of-file indicator).
// A file opened for writing yields nothing.
int NextByte(CsvFile& csv) {
  // Refills the buffer once it is used up. A file of 100000 bytes arrives as pieces of 65536 and
  // 34464; the next refill finds 0 bytes left and leaves the buffer empty. A failed read also
  // empties it, and so counts as the end of the file.
  if (csv.reading && csv.buffer_position >= csv.input_buffer.size() && csv.input.IsOpen()) {
    int64_t left = csv.input.Size() - csv.file_position;
    size_t piece = static_cast<size_t>(std::min<int64_t>(left, kCsvReadPiece));
    csv.input_buffer.resize(piece);
    csv.buffer_position = 0;
    if (piece == 0 || !csv.input.ReadAt(csv.file_position, csv.input_buffer.data(), piece)) csv.input_buffer.clear();
    csv.file_position += static_cast<int64_t>(csv.input_buffer.size());
  }
  if (!csv.reading || csv.buffer_position >= csv.input_buffer.size()) {
    // Set only by a read that finds nothing. After a last field closed by a comma or line feed
    // csveof still gives 0; a last field that runs up to the end of the file sets it at once.
    csv.at_end = true;
    return kEndOfFile;
  }
  unsigned char b = static_cast<unsigned char>(csv.input_buffer[csv.buffer_position++]);
  if (csv.scrambled) b ^= kCsvScrambleKey;
  return b;
}

// The length is tested after the byte is added, so a field of exactly kMaxStringLength bytes is
// accepted and one more ends the program.
void AppendFieldByte(EngineState& s, std::string& field, int b) {
  field += static_cast<char>(b);
  if (field.size() > static_cast<size_t>(kMaxStringLength)) FatalErrorf(s, "エラー", "文字列が長すぎます。");
}

// One field up to the end of the file, a line feed or a comma (which is consumed). Carriage
// returns are dropped. For text, a lead byte brings the next byte with it; for numbers, tabs and
// spaces are dropped too and bytes are taken one by one.
std::string ReadField(EngineState& s, bool numeric) {
  CsvFile& csv = s.csv;
  std::string field;
  for (;;) {
    int b = NextByte(csv);
    // A line feed and a comma end a field alike. A csvread with more targets than the line has
    // fields goes on into the next line, and one with fewer leaves the rest for the next csvread.
    // At the end of the file the field is empty.
    if (b == kEndOfFile || b == '\n' || b == ',') break;
    if (b == '\r') continue;
    if (numeric) {
      if (b == '\t' || b == ' ') continue;
      AppendFieldByte(s, field, b);
      continue;
    }
    AppendFieldByte(s, field, b);
    if (IsSjisLeadByte(static_cast<unsigned char>(b))) {
      // The byte after a lead byte is taken untested, so it never acts as a separator.
      int trail = NextByte(csv);
      if (trail != kEndOfFile) AppendFieldByte(s, field, trail);
    }
  }
  return field;
}

// Takes its own copy because scrambling changes the bytes in place. XOR undoes itself, so NextByte
// uses the same key: 0x41 is written as 0xDC and read back as 0x41. On a file opened for reading
// nothing is written.
void WriteBytes(CsvFile& csv, std::string bytes) {
  if (csv.reading || bytes.empty()) return;
  if (csv.scrambled)
    for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) ^ kCsvScrambleKey);
  csv.output.Write(bytes);
}

void cmd_csvopen(EngineState& s) {
  CsvFile& csv = s.csv;
  if (!csv.name.empty()) FatalErrorf(s, "エラー", "CSVファイルを二つ同時に開こうとしました。");
  std::string name, mode;
  ReadStringExpression(s, name);
  ExpectComma(s);
  ReadStringExpression(s, mode);
  // Any other mode string matches no branch and leaves both settings as the previous csvopen set
  // them.
  if (mode == "r") {
    csv.reading = 1, csv.scrambled = 0;
  } else if (mode == "rc") {
    csv.reading = 1, csv.scrambled = 1;
  } else if (mode == "w") {
    csv.reading = 0, csv.scrambled = 0;
  } else if (mode == "wc") {
    csv.reading = 0, csv.scrambled = 1;
  }
  csv.temporary = 0;
  // A name outside the game folder is no loose file: read, it may still come from the archives;
  // written, it cannot be opened.
  const bool refused = RefusesOutsideFile(s.options, name);
  if (csv.reading) {
    std::string host_path;
    if (!refused && GameFileExists(name)) {
      host_path = *ResolveGamePath(name);
    } else {
      csv.temporary = 1;
      host_path = ExpandToTempFile(s, name);
      csv.temporary_path = host_path;
      if (host_path.empty()) CannotOpen(s);
      // From here on the open file goes by the path of its temporary copy, not by the name the
      // script gave.
      name = Utf8ToSjis(host_path);
    }
    csv.input_buffer.clear();
    csv.buffer_position = 0;
    csv.file_position = 0;
    // Closing a file does not reset this indicator, so it must be cleared here, or csveof would
    // report the end of the previous file.
    csv.at_end = false;
    if (!csv.input.Open(host_path)) {
      RemoveTemporaryCopy(csv);
      csv.temporary = 0;
      CannotOpen(s);
    }
  } else {
    // A refused name becomes an empty path, which the next line turns into the same error as a
    // failed open.
    std::string host_path = refused ? std::string() : HostPathForWrite(name);
    if (host_path.empty() || !csv.output.Open(host_path)) CannotOpen(s);
    csv.first_record = 1;
    csv.at_end = false;
  }
  // Set last, so the name marks a file as open only after the open has succeeded.
  csv.name = name;
}

void cmd_csvclose(EngineState& s) { CloseCsvFile(s); }

void cmd_csvread(EngineState& s) {
  RequireOpen(s);
  s.result.number = 0;
  for (;;) {
    switch (SkipBlanks(s)) {
      case '$': {
        int32_t n = ReadStrVarNumber(s);
        s.vars.str[n] = ReadField(s, false);
        break;
      }
      case '%': {
        int32_t n = ReadNumVarNumber(s);
        std::string field = ReadField(s, true);
        // An empty field, also one read past the end of the file, stores 0.
        s.vars.num[n] = field.empty() ? 0 : DecimalValue(field.c_str());
        break;
      }
      default:
        FatalErrorf(s, "エラー", "csvreadの指定が間違っています。");
    }
    if (SkipBlanks(s) != ',') break;
    ++s.script.cursor;
  }
  // Fields are stored unclamped; variables with declared limits are brought into range once, after
  // the last target.
  ApplyIntLimits(s);
}

void cmd_csveof(EngineState& s) {
  int32_t n = ReadNumVarTarget(s, "csveofの第一引数は数字変数です。");
  RequireOpen(s);
  s.vars.num[n] = s.csv.at_end ? 1 : 0;
  ApplyIntLimits(s);
}

void cmd_csvwrite(EngineState& s) {
  RequireOpen(s);
  CsvFile& csv = s.csv;
  // The line break goes before each record but the first, so the file does not end with one.
  if (!csv.first_record) WriteBytes(csv, "\r\n");
  csv.first_record = 0;
  for (;;) {
    unsigned char c = SkipBlanks(s);
    if (c == '"' || c == '$') {
      std::string text;
      ReadStringExpression(s, text);
      WriteBytes(csv, text);
    } else if (c == '%' || c == '+' || c == '-' || (c >= '0' && c <= '9')) {
      WriteBytes(csv, std::to_string(ReadExpression(s)));
    } else {
      std::string word;
      ReadWord(s, word);
      auto str_alias = s.vars.str_alias_by_name.find(word);
      auto num_alias = s.vars.num_alias_by_name.find(word);
      // A word that is both kinds of alias is written as the string. A numeric alias stands alone
      // here: its value is written and no expression is continued from it.
      if (!word.empty() && str_alias != s.vars.str_alias_by_name.end()) {
        WriteBytes(csv, s.vars.str_aliases[static_cast<size_t>(str_alias->second)].value);
      } else if (!word.empty() && num_alias != s.vars.num_alias_by_name.end()) {
        WriteBytes(csv, std::to_string(s.vars.num_aliases[static_cast<size_t>(num_alias->second)].value));
      } else {
        FatalErrorf(s, "エラー", "csvwriteの指定が間違っています。");
      }
    }
    if (SkipBlanks(s) != ',') break;
    ++s.script.cursor;
    WriteBytes(csv, ",");
  }
}

}  // namespace

void CloseCsvFile(EngineState& s) {
  CsvFile& csv = s.csv;
  // Must come before DiscardCsvFile, which abandons the staged output.
  if (csv.output.IsOpen()) csv.output.Commit();
  DiscardCsvFile(s);
}

void DiscardCsvFile(EngineState& s) {
  CsvFile& csv = s.csv;
  csv.output.Abandon();
  // Closed before the temporary copy is removed below, since some platforms refuse to delete a
  // file that is still open.
  csv.input.Close();
  csv.input_buffer.clear();
  csv.input_buffer.shrink_to_fit();
  csv.buffer_position = 0;
  csv.file_position = 0;
  RemoveTemporaryCopy(csv);
  csv.name.clear();
  csv.temporary = 0;
}

void RegisterCsvCommands(CommandTable& t) {
  BindCommand(t, "csvopen", cmd_csvopen);
  BindCommand(t, "csvclose", cmd_csvclose);
  BindCommand(t, "csvread", cmd_csvread);
  BindCommand(t, "csveof", cmd_csveof);
  BindCommand(t, "csvwrite", cmd_csvwrite);
}
