#include "app/BestScoreFile.h"
#include "app/BestScoreStorage.h"
#include "app/PageBestScore.h"

namespace lumo {

std::unique_ptr<IBestScoreStorage> OpenBestScoreStorage(const TRunContext& Run) {
    if (!Run.DataFolder.empty())
        return Run.Watched ? nullptr : std::make_unique<TBestScoreFile>(Run.DataFolder);
    // The page's storage, unless the page plays headless, which keeps none as --headless does.
    if (Run.Headless)
        return nullptr;
    return std::make_unique<TPageBestScore>(PageKeyValues());
}

} // namespace lumo
