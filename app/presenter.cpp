#include "presenter.h"

namespace app {

std::unique_ptr<Presenter> CreatePresenter(const Options& options, std::string& error) {
    if (!options.headless || options.render || !options.screenshots.empty()) {
        error = "drawing is not available in this build";
        return nullptr;
    }
    return std::make_unique<Presenter>();
}

}  // namespace app
