#include "fishing/content.h"

#include "fishing/data/data_assets.h"

namespace FishingGame {

void RegisterContent()
{
    static bool done = false;
    if (done) return;
    done = true;
    DataAssets::Register();
}

} // namespace FishingGame
