/*
 * Reads the build switches from the command line and from setting files, then brings the program
 * up in a fixed order. startUp collects the arguments and readSwitches applies them to a local
 * BuildSwitches, where a refused value is logged and leaves the switch as it was. The result is
 * published in the global `buildSwitches`, once before the view opens and again when the scale
 * mode is known. The visible area goes to the global VISIBLE_RECT. Search paths, platform and
 * scheduler are set before the app runs, and each hook may be left out.
 */
#include "config.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "host/Audio.h"
#include "host/Director.h"
#include "host/FileUtils.h"
#include "host/Http.h"
#include "host/HttpVoiceBackend.h"
#include "host/Log.h"
#include "host/VoiceService.h"

// Picks which side of the design stays fixed. A 1024 x 768 frame gives 102400 <= 102912 and so
// FIXED_WIDTH; 1280 x 720 gives 128000 against 96480 and so FIXED_HEIGHT. A side of zero or less
// also gives FIXED_HEIGHT.
std::string_view get_autoscale(int frameWidth, int frameHeight) {
    if (frameWidth <= 0 || frameHeight <= 0)
        return FIXED_HEIGHT;
    // width / height <= 1.34 in whole numbers, so 1340 x 1000 lands exactly on the boundary.
    if (static_cast<long long>(frameWidth) * 100 <= static_cast<long long>(frameHeight) * 134)
        return FIXED_WIDTH;
    return FIXED_HEIGHT;
}

// Keeps one design side and stretches the other to the frame's proportions. A 1280 x 720 design on
// a 1024 x 768 frame with FIXED_WIDTH becomes 1280 x 960; on 1920 x 960 with FIXED_HEIGHT it
// becomes 1440 x 720. Any mode other than FIXED_WIDTH is handled as fixed height.
host::Rect visibleRect(host::Size frame, host::Size design, std::string_view mode) {
    if (frame.width <= 0 || frame.height <= 0 || design.width <= 0 || design.height <= 0)
        return {0, 0, design.width, design.height};
    if (mode == FIXED_WIDTH)
        return {0, 0, design.width, frame.height * design.width / frame.width};
    return {0, 0, frame.width * design.height / frame.height, design.height};
}

std::vector<std::string> searchPaths(std::string_view writablePath, std::span<const std::string> hostPaths) {
    std::string base(writablePath);
    // An empty path gets no slash, so the entries stay relative ("tl/src/") and don't turn into
    // folders under the file system's root.
    if (!base.empty() && base.back() != '/')
        base += '/';
    std::vector<std::string> out;
    // The order of the list matters: writable folders first, then the host's own, then the
    // relative ones. "/w" without host paths gives /w/tl/src/, /w/tl/res/, /w/tl/, res/, src/.
    out.push_back(base + "tl/src/");
    out.push_back(base + "tl/res/");
    out.push_back(base + "tl/");
    for (const auto& p : hostPaths)
        out.push_back(p);
    out.push_back("res/");
    out.push_back("src/");
    return out;
}

std::string executableFolder() {
    std::error_code ec;
    // This link exists on Linux; where it can't be read, the error code is set, nothing is thrown
    // and the result is empty.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty() || !exe.has_parent_path())
        return {};
    std::string dir = exe.parent_path().string();
    return dir.ends_with('/') ? dir : dir + '/';
}

std::string resourceRootFor(std::string_view programFolder) {
    if (programFolder.empty())
        return {};
    std::string dir(programFolder);
    if (!dir.ends_with('/'))
        dir += '/';
    std::error_code ec;
    // Returns the folder that holds "res", not "res" itself, and always with a closing slash. A
    // folder without it, or one that can't be examined, gives an empty string.
    return std::filesystem::is_directory(dir + "res", ec) ? dir : std::string();
}

void startSilentAudio() {
    auto& audio = host::AudioEngine::getInstance();
    // The audio engine gets its backend before the voice backend is built on top of that engine.
    audio.setBackend(std::make_unique<host::SilentAudioBackend>());
    auto& voice = host::VoiceService::getInstance();
    voice.setBackend(std::make_unique<host::HttpVoiceBackend>(host::Http::getInstance(), audio, voice,
                                                              host::FileUtils::getInstance().getWritablePath()));
    host::Director::getInstance().addPoller("audio", [] { host::AudioEngine::getInstance().update(); });
}

