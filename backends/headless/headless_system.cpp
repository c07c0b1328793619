/*
 * Keeps requested links in call order and reports success without launching anything.
 */
#include "backends/headless/headless_system.h"

namespace farm {

bool HeadlessSystem::OpenUrl(const std::string& url) {
    opened_.push_back(url);
    if (log_) log_->Info("HeadlessSystem: open URL " + url);
    return true;
}

}  // namespace farm
