#pragma once
// The saved numbers of the secrets found, in the order they were found.
#include <cstdint>
#include <vector>

struct Secrets {
    std::vector<int32_t> SecretsID;

    template <class V>
    void fields(V& v)
    {
        v("SecretsID", SecretsID);
    }
};
