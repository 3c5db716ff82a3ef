#include "app/BestScoreFile.h"
#include "app/BestScoreStorage.h"

namespace lumo {

std::unique_ptr<IBestScoreStorage> OpenBestScoreStorage(const TRunContext& Run) {
    if (Run.DataFolder.empty() || Run.Watched)
        return nullptr;
    return std::make_unique<TBestScoreFile>(Run.DataFolder);
}

} // namespace lumo
