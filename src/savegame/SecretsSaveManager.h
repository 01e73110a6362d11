#pragma once
// The secrets found in this run, shared by every secret of every level, and the secrets' settings
// asset at "Corvanel/SaveTool/SecretsSaveManager" (content/data/Corvanel/SaveTool/). The list is
// saved with the game and replaced by the saved one when a game is loaded; finding a secret does
// not save by itself.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/content/registry.h"

class SecretsSaveManager : public uv::Asset {
public:
    /// The numbers of the secrets found, in the order found.
    static inline std::vector<int32_t> SecretsFounds;

    /// Kept with the asset; the game does not use it.
    std::vector<int32_t> CurrentsID;

    template <class V>
    void fields(V& v)
    {
        v("CurrentsID", CurrentsID);
    }

    static constexpr std::string_view kResourcePath = "Corvanel/SaveTool/SecretsSaveManager";

    /// The settings asset, loaded on first use and kept for the run. A missing or broken asset is
    /// logged and an empty one is used instead.
    static const SecretsSaveManager& current();
    /// True when the secret with this number has been found.
    static bool IsFound(int32_t secretID);

private:
    static inline std::shared_ptr<SecretsSaveManager> current_;
};
