#pragma once

#include <ostream>
#include <span>
#include <string>

namespace farm {

/// `farmgame voice ...`: `args` are the words after "voice" (encode IN.wav OUT.adpcm
/// [--block-size B] | decode IN.adpcm OUT.wav | info FILE). Returns 0 on success, 1 with one error
/// line on `err` when a file is refused or unreadable, 2 on bad usage.
int RunVoiceTool(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace farm
