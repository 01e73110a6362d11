/*
 * Splits the text at the first '=' and folds every kind of bad number into 0, so that one check
 * rejects them all.
 */
#include "bot/StopRule.h"

#include <charconv>

std::optional<StopRule> ParseStopRule(const std::string& text, std::string& error)
{
    const size_t eq = text.find('=');
    // Without '=' this takes the whole text, and `n` stays 0.
    const std::string key = text.substr(0, eq);
    int n = 0;
    if (eq != std::string::npos) {
        const char* begin = text.data() + eq + 1;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(begin, end, n);
        // Trailing characters, as in "runs=5x", and numbers too large for an int are refused too.
        if (ec != std::errc() || ptr != end || begin == end) n = 0;
    }
    if ((key != "runs" && key != "pickaxe") || n < 1) {
        error = "the bot's stop rule is runs=N or pickaxe=T (N and T whole numbers from 1), not '" + text + "'";
        return std::nullopt;
    }
    StopRule rule;
    (key == "runs" ? rule.runs : rule.pickaxeTier) = n;
    return rule;
}
