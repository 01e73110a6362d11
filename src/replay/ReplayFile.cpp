/*
 * Turns a recording into lines of text and back. HeaderText, FormatEntry and EndLine or CrashLine
 * make the lines in the order Parse expects: the magic line, the header up to "run", the entries,
 * one closing line. Parse cuts a line with Words, handles header and closing lines itself and
 * hands the others to Entry, which fills a ReplayEntry or says why it cannot. The word order in
 * FormatEntry and the positions read in Entry must change together, along with kFormat.
 */
#include "replay/ReplayFile.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace replayfile {
namespace {
constexpr const char* kMagic = "undervein-replay";

// Two lower-case digits for each byte, high half first: '{' (0x7b) becomes "7b". The loop takes
// unsigned char because a negative char would index before the digits.
std::string HexBytes(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Reverses HexBytes: "7b22" gives the two bytes '{' and '"'. An odd length is refused before `out`
// is touched; a bad pair leaves the bytes decoded so far in it.
bool FromHexBytes(std::string_view hex, std::string& out)
{
    if (hex.size() % 2 != 0) return false;
    out.clear();
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned v = 0;
        auto [p, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, v, 16);
        // from_chars stops quietly at the first character that is no digit, so "1g" would read as
        // 1; the end check refuses it.
        if (ec != std::errc() || p != hex.data() + i + 2) return false;
        out += static_cast<char>(v);
    }
    return true;
}

/// The words of one line.
std::vector<std::string_view> Words(std::string_view line)
{
    // The words are views into the caller's line and hold only while that line is unchanged;
    // whatever must outlive it has to be copied.
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        // A stray carriage return or tab parts words like a space: kept inside a word, it would be
        // written back and lose its last one to the line end on the next read.
        auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\t'; };
        while (i < line.size() && blank(line[i])) ++i;
        size_t j = i;
        while (j < line.size() && !blank(line[j])) ++j;
        // After trailing blanks j equals i at the line's end, and no empty word is added.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// Accepts a word only if all of it is the number: "12" passes, "12x" and "" do not. On false `out`
// may already hold the leading part (12 for "12x"), so callers must not use it.
template <class T>
bool Number(std::string_view w, T& out, int base = 10)
{
    if (w.empty()) return false;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out, base);
    return ec == std::errc() && p == w.data() + w.size();
}

// Reads exactly eight hex digits as the bits of a float: "3f800000" gives 1.0. Infinities and NaN
// are refused, so they reach no entry.
bool Float(std::string_view w, float& out)
{
    uint32_t bits = 0;
    if (w.size() != 8 || !Number(w, bits, 16)) return false;
    out = std::bit_cast<float>(bits);
    return std::isfinite(out);
}

// Needs at least one word, which Parse ensures by skipping blank lines. Each branch tests the word
// count first in its condition, so the short-circuit keeps the later w[n] within the vector.
// `e.what` is set only once the whole line has been accepted.
bool Entry(const std::vector<std::string_view>& w, ReplayEntry& e, std::string& why)
{
    if (!Number(w[0], e.frame) || e.frame < 1) {
        why = "a frame number from 1 was expected, not '" + std::string(w[0]) + "'";
        return false;
    }
    if (w.size() < 2) {
        why = "the line names no entry";
        return false;
    }
    const std::string_view kind = w[1];
    if (kind == "d") {
        ReplayEntry::FrameDelta d;
        if (w.size() != 3 || !Float(w[2], d.seconds) || !(d.seconds >= 0 && d.seconds <= 1)) {
            why = "a frame delta needs the bits of a float from 0 to 1";
            return false;
        }
        e.what = d;
        return true;
    }
    if (kind == "f") {
        if (w.size() != 2) {
            why = "a focus loss takes nothing more";
            return false;
        }
        e.what = ReplayEntry::FocusLost{};
        return true;
    }
    if (kind == "p") {
        uv::ui::RecordedPointer p;
        unsigned k = 0;
        if (w.size() != 7 || !Number(w[2], k) || k > 3 || !Number(w[3], p.id) || !Float(w[4], p.position.x) ||
            !Float(w[5], p.position.y) || !Number(w[6], p.button)) {
            why = "a pointer input needs: kind (0 to 3), id, x and y as float bits, button";
            return false;
        }
        p.kind = static_cast<uint8_t>(k);
        e.what = p;
        return true;
    }
    if (kind == "i") {
        uv::input::RecordedEvent r;
        // The small fields are read as unsigned and checked against their ranges first, so the
        // narrowing casts below lose nothing.
        unsigned op = 0, layout = 0, source = 0, count = 0, slot = 0;
        if (w.size() < 8 || !Number(w[2], op) || op > 255 || !Number(w[3], layout) || layout > 255 ||
            !Number(w[4], source) || source > 255 || !Number(w[5], count) || count > 4 || !Number(w[6], slot) ||
            slot > 65535 || !Number(w[7], r.id)) {
            why = "a device event needs: op, layout, source, count (0 to 4), slot, id";
            return false;
        }
        // Eight fixed words, then `count` values, then perhaps a name: with count 1 the line has 9
        // words, or 10 with a name.
        if (w.size() != 8 + count && w.size() != 9 + count) {
            why = "a device event with " + std::to_string(count) + " values has " + std::to_string(8 + count) +
                  " or " + std::to_string(9 + count) + " words";
            return false;
        }
        for (unsigned i = 0; i < count; ++i) {
            if (!Float(w[8 + i], r.v[i])) {
                why = "value " + std::to_string(i + 1) + " is not the bits of a finite float";
                return false;
            }
        }
        if (w.size() == 9 + count && !FromHexBytes(w[8 + count], r.name)) {
            why = "the device's name is not hexadecimal bytes";
            return false;
        }
        r.op = static_cast<uint8_t>(op);
        r.layout = static_cast<uint8_t>(layout);
        r.source = static_cast<uint8_t>(source);
        r.count = static_cast<uint8_t>(count);
        r.slot = static_cast<uint16_t>(slot);
        e.what = r;
        return true;
    }
    why = "unknown entry '" + std::string(kind) + "'";
    return false;
}
}  // namespace

