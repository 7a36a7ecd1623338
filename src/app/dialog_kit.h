#pragma once
// Small modal dialogs drawn by the engine over the window: a caption, lines of text, sliders, a
// choice list and push buttons. The message boxes and the settings dialogs are made of these.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/ui_image.h"
#include "platform/backend.h"

struct EngineState;

struct DialogSlider {
  std::string label_sjis;                   // above the slider
  std::string low_label_sjis, high_label_sjis;  // at its left and right ends
  int32_t min = 0, max = 100, value = 0;
  bool reversed = false;                    // the left end is max
  bool enabled = true;
  UiRect track;                             // laid out
};

struct DialogChoice {
  std::vector<std::string> options_sjis;
  int32_t selected = 0;
  bool open = false;                        // the list is dropped down
  UiRect box;                               // laid out
};

struct DialogButton {
  std::string text_sjis;
  int32_t result = 0;
  UiRect rect;                              // laid out
};

struct DialogBox {
  std::string caption_sjis;
  std::vector<std::string> lines_sjis;
  std::vector<DialogSlider> sliders;
  std::vector<DialogChoice> choices;
  std::vector<DialogButton> buttons;
  int32_t default_button = 0;               // Enter presses it
  int32_t cancel_result = 2;                // Escape, and closing the box
  int32_t min_width = 0;
  // Called whenever a slider moves (index of the slider).
  std::function<void(int32_t)> on_slider_moved;

  // Laid out by LayOutDialog; focus walks the sliders, the choices, then the buttons.
  UiRect frame;
  UiRect close_box;
  int32_t focus = 0;
  int32_t dragging = -1;                    // the slider held by the mouse
  int32_t pressed = -1;                     // the button pressed by the mouse
};

enum class DialogInput { Ignored, Changed, Ended };

constexpr int32_t kDialogCaptionHeight = 22;

// Places the dialog's parts, centred on a canvas of this size. Text lines longer than the canvas
// allows are wrapped; lines that do not fit below each other are cut off.
void LayOutDialog(DialogBox& box, int32_t canvas_w, int32_t canvas_h);
void DrawDialog(const DialogBox& box, UiImage& image);
// What one input message does to the dialog, its position given on the canvas. Ended sets
// *result.
DialogInput HandleDialogInput(DialogBox& box, const PlatformMessage& m, int32_t canvas_x, int32_t canvas_y,
                              int32_t* result);
// Shows the dialog until a button is pressed or it is closed; returns that button's result or
// cancel_result.
int32_t RunDialog(EngineState& s, DialogBox& box);
