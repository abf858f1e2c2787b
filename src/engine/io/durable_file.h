// Files the stand-ins keep their state in, written so that a crash leaves either the old
// contents or the new ones.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);
// Writes a temporary file beside the target, flushes it to the disk, renames it over the target
// and flushes the folder. False when any step fails (the target is then unchanged).
bool WriteFileDurably(const std::filesystem::path& path, const std::string& text);
// Appends the text and flushes it to the disk before returning.
bool AppendDurably(const std::filesystem::path& path, const std::string& text);

}  // namespace engine
