// Whole files through the wide (W) API, for the core's own INI code (the settings file): paths
// are UTF-16 on any system code page, and the bytes are the file's own.
// Implements: FileStorePort.
//   + inspect: GetFileAttributesW, then the file opened (links followed) for GetFileType and
//     GetFileInformationByHandle; a link's target by GetFinalPathNameByHandleW; "writable" by
//     opening it for writing (nothing is changed)
//   + read: CreateFileW of a disk file only (a pipe or a device is not read), at most the limit
//   + replace: "<name>.saving" beside the file, made new (CREATE_NEW; where a stale file or link
//     holds the name, a new file of a name of its own is moved over that entry, so nothing it
//     leads to is opened or removed; a folder of the name is named as the obstacle), written
//     (each WriteFile checked), flushed with
//     FlushFileBuffers, then moved over the old file with MoveFileExW(MOVEFILE_REPLACE_EXISTING |
//     MOVEFILE_WRITE_THROUGH) while still open, so no other copy can slip bytes in; on failure
//     the temporary file is deleted and the old one is as it was. The hidden and system
//     attributes of the old file are kept
//   + rewrite in place: the file is first grown to the new length with the filler (a full disk
//     fails there and the file is cut back), then the new bytes padded with filler to the file's
//     length are written from the start in one write and flushed, and only then is the file cut
//     to length: a crash leaves the old settings or the new ones, with blanks at most
// Does not: lock the file, or follow links when replacing (the core gives the link's target).
#pragma once

#include <string>

#include <windows.h>

#include "platform/ports.h"

namespace fonika::win32 {

class FileStore final : public FileStorePort {
public:
    FileFacts inspect(const std::string& path) override;
    FileRead readFile(const std::string& path, std::size_t limit) override;
    FileWrite replaceFile(const std::string& path, std::string_view bytes) override;
    FileWrite rewriteFile(const std::string& path, std::string_view bytes, std::string_view filler) override;
};

// The system's words for an error code, with its number: "拒绝访问。 (error 5)".
std::string systemErrorText(DWORD error);

}  // namespace fonika::win32
