#pragma once
// Button action strings: small programs over sprites that extended buttons and spstr run.
//   C n        hide sprite n (when it is loaded and visible)
//   C n-m      hide sprites n to m
//   M n,x,y    sprite n (when loaded) visible and moved to (x, y)
//   P n[,c]    sprite n (when loaded) on cell c (0 when left out), and visible
//   S ch,(f)   the sound file f on sound channel ch; an empty name stops the channel
// Letters in either case; spaces and tabs between commands are ignored; numbers are decimal.
// Every change dirties the sprite; anything else in the string ends the run with
// "拡張ボタン指定が間違っています：" and the string.
#include <string>

struct EngineState;

void RunButtonActions(EngineState& s, const std::string& actions_sjis);
