// Feeds arbitrary text to the reader of the headless input file. It either fails with a line
// number or gives events sorted by time whose typed text is valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/sjis.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<ScriptedInput> inputs;
  std::string error;
  if (!ParseScriptedInput(text, inputs, error)) {
    if (!inputs.empty() || error.rfind("line ", 0) != 0) std::abort();
    return 0;
  }
  for (size_t i = 1; i < inputs.size(); ++i) {
    if (inputs[i].at_ms < inputs[i - 1].at_ms) std::abort();
  }
  for (const ScriptedInput& input : inputs) {
    if (input.message.kind == MessageKind::TextInput) (void)Utf8ToSjis(input.message.text);
  }
  return 0;
}
