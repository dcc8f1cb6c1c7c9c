#pragma once
// The words of the turn graphs: node actions and condition names. Each word is one entry of
// {name or prefix, argument reader, run}; the loader checks a graph with the same readers that run
// it, so a new word is added once (docs/turn-graphs.md lists them).

#include <string>
#include <string_view>
#include <vector>

namespace TurnGraphWords {

// Whether the text is a word whose argument its reader takes; why tells what is wrong, as in
// "does not exist" or "names no board row (0 to 6)".
bool CheckAction(std::string_view action, std::string* why = nullptr);
bool CheckCondition(std::string_view name, std::string* why = nullptr);
// The fields of a word's argument: the text split at every "_".
std::vector<std::string_view> Fields(std::string_view text);
// Lesson steps, allowed in lesson graphs only.
bool IsLessonOnly(std::string_view action);

// Runs the word in the current match; a word that does not check is logged and does nothing
// (a condition reads false).
void RunAction(std::string_view action);
bool RunCondition(std::string_view name);

}  // namespace TurnGraphWords
