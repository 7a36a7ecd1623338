#include "app/settings_dialogs.h"

#include <algorithm>

#include "app/dialog_kit.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/message_box.h"
#include "app/message_pump.h"
#include "sound/music_player.h"
#include "text/wait_modes.h"

namespace {

// A slider whose left end is slow (the larger number of milliseconds) and right end fast.
DialogSlider SpeedSlider(const char* label_utf8, int32_t low, int32_t high, int32_t value) {
  DialogSlider slider;
  slider.label_sjis = Sjis(label_utf8);
  slider.low_label_sjis = Sjis("遅い");
  slider.high_label_sjis = Sjis("速い");
  slider.min = std::min(low, high);
  slider.max = std::max(low, high);
  slider.value = std::clamp(value, slider.min, slider.max);
  slider.reversed = true;
  return slider;
}

void StoreTextSpeed(EngineState& s, int32_t value) {
  s.waits.text_speed = value;
  s.waits.menu_speed_table[0] = value;
}

}  // namespace

DialogBox TextSpeedDialog(EngineState& s) {
  DialogBox box;
  box.caption_sjis = Sjis("文字表示設定");
  box.sliders.push_back(SpeedSlider("表示速度", s.waits.text_speed_dialog_min, s.waits.text_speed_dialog_max,
                                    EffectiveTextSpeed(s)));
  box.buttons = {{"OK", kIdCancel, {}}};
  box.cancel_result = kIdCancel;
  return box;
}

DialogBox AutoSpeedDialog(EngineState& s) {
  DialogBox box;
  box.caption_sjis = Sjis("オートモード速度設定");
  box.sliders.push_back(SpeedSlider("オートモード速度", s.waits.automode_dialog_min, s.waits.automode_dialog_max,
                                    s.waits.automode_time));
  box.buttons = {{"OK", kIdCancel, {}}};
  box.cancel_result = kIdCancel;
  return box;
}

void RunTextSpeedDialog(EngineState& s) {
  DialogBox box = TextSpeedDialog(s);
  // Moving the slider takes effect at once.
  box.on_slider_moved = [&s, &box](int32_t) { StoreTextSpeed(s, box.sliders[0].value); };
  RunDialog(s, box);
  StoreTextSpeed(s, box.sliders[0].value);
}

void RunAutoSpeedDialog(EngineState& s) {
  DialogBox box = AutoSpeedDialog(s);
  RunDialog(s, box);
  s.waits.automode_time = box.sliders[0].value;
}

DialogBox VolumeDialog(EngineState& s) {
  DialogBox box;
  box.caption_sjis = Sjis("ボリュームの設定");
  auto slider = [](const char* label, int32_t attenuation) {
    DialogSlider v;
    v.label_sjis = Sjis(label);
    v.low_label_sjis = Sjis("小");
    v.high_label_sjis = Sjis("大");
    v.min = 0;
    v.max = 100;
    v.value = 100 - std::clamp(attenuation, 0, 100);
    return v;
  };
  box.sliders.push_back(slider("ボイス", s.sound.voice_attenuation));
  box.sliders.push_back(slider("効果音", s.sound.effect_attenuation));
  box.sliders.push_back(slider("ＢＧＭ", s.sound.base_music_attenuation));
  // delbgmvol: the music level is not the player's to change.
  box.sliders[2].enabled = s.sound.bgm_volume_removed == 0;
  box.buttons = {{"OK", kIdCancel, {}}};
  box.cancel_result = kIdCancel;
  return box;
}

void RunVolumeDialog(EngineState& s) {
  DialogBox box = VolumeDialog(s);
  // Every move applies the three levels at once, so the player hears the change.
  auto apply = [&s, &box]() {
    ApplyPlayerVolumes(s, 100 - box.sliders[0].value, 100 - box.sliders[1].value, 100 - box.sliders[2].value);
  };
  box.on_slider_moved = [apply](int32_t) { apply(); };
  RunDialog(s, box);
  apply();
}

void RunCdDriveDialog(EngineState& s) {
  // TODO(cd): the list of CD drives and the choice of the drive CD audio plays from.
  ShowMessageBox(s, Sjis("CDドライブの選択はこの版ではまだ使えません。"), Sjis("ＣＤドライブ選択"), kMbOk | kMbIconInfo);
}
