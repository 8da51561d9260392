// Simulated power schemes, and GUID text in the exact form of the COM functions.
#include <algorithm>
#include <cstdio>

#include "platform/power.h"
#include "platform/sim/sim.h"

namespace platform {
namespace {

// Serves the active power scheme, the hibernation flags and scheme activation from the simulated
// machine's power state, each with its own injected failure. It also converts GUIDs to and from
// braced text. Activation checks the refusal switch, then that the scheme is installed, and only
// then counts a change, so refused or unknown schemes never use up the stop counter. GuidToText
// writes the uppercase 38-character braced form, and GuidFromText reads the same layout through
// Field, which reads hex digits with HexDigit.
constexpr std::uint32_t kClassStringError = 0x800401F3u;  // CO_E_CLASSSTRING

// Gives the value of one hexadecimal digit in either case, or -1 for any other character, which
// makes Field fail.
int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// The hexadecimal field of `digits` characters at `at`.
bool Field(const std::u16string& text, std::size_t at, int digits, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const int digit = HexDigit(text[at + static_cast<std::size_t>(i)]);
        if (digit < 0)
            return false;
        // Digits accumulate most significant first, so "1A2B" gives 0x1A2B. The caller has already
        // checked the length, so at + digits stays inside text.
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return true;
}

}  // namespace

Status PowerActiveScheme(Guid& scheme) {
    if (sim::TheMachine().power.readFails)
        return Status(kErrorAccessDenied);
    scheme = sim::TheMachine().power.active;
    return Status();
}

Status PowerHibernationFlags(HibernationFlags& flags) {
    const sim::PowerSchemes& power = sim::TheMachine().power;
    if (power.capabilitiesError != 0)
        return Status(power.capabilitiesError);
    flags = power.hibernation;
    return Status();
}

Status PowerSetActiveScheme(const Guid& scheme) {
    sim::PowerSchemes& power = sim::TheMachine().power;
    if (power.setDenied)
        return Status(kErrorAccessDenied);
    if (std::find(power.installed.begin(), power.installed.end(), scheme) ==
        power.installed.end()) {
        return Status(kErrorFileNotFound);
    }
    if (sim::StoppedBeforeChange())
        return Status(sim::kErrorProcessAborted);
    power.active = scheme;
    return Status();
}

int GuidToText(const Guid& guid, char16_t* buffer, int capacity) {
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.data1), unsigned{guid.data2}, unsigned{guid.data3},
                  unsigned{guid.data4[0]}, unsigned{guid.data4[1]}, unsigned{guid.data4[2]},
                  unsigned{guid.data4[3]}, unsigned{guid.data4[4]}, unsigned{guid.data4[5]},
                  unsigned{guid.data4[6]}, unsigned{guid.data4[7]});
    constexpr int kLength = 39;  // 38 characters and the NUL
    // Too small a buffer gets nothing written and 0 back; otherwise the count returned includes
    // the NUL.
    if (capacity < kLength)
        return 0;
    std::copy(text, text + kLength, buffer);
    return kLength;
}

Status GuidFromText(const std::u16string& text, Guid& guid) {
    // Only the exact braced form passes: 38 characters with dashes at indexes 9, 14, 19 and 24.
    // This check also keeps every Field read in bounds.
    if (text.size() != 38 || text[0] != u'{' || text[37] != u'}' || text[9] != u'-' ||
        text[14] != u'-' || text[19] != u'-' || text[24] != u'-') {
        return Status(kClassStringError);
    }
    // Parsed into a local so that guid is left untouched on any failure.
    Guid parsed;
    std::uint32_t value = 0;
    if (!Field(text, 1, 8, parsed.data1))
        return Status(kClassStringError);
    if (!Field(text, 10, 4, value))
        return Status(kClassStringError);
    parsed.data2 = static_cast<std::uint16_t>(value);
    if (!Field(text, 15, 4, value))
        return Status(kClassStringError);
    parsed.data3 = static_cast<std::uint16_t>(value);
    // These are the offsets of the eight data4 bytes: two before the fourth dash and six after it.
    const std::size_t byteAt[8] = {20, 22, 25, 27, 29, 31, 33, 35};
    for (int i = 0; i < 8; ++i) {
        if (!Field(text, byteAt[i], 2, value))
            return Status(kClassStringError);
        parsed.data4[i] = static_cast<std::uint8_t>(value);
    }
    guid = parsed;
    return Status();
}

}  // namespace platform