namespace {

bool parseInt(std::string_view s, int lo, int hi, int& out) {
    int v = 0;
    // from_chars takes no leading blanks or plus sign and reports overflow as an error. The end
    // pointer must reach the end of the text, so "12a" is refused. `out` is written only on
    // success, which is how a switch keeps its value.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

// "WIDTHxHEIGHT", each side lo..hi.
bool parseWindowSize(std::string_view s, int lo, int hi, host::Size& out) {
    // Splits at the first "x", so "1280x720x2" fails because "720x2" is no number. The npos test
    // must come first, as the later substr calls depend on it.
    auto x = s.find('x');
    int w = 0, h = 0;
    if (x == std::string_view::npos || !parseInt(s.substr(0, x), lo, hi, w) || !parseInt(s.substr(x + 1), lo, hi, h))
        return false;
    out = host::Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

bool parseBool(std::string_view s, bool& out) {
    if (s == "1" || s == "true") {
        out = true;
        return true;
    }
    if (s == "0" || s == "false") {
        out = false;
        return true;
    }
    return false;
}

// A colon is not accepted, so a port can't be written into the host; it has a switch of its own.
bool validHost(std::string_view s) {
    if (s.empty() || s.size() > 253)
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    });
}

// An absolute http(s) address, printable ASCII without spaces or quotes.
bool validUrl(std::string_view s) {
    if (s.size() > 512 || !(s.starts_with("http://") || s.starts_with("https://")))
        return false;
    // Bytes from 0x80 up fail whether char is signed or not: they are either negative or above
    // 0x7F.
    return std::all_of(s.begin(), s.end(), [](char c) { return c > ' ' && c < 0x7F && c != '"' && c != '\\'; });
}

// The same, ending in "/".
bool validBaseUrl(std::string_view s) {
    return s.ends_with('/') && validUrl(s);
}

// Printable text of 1..64 bytes (UTF-8 allowed) without control bytes, separators or outer blanks.
bool validGiftCodeText(std::string_view s) {
    if (s.empty() || s.size() > 64 || s.front() == ' ' || s.back() == ' ')
        return false;
    return std::none_of(s.begin(), s.end(), [](char c) {
        // Without the cast, UTF-8 bytes would be negative where char is signed and would be taken
        // for control characters.
        auto u = static_cast<unsigned char>(c);
        // Comma and colon are what parseGiftCodes splits on, so neither may appear inside a code.
        return u < 0x20 || u == 0x7F || c == ',' || c == ':';
    });
}

// A gift name goes out as the bare payload of a request: a short lower-case word.
bool validGiftName(std::string_view s) {
    if (s.empty() || s.size() > 32)
        return false;
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// "code:gift,code:gift" (at most 16 pairs); the empty text: no codes.
bool parseGiftCodes(std::string_view s, std::vector<BuildSwitches::GiftCode>& out) {
    // Pairs are gathered here and moved to `out` only at the end, so one bad pair refuses the
    // whole text and leaves the old list as it was.
    std::vector<BuildSwitches::GiftCode> codes;
    while (!s.empty()) {
        const auto comma = s.find(',');
        // With no comma left, the npos length makes substr take all the rest. The split below is
        // at the first colon; a second one lands in the gift name and is refused there.
        const std::string_view pair = s.substr(0, comma);
        const auto colon = pair.find(':');
        // Checked before a pair is added: 16 pairs pass, and a 17th refuses the whole setting.
        if (colon == std::string_view::npos || codes.size() == 16)
            return false;
        const std::string_view code = pair.substr(0, colon), gift = pair.substr(colon + 1);
        if (!validGiftCodeText(code) || !validGiftName(gift))
            return false;
        codes.push_back({std::string(code), std::string(gift)});
        if (comma == std::string_view::npos)
            break;
        s.remove_prefix(comma + 1);
        // Text that ends in a comma, such as "A1:gold,", is refused and not read as one pair.
        if (s.empty())
            return false;
    }
    out = std::move(codes);
    return true;
}

// What one NAME=VALUE setting came to: applied, a name no switch has, or a value its switch
// refuses, with the form the switch takes.
struct Applied {
    bool known = true;
    // Points at string literals only, so it never needs freeing and can't dangle.
    const char* takes = nullptr; // set when the value was refused
};
Applied takes(bool ok, const char* form) {
    return {true, ok ? nullptr : form};
}

// Names must match exactly, including case. The parse helpers write to the field only for a valid
// value; the text switches are checked first and assigned afterwards.
Applied apply(BuildSwitches& s, std::string_view name, std::string_view value) {
    // The same limit is spelled out in kSide and in the WINDOW_SIZE text, which have to change
    // with it.
    constexpr int kMaxSide = 16384;
    constexpr const char* kFlag = "0, 1, true or false";
    constexpr const char* kSide = "a whole number from 1 to 16384";
    constexpr const char* kPort = "a port from 1 to 65535";
    if (name == "DEBUG")
        return takes(parseInt(value, 0, 2, s.DEBUG), "0, 1 or 2");
    if (name == "DEBUG_FPS")
        return takes(parseBool(value, s.DEBUG_FPS), kFlag);
    if (name == "DEBUG_MEM")
        return takes(parseBool(value, s.DEBUG_MEM), kFlag);
    if (name == "LOAD_DEPRECATED_API")
        return takes(parseBool(value, s.LOAD_DEPRECATED_API), kFlag);
    if (name == "LOAD_SHORTCODES_API")
        return takes(parseBool(value, s.LOAD_SHORTCODES_API), kFlag);
    if (name == "CONFIG_SCREEN_WIDTH")
        return takes(parseInt(value, 1, kMaxSide, s.CONFIG_SCREEN_WIDTH), kSide);
    if (name == "CONFIG_SCREEN_HEIGHT")
        return takes(parseInt(value, 1, kMaxSide, s.CONFIG_SCREEN_HEIGHT), kSide);
    if (name == "DESIGN_WIDTH")
        return takes(parseInt(value, 1, kMaxSide, s.DESIGN_WIDTH), kSide);
    if (name == "DESIGN_HEIGHT")
        return takes(parseInt(value, 1, kMaxSide, s.DESIGN_HEIGHT), kSide);
    if (name == "WINDOW_SIZE")
        return takes(parseWindowSize(value, 1, kMaxSide, s.WINDOW_SIZE),
                     "WIDTHxHEIGHT, each a whole number from 1 to 16384 (1280x720)");
    if (name == "IS_TEST_MOD")
        return takes(parseBool(value, s.IS_TEST_MOD), kFlag);
    if (name == "IS_WinHotUpDate")
        return takes(parseBool(value, s.IS_WinHotUpDate), kFlag);
    if (name == "TEST_SERVER_HOST") {
        if (!validHost(value))
            return takes(false, "a host name of letters, digits, dots and dashes");
        s.TEST_SERVER_HOST = std::string(value);
        return {};
    }
    if (name == "TEST_SERVER_PORT")
        return takes(parseInt(value, 1, 65535, s.TEST_SERVER_PORT), kPort);
    if (name == "TEST_WEB_PORT")
        return takes(parseInt(value, 1, 65535, s.TEST_WEB_PORT), kPort);
    if (name == "HOT_UPDATE_URL") {
        if (!validBaseUrl(value))
            return takes(false, "an http:// or https:// address ending in /");
        s.HOT_UPDATE_URL = std::string(value);
        return {};
    }
    if (name == "PROBE_URL") {
        if (!validUrl(value))
            return takes(false, "an http:// or https:// address");
        s.PROBE_URL = std::string(value);
        return {};
    }
    if (name == "CONFIG_GIFT_CODES")
        return takes(parseGiftCodes(value, s.CONFIG_GIFT_CODES), "up to 16 CODE:GIFT pairs separated by commas");
    if (name == "CONFIG_DEFAULT_GIFT_CODE") {
        // An empty value is accepted here and clears the code, though the check by itself refuses
        // empty text.
        if (!value.empty() && !validGiftCodeText(value))
            return takes(false, "a code of 1 to 64 bytes without control characters, commas or colons, or nothing");
        s.CONFIG_DEFAULT_GIFT_CODE = std::string(value);
        return {};
    }
    if (name == "CONFIG_GROUP_LINK") {
        if (!value.empty() && !validUrl(value))
            return takes(false, "an http:// or https:// address, or nothing");
        s.CONFIG_GROUP_LINK = std::string(value);
        return {};
    }
    return {false, nullptr};
}

// A text from the command line or a file as a log line shows it: at most 64 bytes, control
// characters as "?".
std::string shownSetting(std::string_view text) {
    // substr stops at the end of shorter text. Replacing line breaks along with the other control
    // characters keeps each message on one log line.
    std::string out(text.substr(0, 64));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    return out;
}

void applySetting(BuildSwitches& s, std::string_view setting) {
    // Only the first "=" separates, so a value may contain more of them, as an address with a
    // query does. A setting without any is passed over without a log entry.
    auto eq = setting.find('=');
    if (eq == std::string_view::npos)
        return;
    auto name = setting.substr(0, eq);
    const Applied r = apply(s, name, setting.substr(eq + 1));
    if (!r.known)
        host::logError("config: ignored setting " + shownSetting(name) + ": no switch has that name");
    else if (r.takes)
        host::logError("config: " + shownSetting(name) + "=" + shownSetting(setting.substr(eq + 1)) +
                       " refused: it takes " + r.takes + "; the switch keeps its value");
}

void applyFile(BuildSwitches& s, const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        host::logError("config: cannot read " + path);
        return;
    }
    std::string line;
    // Comments and blank lines count towards the 256 as well. Lines are written as NAME=VALUE
    // without the leading dashes, and a "config=" line opens no further file: it is logged as an
    // unknown name.
    for (int n = 0; n < 256 && std::getline(in, line); ++n) {
        if (line.size() > 1024 || line.empty() || line[0] == '#')
            continue;
        // Files with Windows line ends would otherwise leave the carriage return in the value, and
        // "1\r" would be refused.
        if (line.back() == '\r')
            line.pop_back();
        applySetting(s, line);
    }
}

} // namespace

