#pragma once
// One entry of the sound-effect table ("audioeffects.xml"): the variation files of an effect, its gain, pitch rule
// and loop flag. The record loader fills it through its setters; the table goes to AudioManager::setEffectNames.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace audio {

// How an effect's pitch is chosen when the caller gives none. Any other value plays at pitch 1.0.
enum SoundPitchMode : int {
  SoundPitchModeRandom = 1,  // uniform in [1 - modulation, 1 + modulation)
  SoundPitchModeFixed = 2,   // the effect's `pitch`
};

class SoundEffect {
 public:
  // Variation names: sound buffer names (file names without extension), in file order.
  const std::vector<std::string>& effectNames() const { return effectNames_; }
  // Replaces the whole variation list (the comma-list form of the data file).
  void setEffectNames(std::vector<std::string> names) { effectNames_ = std::move(names); }
  // Appends one variation: the file name without its extension. Write-only.
  void setFileName(const std::string& fileName);

  // The table key: effect name followed by type, without separator ("deflect" + "arrow" -> "deflectarrow").
  const std::string& key() const { return key_; }
  void setKey(std::string key) { key_ = std::move(key); }

  float gain() const { return gain_; }
  void setGain(float gain) { gain_ = gain; }
  float modulation() const { return modulation_; }
  void setModulation(float modulation) { modulation_ = modulation; }
  float pitch() const { return pitch_; }
  void setPitch(float pitch) { pitch_ = pitch; }
  int pitchMode() const { return pitchMode_; }
  void setPitchMode(int pitchMode) { pitchMode_ = pitchMode; }
  // Stored only; playback counts effectNames().
  int variations() const { return variations_; }
  void setVariations(int variations) { variations_ = variations; }
  bool loops() const { return loops_; }
  void setLoops(bool loops) { loops_ = loops; }

  const std::string& effect() const { return _effect; }
  void setEffect(std::string effect) { _effect = std::move(effect); }
  const std::string& type() const { return _type; }
  // Needs the effect name first: stores the type and sets key = effect + type; without an effect name it logs and
  // stores nothing, leaving the record without key.
  void setType(const std::string& type);

 private:
  std::vector<std::string> effectNames_;
  std::string key_;
  float gain_ = 1.0f;
  float modulation_ = 0.0f;
  float pitch_ = 1.0f;
  int pitchMode_ = SoundPitchModeRandom;
  int variations_ = 1;
  bool loops_ = false;
  std::string _effect;
  std::string _type;
};

// The effect table: key to effect.
using SoundEffectTable = std::map<std::string, std::shared_ptr<SoundEffect>>;

}  // namespace audio
