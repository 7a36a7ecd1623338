#pragma once
// The button sets of a message-box style and the answers that fit them, shared by both back ends.
#include <cstdint>

#include "platform/backend.h"

enum class MessageBoxButtons { Ok, OkCancel, YesNo };

// The low four bits of the style choose the buttons; sets the engine never uses fall back to OK.
inline MessageBoxButtons ButtonsOfStyle(int32_t style) {
  switch (style & 0xF) {
    case kMbOkCancel: return MessageBoxButtons::OkCancel;
    case kMbYesNo: return MessageBoxButtons::YesNo;
    default: return MessageBoxButtons::Ok;
  }
}

// The answer given when nobody answers: the one that changes nothing.
inline int32_t CautiousAnswer(MessageBoxButtons buttons) {
  switch (buttons) {
    case MessageBoxButtons::OkCancel: return kIdCancel;
    case MessageBoxButtons::YesNo: return kIdNo;
    default: return kIdOk;
  }
}

// Reads an answer by its sense for the given buttons: kIdOk and kIdYes agree, kIdCancel and kIdNo
// refuse; an OK box is always answered kIdOk. An unknown value gives the cautious answer.
inline int32_t FitAnswer(MessageBoxButtons buttons, int32_t answer) {
  if (buttons == MessageBoxButtons::Ok) return kIdOk;
  bool agree = answer == kIdOk || answer == kIdYes;
  bool refuse = answer == kIdCancel || answer == kIdNo;
  if (!agree && !refuse) return CautiousAnswer(buttons);
  if (buttons == MessageBoxButtons::OkCancel) return agree ? kIdOk : kIdCancel;
  return agree ? kIdYes : kIdNo;
}

inline const char* AnswerName(int32_t answer) {
  switch (answer) {
    case kIdOk: return "OK";
    case kIdCancel: return "CANCEL";
    case kIdYes: return "YES";
    case kIdNo: return "NO";
    default: return "?";
  }
}