BuildSwitches readSwitches(std::span<const std::string_view> args) {
    BuildSwitches s;
    // Settings apply in the order given, so the last valid one wins. A config file takes effect at
    // its own place: "--config=a.txt --DEBUG=2" overrides a DEBUG in the file, while the reverse
    // order lets the file win.
    for (auto a : args) {
        if (!a.starts_with("--"))
            continue;
        a.remove_prefix(2);
        if (a.starts_with("config="))
            applyFile(s, std::string(a.substr(7)));
        else
            applySetting(s, a);
    }
    return s;
}

StartupResult startUp(int argc, const char* const* argv, const StartupHooks& hooks) {
    if (hooks.setPopupNotify)
        hooks.setPopupNotify(false);

    std::vector<std::string_view> args;
    // Starts at 1 to pass over the program name; a null `argv` or a null entry is skipped.
    for (int i = 1; i < argc && argv; ++i)
        if (argv[i])
            args.emplace_back(argv[i]);
    BuildSwitches s = readSwitches(args);

    host::Size design(static_cast<float>(s.CONFIG_SCREEN_WIDTH), static_cast<float>(s.CONFIG_SCREEN_HEIGHT));
    buildSwitches = s; // the view reads the window's size
    if (hooks.openView)
        hooks.openView(design);
    // The frame can be asked for only after the view is open. Without the hook the design size
    // stands in, so the scale mode then follows the design's own proportions.
    host::Size frame = hooks.frameSize ? hooks.frameSize() : design;
    s.CONFIG_SCREEN_AUTOSCALE =
        std::string(get_autoscale(static_cast<int>(frame.width), static_cast<int>(frame.height)));
    // Published a second time because the scale mode was not yet known at the first.
    buildSwitches = s;

    host::Rect visible = hooks.setupDisplay ? hooks.setupDisplay(design, s.CONFIG_SCREEN_AUTOSCALE)
                                            : visibleRect(frame, design, s.CONFIG_SCREEN_AUTOSCALE);
    VISIBLE_RECT = visible;

    std::vector<std::string> hostPaths = hooks.hostSearchPaths ? hooks.hostSearchPaths() : std::vector<std::string>{};
    auto paths = searchPaths(hooks.writablePath ? hooks.writablePath() : std::string(), hostPaths);
    if (hooks.setSearchPaths)
        hooks.setSearchPaths(paths);

    if (hooks.bindPlatform)
        hooks.bindPlatform();
    // The start scene's probe timer is scheduled through it, so it is bound before the app runs.
    if (hooks.bindScheduler)
        hooks.bindScheduler();
    if (hooks.setPlatformListener)
        hooks.setPlatformListener();
    // Runs after everything above, so the app starts with its switches, visible area, search paths
    // and bindings in place.
    if (hooks.runApp)
        hooks.runApp();
    // `s` is the local copy from start-up; changes made to the global `buildSwitches` while the
    // app runs don't show in it.
    return {s, visible, paths};
}
