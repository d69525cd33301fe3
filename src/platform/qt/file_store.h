// Whole files, for the core's own INI code (the settings file).
//   + read with QFile
//   + replace with QSaveFile: a temporary file beside the target, flushed to disk and renamed over
//     it, so that a crash or kill leaves the old file or the new one, never a broken one
//   + a file without write permission for its owner is not replaced, even by root: the user made
//     it read-only
#pragma once

#include "platform/ports.h"

namespace fonika::qt {

class FileStore final : public FileStorePort {
public:
    std::optional<std::string> readFile(const std::string& path) override;
    bool replaceFile(const std::string& path, std::string_view bytes) override;
};

}  // namespace fonika::qt
