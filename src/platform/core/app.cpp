/*
 * Holds application settings and hands web addresses to the system browser. Quality lives in a
 * service of the current world, and frame rate and quit go straight to that world, while the
 * version, the URL opener and the collection hooks are function-local statics shared by the whole
 * process. OpenURL passes an address to the installed opener only after IsWebAddress accepts it.
 */
#include "platform/core/app.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace uv::app {
namespace {

const std::vector<std::string> kQualityNames = {"Low", "Medium", "High"};
constexpr size_t kMaxUrlLength = 2048;

/// Per-world settings.
struct AppState {
    // The last index, 2 with three names. The list must not be empty, or the clamp in
    // SetQualityLevel would get an upper bound of -1.
    int quality = static_cast<int>(kQualityNames.size()) - 1;
    Event<int, bool> qualityChanged;
};

AppState& State()
{
    return World::Current().Service<AppState>();
}

std::string& VersionString()
{
    static std::string version = "dev";
    return version;
}

Event<>& CollectHooks()
{
    // Built on first use, so a hook added by a static initialiser in another source file never
    // meets an unconstructed event.
    static Event<> hooks;
    return hooks;
}

bool SystemBrowser(const std::string& url)
{
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    log::Warn(std::string("app: SDL_OpenURL failed (") + SDL_GetError() + ")");
    return false;
}

std::function<bool(const std::string&)>& Opener()
{
    static std::function<bool(const std::string&)> opener = SystemBrowser;
    return opener;
}

bool IsHex(char c)
{
    // The cast is needed: a negative char, such as a byte of UTF-8 text, is undefined input to the
    // ctype functions.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

/// Characters of an address that are passed as they are: letters, digits and the punctuation of
/// web addresses, without the ones a shell treats specially.
bool IsPlainUrlChar(char c)
{
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) return true;
    static constexpr std::string_view kPunct = "-._~:/?#[]@!&+,=*%";
    return kPunct.find(c) != std::string_view::npos;
}

std::string Printable(std::string_view url)
{
    std::string out;
    // Control characters become '?', so a newline in a refused address cannot split the log line;
    // the length is cut to 120 characters.
    for (char c : url.substr(0, 120)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (url.size() > 120) out += "...";
    return out;
}

}  // namespace

// ---- Quality ------------------------------------------------------------------------------

const std::vector<std::string>& QualityNames()
{
    return kQualityNames;
}

int QualityLevel()
{
    return State().quality;
}

void SetQualityLevel(int index, bool applyExpensiveChanges)
{
    AppState& s = State();
    int level = std::clamp(index, 0, static_cast<int>(kQualityNames.size()) - 1);
    // Compared after clamping: at level 2, asking for 7 gives 2 again and raises no event.
    if (level == s.quality) return;
    // Stored before the event, so a listener that reads QualityLevel sees the new level.
    s.quality = level;
    s.qualityChanged.Invoke(level, applyExpensiveChanges);
}

Event<int, bool>& QualityChanged()
{
    return State().qualityChanged;
}

// ---- Version ------------------------------------------------------------------------------

const std::string& Version()
{
    return VersionString();
}

void SetVersion(std::string version)
{
    VersionString() = std::move(version);
}

// ---- Frame rate and quit ------------------------------------------------------------------

int TargetFrameRate()
{
    return World::Current().time().targetFrameRate;
}

void SetTargetFrameRate(int framesPerSecond)
{
    World::Current().time().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

void Quit()
{
    World::Current().RequestQuit();
}

// ---- Web addresses ------------------------------------------------------------------------

bool IsWebAddress(std::string_view url)
{
    if (url.empty() || url.size() > kMaxUrlLength) return false;
    size_t rest;
    // Lower-cases only the address, so the scheme must be passed in lower case.
    auto startsWith = [url](std::string_view scheme) {
        if (url.size() < scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        }
        return true;
    };
    if (startsWith("https://"))
        rest = 8;
    else if (startsWith("http://"))
        rest = 7;
    else
        return false;
    // A host must follow the scheme.
    if (rest >= url.size() || std::string_view("/?#@:").find(url[rest]) != std::string_view::npos)
        return false;
    for (size_t i = 0; i < url.size(); ++i) {
        char c = url[i];
        if (!IsPlainUrlChar(c)) return false;
        if (c == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2]))) return false;
    }
    return true;
}

bool OpenURL(std::string_view url)
{
    if (!IsWebAddress(url)) {
        log::Warn("app: refused to open '" + Printable(url) +
                  "': only http and https web addresses are opened");
        return false;
    }
    std::string text(url);
    if (!Opener()(text)) {
        log::Warn("app: the browser could not open " + text);
        return false;
    }
    return true;
}

std::function<bool(const std::string&)> SetUrlOpener(std::function<bool(const std::string&)> opener)
{
    // Moved out first, since the next line overwrites the stored function; passing the result back
    // in later restores it.
    auto previous = std::move(Opener());
    Opener() = opener ? std::move(opener) : SystemBrowser;
    return previous;
}

// ---- Full collection ----------------------------------------------------------------------

void Collect()
{
    CollectHooks().Invoke();
}

ListenerId AddCollectHook(std::function<void()> hook)
{
    return CollectHooks().Add(std::move(hook));
}

void RemoveCollectHook(ListenerId& id)
{
    CollectHooks().Remove(id);
}

}  // namespace uv::app
