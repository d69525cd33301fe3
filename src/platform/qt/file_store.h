// Whole files for the core's own INI code (the settings file), and the atomic replacement that
// the autostart entry shares. Plain POSIX calls on the path's bytes as the system gave them.
//   + inspect: lstat/stat/realpath/faccessat; a link is followed to its final regular file
//   + read: only a regular file, checked before it is opened and again on the open descriptor
//     (opened non-blocking, so a FIFO put there meanwhile cannot hang the program), at most the
//     limit the caller gives
//   + replace: an unnamed temporary file in the target's folder (O_TMPFILE; a named one where
//     the file system has none) with the old file's permissions, every write checked, fsync,
//     then linked beside the target as "<name>.saving" and renamed over it, and the folder
//     synced; a missing folder is made first (mode 0700). A failure at any step removes the
//     temporary file and leaves the old one as it was; one that a crash left (or any plain file
//     or link of its name, never followed) is cleared by the next save, while a folder of its
//     name is left alone and named as the obstacle
//   + rewrite in place: the room claimed with filler past the old end, then the new bytes padded
//     with filler to the file's length in one pwrite, fsync, and only then ftruncate and fsync:
//     a crash leaves the old settings or the new ones, with blanks at most
//   - no locking: one copy of the program saves at a time
#pragma once

#include "platform/ports.h"

namespace fonika::qt {

class FileStore final : public FileStorePort {
public:
    FileFacts inspect(const std::string& path) override;
    FileRead readFile(const std::string& path, std::size_t limit) override;
    FileWrite replaceFile(const std::string& path, std::string_view bytes) override;
    FileWrite rewriteFile(const std::string& path, std::string_view bytes, std::string_view filler) override;
};

// The atomic replacement described above.
FileWrite replaceFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace fonika::qt