std::string Hex64(uint64_t value)
{
    // Sixteen digits and the terminator. The leading zeros matter, as Parse takes a content hash
    // only with exactly 16 digits.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(value));
    return buf;
}

// An empty version or scene is written as "-", since Words yields no empty word and Parse wants
// two words on those lines; Parse turns "-" back into an empty string.
std::string HeaderText(const ReplayHeader& h)
{
    std::string out = std::string(kMagic) + " " + std::to_string(ReplayHeader::kFormat) + "\n";
    out += "version " + (h.version.empty() ? std::string("-") : h.version) + "\n";
    out += "content " + Hex64(h.contentHash) + "\n";
    out += "seed " + std::to_string(h.seed) + "\n";
    out += "scene " + (h.scene.empty() ? std::string("-") : h.scene) + "\n";
    for (const auto& f : h.files) out += "file " + f.path + " " + HexBytes(f.bytes) + "\n";
    out += "run\n";
    return out;
}

// snprintf returns the length it wanted, not what it wrote, so n is compared with `cap` before it
// is used as an offset and again at the end. A result of 0 means no usable line, though `out` may
// hold part of one.
size_t FormatEntry(const ReplayEntry& e, char* out, size_t cap)
{
    auto bits = [](float f) { return static_cast<unsigned>(std::bit_cast<uint32_t>(f)); };
    int n = 0;
    if (const auto* d = std::get_if<ReplayEntry::FrameDelta>(&e.what)) {
        n = std::snprintf(out, cap, "%ld d %08x\n", e.frame, bits(d->seconds));
    } else if (const auto* r = std::get_if<uv::input::RecordedEvent>(&e.what)) {
        n = std::snprintf(out, cap, "%ld i %u %u %u %u %u %lld", e.frame, unsigned{r->op}, unsigned{r->layout},
                          unsigned{r->source}, unsigned{r->count}, unsigned{r->slot}, static_cast<long long>(r->id));
        for (unsigned i = 0; i < r->count && i < 4 && n > 0 && static_cast<size_t>(n) < cap; ++i)
            n += std::snprintf(out + n, cap - static_cast<size_t>(n), " %08x", bits(r->v[i]));
        // The 2 stands for the space before the name and the newline after it, and the strict <
        // leaves the terminator its byte. With n = 30 and a name of 3 bytes, 30 + 2 + 6 = 38, so
        // `cap` must be at least 39.
        if (!r->name.empty() && n > 0 && static_cast<size_t>(n) + 2 + r->name.size() * 2 < cap) {
            static const char* digits = "0123456789abcdef";
            out[n++] = ' ';
            for (unsigned char c : r->name) {
                out[n++] = digits[c >> 4];
                out[n++] = digits[c & 15];
            }
        }
        if (n > 0 && static_cast<size_t>(n) + 1 < cap) {
            out[n++] = '\n';
            out[n] = '\0';
        } else {
            // Makes the final test return 0 for a line whose newline no longer fits.
            n = -1;
        }
    } else if (const auto* p = std::get_if<uv::ui::RecordedPointer>(&e.what)) {
        n = std::snprintf(out, cap, "%ld p %u %d %08x %08x %d\n", e.frame, unsigned{p->kind}, p->id, bits(p->position.x),
                          bits(p->position.y), p->button);
    } else {
        n = std::snprintf(out, cap, "%ld f\n", e.frame);
    }
    return n > 0 && static_cast<size_t>(n) < cap ? static_cast<size_t>(n) : 0;
}

