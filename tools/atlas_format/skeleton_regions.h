// The sprite frames a skeleton file draws: its region attachments' names, last path component.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace atlas {

std::optional<std::set<std::string>> regionFramesOf(const std::filesystem::path& skeletonJson, std::string& error);

}  // namespace atlas
