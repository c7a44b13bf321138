#pragma once
// The fake system the sound tests play on: the viewer's folder C:\Ovra with its Ovra.flg held as
// the viewer holds it, and the selected files in C:\music.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/fake/fake_os.h"
#include "tests/unit/soundplayer/wave_builder.h"
#include "viewer/sound/sound_request.h"

namespace ovra::viewer::sound {

struct SoundTestSystem : platform::FakeOs {
  SoundTestSystem() {
    std::filesystem::create_directories(files.hostPath("C:\\Ovra"));
    std::filesystem::create_directories(files.hostPath("C:\\music"));
    control = files.open("C:\\Ovra\\Ovra.flg", platform::openMode(platform::AccessReadWrite, platform::ShareRead,
                                                                   platform::Disposition::OpenAlways));
    uint32_t done = 0;
    control->write("", 1, done);
    sound.playerImage = reinterpret_cast<const uint8_t*>(kPlayerImage);
    sound.playerImageSize = sizeof kPlayerImage - 1;
  }

  static constexpr char kPlayerImage[] = "player program";

  // One sound step with the file C:\music\NAME selected.
  void tick(const std::string& name = "a.wav") {
    soundStep(sound, SoundSystem{os, control.get(), "C:\\Ovra\\"}, u"C:\\music\\" + std::u16string(name.begin(), name.end()));
  }
  void select(const std::string& name, const std::string& bytes) const { files.writeFile("C:\\music\\" + name, bytes); }
  std::string file(const std::string& name) const { return files.readFile("C:\\Ovra\\" + name); }
  bool has(const std::string& name) const { return files.exists("C:\\Ovra\\" + name); }
  uint8_t controlByte() const { return uint8_t(file("Ovra.flg").at(0)); }
  size_t starts() const { return processes.started().size(); }

  SoundState sound;
  std::unique_ptr<platform::File> control;
};

inline std::string pcmWave(size_t dataBytes) {
  std::string data(dataBytes, '\0');
  for (size_t i = 0; i < dataBytes; ++i) data[i] = char(i * 7 + 1);
  return soundplayer::wave_builder::pcmWave(data, 176400);
}

}  // namespace ovra::viewer::sound