std::string EntryLine(const ReplayEntry& e)
{
    // An entry that does not fit here gives an empty string, because FormatEntry then returns 0.
    char buf[1024];
    return std::string(buf, FormatEntry(e, buf, sizeof buf));
}

std::string EndLine(long frames) { return "end " + std::to_string(frames) + "\n"; }

// Builds the digits by hand because snprintf is not among the functions a signal handler may call.
// The longest result is 6 + 20 + 1 = 27 bytes, with no terminator; a frame below 1 is written as
// 0.
size_t CrashLine(long frame, char* buf)
{
    char digits[24];
    int n = 0;
    unsigned long v = frame > 0 ? static_cast<unsigned long>(frame) : 0;
    do {
        // The digits come out last first: 31 is stored as '1', '3' and copied backwards below.
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 && n < 20);
    size_t len = 0;
    for (const char* p = "crash "; *p != '\0'; ++p) buf[len++] = *p;
    while (n > 0) buf[len++] = digits[--n];
    buf[len++] = '\n';
    return len;
}

// Works through three stages: the magic line, the header until "run", then entries until a closing
// line. On failure `out` keeps what was read up to there. A recording without a closing line is
// accepted and leaves `frames` at -1.
bool Parse(const std::string& text, Replay& out, std::string& error)
{
    out = Replay{};
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool inRun = false;
    bool sawMagic = false;
    long lastFrame = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        // Blank lines are counted too, so the number in an error matches the line in a text
        // editor.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto w = Words(line);
        if (w.empty()) continue;
        if (!sawMagic) {
            int format = 0;
            if (w.size() != 2 || w[0] != kMagic || !Number(w[1], format))
                return fail("not a recording of this game (it starts with '" + std::string(kMagic) + " N')");
            if (format != ReplayHeader::kFormat)
                return fail("recording format " + std::to_string(format) + ", this game reads format " +
                            std::to_string(ReplayHeader::kFormat));
            sawMagic = true;
            continue;
        }
        // `frames` starts at -1 and only a closing line sets it, so 0 or more means that one was
        // read, even "end 0".
        if (out.frames >= 0) return fail("nothing may follow the end line");
        if (!inRun) {
            const std::string_view key = w[0];
            if (key == "run") {
                inRun = true;
            } else if (key == "version" && w.size() == 2) {
                // No header key is required, and if one of the single values is repeated the later
                // line wins.
                out.header.version = w[1] == "-" ? "" : std::string(w[1]);
            } else if (key == "content" && w.size() == 2 && w[1].size() == 16 && Number(w[1], out.header.contentHash, 16)) {
            } else if (key == "seed" && w.size() == 2 && Number(w[1], out.header.seed)) {
            } else if (key == "scene" && w.size() == 2) {
                out.header.scene = w[1] == "-" ? "" : std::string(w[1]);
            } else if (key == "file" && w.size() == 3) {
                ReplayHeader::File f;
                f.path = std::string(w[1]);
                // The test looks for ".." anywhere, so a name such as "a..b" is refused as well as
                // "../a".
                if (f.path.empty() || f.path.front() == '/' || f.path.find("..") != std::string::npos)
                    return fail("a data file must stay inside the data folder, not '" + f.path + "'");
                if (!FromHexBytes(w[2], f.bytes)) return fail("the bytes of " + f.path + " are not hexadecimal");
                out.header.files.push_back(std::move(f));
            } else {
                return fail("unknown or damaged header line '" + line.substr(0, 60) + "'");
            }
            continue;
        }
        if (w[0] == "end" || w[0] == "crash") {
            long frames = 0;
            // An input that arrives after the last step is stamped with the frame that would have
            // come next, so the last entry may lie one past the end: after an entry for frame 41,
            // "end 40" passes and "end 39" does not.
            if (w.size() != 2 || !Number(w[1], frames) || frames < 0 || frames < lastFrame - 1)
                return fail("the " + std::string(w[0]) + " line needs a number of frames, at least the last entry's");
            out.frames = frames;
            out.crashed = w[0] == "crash";
            continue;
        }
        ReplayEntry e;
        std::string why;
        if (!Entry(w, e, why)) return fail(why);
        // Several entries may share a frame; they keep the order of their lines.
        if (e.frame < lastFrame) return fail("frame " + std::to_string(e.frame) + " comes after frame " + std::to_string(lastFrame));
        lastFrame = e.frame;
        out.entries.push_back(std::move(e));
    }
    if (!sawMagic) {
        error = "the file is empty";
        return false;
    }
    if (!inRun) {
        error = "the header never ends (no 'run' line): the file is cut short";
        return false;
    }
    return true;
}

}  // namespace replayfile
