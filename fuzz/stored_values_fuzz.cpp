// The stored-value decoders on any text a profile row might hold (another program, a damaged disk):
// Base64, colours and text lists. They classify and never crash; what they accept encodes back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "profile/base64.h"
#include "profile/stored_values.h"

namespace {

[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "stored values: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace nl;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (auto bytes = Base64Decode(text)) {
        // What was accepted encodes to Base64 that decodes to the same bytes.
        auto again = Base64Decode(Base64Encode(*bytes));
        if (!again || *again != *bytes) Broken("decoded bytes do not survive encoding");
        if (bytes->size() != text.size() / 4 * 3 - (text.size() - text.find_last_not_of('=') - 1) &&
            !text.empty())
            Broken("the decoded length does not follow from the text");
    }

    const ColorDecode colour = DecodeColor(text);
    if (colour.status != DecodeStatus::Ok && (colour.color.r != 0 || colour.color.g != 0 || colour.color.b != 0 ||
                                              colour.color.a != 0))
        Broken("a colour that did not decode is not (0, 0, 0, 0)");

    const StringArrayDecode list = DecodeStringArray(text);
    if (list.status != DecodeStatus::Ok && !list.items.empty()) Broken("a list that did not decode has items");
    if (list.status == DecodeStatus::Ok) {
        auto again = EncodeStringArray(list.items);
        if (!again) Broken("decoded items cannot be encoded again");
        const StringArrayDecode round = DecodeStringArray(*again);
        if (round.status != DecodeStatus::Ok || round.items != list.items) Broken("a list does not survive a round trip");
    }
    return 0;
}
