#pragma once
// The small settings dialogs of the menu bar: text speed, auto-mode speed, volumes, CD drive.
// They are drawn by the engine in both back ends (headless, scripted keys and clicks work them).
struct EngineState;
struct DialogBox;

void RunTextSpeedDialog(EngineState& s);
void RunAutoSpeedDialog(EngineState& s);
void RunVolumeDialog(EngineState& s);
void RunCdDriveDialog(EngineState& s);

// The dialogs as they open, for tests of their controls and effects.
DialogBox TextSpeedDialog(EngineState& s);
DialogBox AutoSpeedDialog(EngineState& s);
DialogBox VolumeDialog(EngineState& s);
