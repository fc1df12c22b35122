// Each line: GUID, name, bindings, platform.

#include "input/Input.h"

#include <iterator>
#include <string>

namespace tevak2 {

namespace {

// Two layouts: most drivers report set 1; newer Linux drivers report set 2.
const char* const kBindingSets[] = {
    "a:b1,b:b2,back:b8,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1,guide:b12,leftshoulder:b4,leftstick:b10,"
    "lefttrigger:a3,leftx:a0,lefty:a1,rightshoulder:b5,rightstick:b11,righttrigger:a4,rightx:a2,righty:a5,"
    "start:b9,x:b0,y:b3,",
    "a:b0,b:b1,back:b8,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1,guide:b10,leftshoulder:b4,leftstick:b11,"
    "lefttrigger:a2,leftx:a0,lefty:a1,rightshoulder:b5,rightstick:b12,righttrigger:a5,rightx:a3,righty:a4,"
    "start:b9,x:b3,y:b2,",
};
// The table's set field is a zero-based index into this array, used without a range check, so the
// layouts called set 1 and set 2 above are 0 and 1 in a row.
static_assert(std::size(kBindingSets) == 2);

struct PadMapping {
    const char* guid;
    const char* name;
    int set;
    const char* platform;
};

// One pad needs several rows because its GUID changes with platform and connection, and on Linux
// with the driver too; each row picks the layout that goes with its GUID. A Mac OS X and a Linux
// Bluetooth row can carry the same GUID, so only the platform field tells them apart.
const PadMapping kPadMappings[] = {
    {"030000004c050000e60c000000000000", "PS5 DualSense", 0, "Windows"},
    {"030000004c050000f20d000000000000", "PS5 DualSense Edge", 0, "Windows"},
    {"030000004c050000e60c000000010000", "PS5 DualSense", 0, "Mac OS X"},
    {"050000004c050000e60c000000010000", "PS5 DualSense Bluetooth", 0, "Mac OS X"},
    {"030000004c050000f20d000000010000", "PS5 DualSense Edge", 0, "Mac OS X"},
    {"050000004c050000f20d000000010000", "PS5 DualSense Edge Bluetooth", 0, "Mac OS X"},
    {"030000004c050000e60c000011010000", "PS5 DualSense", 0, "Linux"},
    {"030000004c050000e60c000011810000", "PS5 DualSense", 1, "Linux"},
    {"050000004c050000e60c000000010000", "PS5 DualSense Bluetooth", 0, "Linux"},
    {"050000004c050000e60c000000810000", "PS5 DualSense Bluetooth", 1, "Linux"},
    {"030000004c050000f20d000011010000", "PS5 DualSense Edge", 0, "Linux"},
    {"030000004c050000f20d000011810000", "PS5 DualSense Edge", 1, "Linux"},
    {"050000004c050000f20d000000010000", "PS5 DualSense Edge Bluetooth", 0, "Linux"},
    {"050000004c050000f20d000000810000", "PS5 DualSense Edge Bluetooth", 1, "Linux"},
};
static_assert(std::size(kPadMappings) == 14);

} // namespace

const char* Input::extraPadMappings()
{
    // Built once, on the first call, and kept until the program ends, so the pointer returned
    // below stays valid and the caller frees nothing.
    static const std::string text = [] {
        std::string out;
        for (const PadMapping& m : kPadMappings) {
            if (!out.empty())
                out += '\n';
            // A binding set already ends in a comma, so the platform field follows it directly:
            // the first row ends with y:b3,platform:Windows and a comma.
            out += std::string(m.guid) + "," + m.name + "," + kBindingSets[m.set] + "platform:" + m.platform + ",";
        }
        return out;
    }();
    return text.c_str();
}

} // namespace tevak2
