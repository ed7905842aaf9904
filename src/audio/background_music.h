#pragma once
// The background-music player: one track at a time, fully decoded and looping on a source of its own, outside the
// sound service's pool of eight. A track's decoded sound lives in the sound service's table of buffers (where the
// folder scan puts every sound file), so it is decoded and held once however often it starts. It pauses while the
// sound session is halted and goes on when it resumes. Without an audio device every call is a harmless no-op.
#include <filesystem>

#include "os/service.h"

namespace audio {

class BackgroundMusic : public os::Service<BackgroundMusic> {
 public:
  // Plays the file (any format the compressed-file decoder reads) repeatedly, replacing the current track.
  // False when it cannot be played: no device, or the file does not decode (logged).
  bool play(const std::filesystem::path& path);
  // Stops the track (its decoded sound stays for the next start).
  void stop();
  void pause();
  void resume();
  // Gain of the track, clamped to [0, 1]; kept for later tracks.
  void setVolume(float volume);
  float volume() const;
  // Sounding now: started, not stopped or paused, and the sound session not halted.
  bool isPlaying() const;
  // The file of the track loaded (playing or paused); empty when there is none.
  std::filesystem::path track() const;

 private:
  friend os::Service<BackgroundMusic>;
  BackgroundMusic() = default;
};

}  // namespace audio
