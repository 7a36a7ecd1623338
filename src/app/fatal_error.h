#pragma once
// FatalError: the one report of a script or run-time error. It shows the message with the script
// position and excerpt, runs the shutdown steps and ends the run (EngineExit unwinds to RunEngine,
// which owns process exit). Nothing catches EngineExit on the way.
#include <string>

struct EngineState;

struct EngineExit {
  int code;
};

[[noreturn]] void FatalError(EngineState& s, const std::string& caption_sjis, const std::string& message_sjis);
// caption and fmt are UTF-8 source text (converted to Shift_JIS here); %s arguments are
// Shift_JIS strings taken as they are.
[[noreturn]] void FatalErrorf(EngineState& s, const char* caption_utf8, const char* fmt_utf8, ...)
    __attribute__((format(printf, 3, 4)));
// Builds the text FatalError shows: message, position line and excerpt.
std::string FormatFatalErrorText(const EngineState& s, const std::string& message_sjis);
// Ends the run the normal way (end command, window closed): exit status code.
[[noreturn]] void EndProgram(EngineState& s, int code);

// A command whose subsystem is not built yet: fails naming the command.
[[noreturn]] void CommandNotAvailable(EngineState& s, const char* command);

// Shift_JIS form of a UTF-8 literal, converted once per call site's text.
const std::string& Sjis(const char* utf8);
