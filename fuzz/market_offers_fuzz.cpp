// The market's offers on any text: an offer is two whole numbers an int holds, or the file is refused
// by a ContentError naming it. A raw parser exception or a crash is a fault.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/resources.h"
#include "shell/shop_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace nl;
    try {
        const nlohmann::json j =
            ParseContent(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
        for (const ShopManager::Offer& o : ShopManager::ReadOffers(j, "fuzz.json"))
            if (o.requiredDiamond <= 0 || o.cashToBuy <= 0) {
                std::fprintf(stderr, "market: an offer that asks or gives nothing was kept\n");
                std::abort();
            }
    } catch (const ContentError&) {
    } catch (const nlohmann::json::exception& e) {
        std::fprintf(stderr, "market: a raw parser exception got out: %s\n", e.what());
        std::abort();
    }
    return 0;
}
