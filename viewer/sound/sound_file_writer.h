#pragma once
// Making a1.dat from the selected file. The file is written under a name of its own first and
// takes the name a1.dat only when it is complete, so a player never finds a half-written a1.dat.

#include <string>

#include "platform/file_system.h"

namespace ovra::viewer::sound {

// The selected file (by its UTF-16 path) copied into `soundPath` as sound_file.h says, through
// `partPath`. False when the file is not played or cannot be read, or when the new file cannot be
// written or cannot replace `soundPath` (another program holds it open); `partPath` is gone then,
// and `soundPath` is as it was.
bool writeSoundFile(platform::FileSystem& files, const std::u16string& selectedPath,
                    const std::string& soundPath, const std::string& partPath);

}  // namespace ovra::viewer::sound
